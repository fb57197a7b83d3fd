/*
 * Reduces a picture's colours to a small palette by median cut. Distinct colours are counted into
 * one box. The box with the largest squared range times pixel count is then split at its
 * pixel-count median, until there are maxColours boxes or none can be split. Each box becomes its
 * count-weighted mean colour, and every pixel maps to the nearest entry. Ties fall to packed
 * colour order and to the lowest index, and std::map iterates in key order, so the same pixels
 * always give the same result.
 */
#include "Palette.h"

#include <algorithm>
#include <map>

namespace {

struct Entry {
    Rgb8 colour;
    std::uint32_t count;
};

// Packs red, green and blue into one key, so ordering by the key orders by red, then green, then
// blue.
std::uint32_t Packed(Rgb8 c)
{
    return (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
}

int Channel(Rgb8 c, int ch)
{
    return ch == 0 ? c.r : (ch == 1 ? c.g : c.b);
}

struct Box {
    std::vector<Entry> entries;
    int RangeOf(int ch) const
    {
        int lo = 255, hi = 0;
        for (const Entry& e : entries) {
            lo = std::min(lo, Channel(e.colour, ch));
            hi = std::max(hi, Channel(e.colour, ch));
        }
        return hi - lo;
    }
    std::uint64_t Total() const
    {
        std::uint64_t t = 0;
        for (const Entry& e : entries)
            t += e.count;
        return t;
    }
};

Rgb8 Average(const Box& box)
{
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (const Entry& e : box.entries) {
        r += std::uint64_t(e.colour.r) * e.count;
        g += std::uint64_t(e.colour.g) * e.count;
        b += std::uint64_t(e.colour.b) * e.count;
        n += e.count;
    }
    // Rounds to nearest by adding n / 2 before dividing: a sum of 5 over n = 2 gives 3. n is
    // positive because every box holds at least one counted colour.
    return {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
            static_cast<std::uint8_t>((b + n / 2) / n)};
}

int Distance(Rgb8 a, Rgb8 b)
{
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Squared channel differences weighted 3, 4 and 2, so a change in green counts most and a
    // change in blue least.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

}  // namespace

Reduction ReduceColours(const std::vector<Rgb8>& pixels, int maxColours)
{
    // With no pixels, both the palette and the index come back empty.
    if (pixels.empty())
        return {};
    std::map<std::uint32_t, std::uint32_t> counts;
    for (Rgb8 p : pixels)
        ++counts[Packed(p)];

    std::vector<Box> boxes(1);
    for (auto [packed, count] : counts)
        boxes[0].entries.push_back({{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                                     static_cast<std::uint8_t>(packed)},
                                    count});

    while (static_cast<int>(boxes.size()) < maxColours) {
        int best = -1, bestChannel = 0;
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].entries.size() < 2)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                std::uint64_t range = static_cast<std::uint64_t>(boxes[i].RangeOf(ch));
                // The +1 lets any box with two or more colours beat the starting score of 0.
                // Strict > keeps the earliest box and channel on a tie.
                std::uint64_t score = range * range * boxes[i].Total() + 1;
                if (score > bestScore) {
                    bestScore = score;
                    best = static_cast<int>(i);
                    bestChannel = ch;
                }
            }
        }
        // No box has two distinct colours left, so the palette ends smaller than maxColours.
        if (best < 0)
            break;
        std::vector<Entry> entries = std::move(boxes[best].entries);
        std::sort(entries.begin(), entries.end(), [bestChannel](const Entry& a, const Entry& b) {
            int ca = Channel(a.colour, bestChannel), cb = Channel(b.colour, bestChannel);
            return ca != cb ? ca < cb : Packed(a.colour) < Packed(b.colour);
        });
        std::uint64_t total = 0;
        for (const Entry& e : entries)
            total += e.count;
        std::uint64_t run = 0;
        // The cut falls after the first entry whose running count reaches half the total, but
        // never past the second-to-last entry, so both halves keep a colour. Counts 5, 1, 1 (total
        // 7) cut after the first entry, giving {5} and {1, 1}.
        std::size_t cut = 1;
        for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
            run += entries[k].count;
            cut = k + 1;
            if (run * 2 >= total)
                break;
        }
        Box low, high;
        low.entries.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(cut));
        high.entries.assign(entries.begin() + static_cast<std::ptrdiff_t>(cut), entries.end());
        boxes[best] = std::move(low);
        boxes.push_back(std::move(high));
    }

    Reduction out;
    for (const Box& b : boxes)
        out.palette.push_back(Average(b));

    std::map<std::uint32_t, std::uint8_t> lookup;
    for (auto [packed, count] : counts) {
        (void)count;
        Rgb8 c{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
               static_cast<std::uint8_t>(packed)};
        // Nearest entry by Distance; strict < keeps the lower index on a tie.
        int bestIndex = 0, bestDist = 1 << 30;
        for (std::size_t i = 0; i < out.palette.size(); ++i) {
            int d = Distance(c, out.palette[i]);
            if (d < bestDist) {
                bestDist = d;
                bestIndex = static_cast<int>(i);
            }
        }
        lookup[packed] = static_cast<std::uint8_t>(bestIndex);
    }
    out.index.reserve(pixels.size());
    // Each pixel reuses the index found once for its distinct colour.
    for (Rgb8 p : pixels)
        out.index.push_back(lookup[Packed(p)]);
    return out;
}
