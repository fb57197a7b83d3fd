#include "platform/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/GameError.h"

namespace platform {

Picture::Picture(std::string name, Surface pixels, int patternWidth, int patternHeight, bool transparent,
                 Pixel colourKey)
    : name_(std::move(name)), pixels_(std::move(pixels)), patternWidth_(patternWidth),
      patternHeight_(patternHeight), transparent_(transparent), colourKey_(colourKey)
{
    if (patternWidth_ <= 0 || patternHeight_ <= 0) {
        patternWidth_ = pixels_.Width();
        patternHeight_ = pixels_.Height();
    }
    columns_ = patternWidth_ > 0 ? pixels_.Width() / patternWidth_ : 0;
    rows_ = patternHeight_ > 0 ? pixels_.Height() / patternHeight_ : 0;
    if (transparent_)
        MakeRuns();
}

void Picture::MakeRuns()
{
    const int width = pixels_.Width(), height = pixels_.Height();
    if (width > 0xFFFF || columns_ <= 0 || height <= 0)
        return;
    runIndex_.reserve(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(height) + 1);
    for (int column = 0; column < columns_; ++column) {
        const int from = column * patternWidth_, to = from + patternWidth_;
        for (int y = 0; y < height; ++y) {
            runIndex_.push_back(static_cast<std::uint32_t>(runs_.size()));
            const Pixel* in = pixels_.Row(y);
            int x = from;
            while (x < to) {
                while (x < to && in[x] == colourKey_)
                    ++x;
                if (x == to)
                    break;
                const int start = x;
                while (x < to && in[x] != colourKey_)
                    ++x;
                runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x)});
            }
        }
    }
    runIndex_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

Rect Picture::PatternRect(int pattern) const
{
    if (pattern < 0 || pattern >= PatternCount())
        return {};
    int x = (pattern % columns_) * patternWidth_;
    int y = (pattern / columns_) * patternHeight_;
    return {x, y, x + patternWidth_, y + patternHeight_};
}

namespace {

constexpr int TileRowPixels = 32;
// Rows with a run for every few pixels or less (the half-bright checkerboard, one pixel in two) are
// cheaper as one select over the whole row than as many tiny copies.
constexpr int DenseRunSpacing = 4;

// The select of a transparent row, for rows with too many runs to copy one by one: a select
// rather than a branch, and the vectoriser allowed its full cost model here, so that it runs
// several pixels a step. A picture is never drawn onto itself, so the two rows never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#define QUORVIN_VECTORISE_FULLY __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define QUORVIN_VECTORISE_FULLY
#endif
QUORVIN_VECTORISE_FULLY void KeyedRow(Pixel* __restrict out,
                                                                    const Pixel* __restrict in, int w,
                                                                    Pixel key)
{
    for (int i = 0; i < w; ++i)
        out[i] = in[i] == key ? out[i] : in[i];
}

// A move of a size known here, which the compiler makes one or two register moves.
template <std::size_t Pixels>
inline void Move(Pixel* __restrict out, const Pixel* __restrict in)
{
    Pixel t[Pixels];
    std::memcpy(t, in, sizeof t);
    std::memcpy(out, t, sizeof t);
}

// Sprite runs are a few to a few dozen pixels: a library call per run would cost more than the
// copy. Two moves of the next size down, one from each end, cover any length between it and
// twice it; they overlap in the middle, which is harmless as the rows never overlap.
inline void CopyPixels(Pixel* __restrict out, const Pixel* __restrict in, int n)
{
    if (n <= 2) {
        out[0] = in[0];
        out[n - 1] = in[n - 1];
    } else if (n <= 4) {
        Move<2>(out, in);
        Move<2>(out + n - 2, in + n - 2);
    } else if (n <= 8) {
        Move<4>(out, in);
        Move<4>(out + n - 4, in + n - 4);
    } else if (n <= 16) {
        Move<8>(out, in);
        Move<8>(out + n - 8, in + n - 8);
    } else if (n <= 32) {
        Move<16>(out, in);
        Move<16>(out + n - 16, in + n - 16);
    } else {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(Pixel));
    }
}

}  // namespace

void Picture::BlitKeyed(Pixel* out, std::ptrdiff_t outStride, int sx, int sy, int w, int rows, int column) const
{
    // Kept apart from the members, which the 16-bit stores could otherwise alias.
    const Pixel key = colourKey_;
    const std::ptrdiff_t inStride = pixels_.Width();
    const Pixel* in = pixels_.Row(sy);
    if (runIndex_.empty()) {
        for (int row = 0; row < rows; ++row, in += inStride, out += outStride)
            KeyedRow(out, in + sx, w, key);
        return;
    }
    const std::uint32_t* index =
        runIndex_.data() + static_cast<std::size_t>(column) * static_cast<std::size_t>(pixels_.Height()) +
        static_cast<std::size_t>(sy);
    const Run* const runs = runs_.data();
    // Most sprites are drawn uncut across: their runs are copied as they stand.
    const bool whole = w == patternWidth_;
    const int right = sx + w;
    for (int row = 0; row < rows; ++row, ++index, in += inStride, out += outStride) {
        const Run* run = runs + index[0];
        const Run* const end = runs + index[1];
        if ((end - run) * DenseRunSpacing > w) {
            KeyedRow(out, in + sx, w, key);
        } else if (whole) {
            for (; run < end; ++run)
                CopyPixels(out + (run->start - sx), in + run->start, run->end - run->start);
        } else {
            for (; run < end; ++run) {
                const int from = std::max<int>(run->start, sx), to = std::min<int>(run->end, right);
                if (from < to)
                    CopyPixels(out + (from - sx), in + from, to - from);
            }
        }
    }
}

void Picture::Blit(Surface& dst, int x, int y, const Rect& src, int column) const
{
    // Cut the source at the picture and the destination at its own edges.
    Rect s = Intersect(src, pixels_.Bounds());
    x += s.left - src.left;
    y += s.top - src.top;
    Rect d{x, y, x + s.Width(), y + s.Height()};
    Rect c = Intersect(d, dst.Bounds());
    if (c.Empty())
        return;
    int sx = s.left + (c.left - d.left);
    int sy = s.top + (c.top - d.top);
    int w = c.Width();
    // The row pointers are stepped here: the stores of a row could otherwise alias the surfaces'
    // own fields, which the compiler would then load again for every row.
    const int rows = c.Height();
    const std::ptrdiff_t inStride = pixels_.Width(), outStride = dst.Width();
    const Pixel* in = pixels_.Row(sy) + sx;
    Pixel* out = dst.Row(c.top) + c.left;
    if (!transparent_ && w == TileRowPixels) {
        // The board's tiles, hundreds a frame: a copy of known size becomes a few wide moves
        // instead of a library call per row.
        for (int row = 0; row < rows; ++row, in += inStride, out += outStride)
            std::memcpy(out, in, TileRowPixels * sizeof(Pixel));
        return;
    }
    if (!transparent_) {
        for (int row = 0; row < rows; ++row, in += inStride, out += outStride)
            std::memcpy(out, in, static_cast<std::size_t>(w) * sizeof(Pixel));
        return;
    }
    // Sprites, glyphs, overlays: only their runs are written, the key pixels never read.
    BlitKeyed(out, outStride, sx, sy, w, rows, column);
}

void Picture::Draw(Surface& dst, int x, int y, int pattern) const
{
    Rect src = PatternRect(pattern);
    if (!src.Empty())
        Blit(dst, x, y, src, pattern % columns_);
}

void Picture::DrawPart(Surface& dst, int x, int y, const Rect& part, int pattern) const
{
    Rect p = PatternRect(pattern);
    if (p.Empty())
        return;
    Rect src{p.left + part.left, p.top + part.top, p.left + part.right, p.top + part.bottom};
    src = Intersect(src, p);
    if (src.Empty())
        return;
    Blit(dst, x + (src.left - p.left - part.left), y + (src.top - p.top - part.top), src, pattern % columns_);
}

void Picture::StretchDraw(Surface& dst, const Rect& dest, int pattern) const
{
    Rect p = PatternRect(pattern);
    if (p.Empty() || dest.Empty())
        return;
    // At its own size a stretch is a plain draw: the same pixels, row copies instead of a
    // division per pixel.
    if (dest.Width() == p.Width() && dest.Height() == p.Height()) {
        Blit(dst, dest.left, dest.top, p, pattern % columns_);
        return;
    }
    Rect c = Intersect(dest, dst.Bounds());
    if (c.Empty())
        return;
    const int dw = dest.Width(), dh = dest.Height();
    // The source column of every destination column, worked out once for all rows.
    std::vector<int> columns(static_cast<std::size_t>(c.Width()));
    for (int x = c.left; x < c.right; ++x)
        columns[static_cast<std::size_t>(x - c.left)] =
            p.left + static_cast<int>((static_cast<std::int64_t>(x - dest.left) * p.Width()) / dw);
    int lastSy = -1;
    const Pixel* lastOut = nullptr;
    for (int y = c.top; y < c.bottom; ++y) {
        int sy = p.top + static_cast<int>((static_cast<std::int64_t>(y - dest.top) * p.Height()) / dh);
        Pixel* out = dst.Row(y);
        // Enlarged, an opaque picture repeats whole rows: the row just made is copied.
        if (!transparent_ && sy == lastSy) {
            std::memcpy(out + c.left, lastOut + c.left, static_cast<std::size_t>(c.Width()) * sizeof(Pixel));
            continue;
        }
        const Pixel* in = pixels_.Row(sy);
        if (!transparent_) {
            for (int i = 0; i < c.Width(); ++i)
                out[c.left + i] = in[columns[static_cast<std::size_t>(i)]];
        } else {
            for (int i = 0; i < c.Width(); ++i) {
                Pixel v = in[columns[static_cast<std::size_t>(i)]];
                if (v != colourKey_)
                    out[c.left + i] = v;
            }
        }
        lastSy = sy;
        lastOut = out;
    }
}

void Picture::DrawRotate(Surface& dst, int centreX, int centreY, int width, int height, int pattern,
                         double angle256) const
{
    Rect p = PatternRect(pattern);
    if (p.Empty() || width <= 0 || height <= 0)
        return;
    const double a = angle256 * (2.0 * 3.14159265358979323846 / 256.0);
    const double cs = std::cos(a), sn = std::sin(a);
    // The turned rectangle fits in a square of its diagonal.
    const int reach = static_cast<int>(std::ceil(std::sqrt(double(width) * width + double(height) * height) / 2)) + 1;
    Rect box = Intersect({centreX - reach, centreY - reach, centreX + reach, centreY + reach}, dst.Bounds());
    const double sxScale = double(p.Width()) / width, syScale = double(p.Height()) / height;
    for (int y = box.top; y < box.bottom; ++y) {
        Pixel* out = dst.Row(y);
        const double dy = y + 0.5 - centreY;
        for (int x = box.left; x < box.right; ++x) {
            const double dx = x + 0.5 - centreX;
            // Undo the turn to find where this pixel came from in the unturned picture.
            const double ux = dx * cs + dy * sn + width / 2.0;
            const double uy = -dx * sn + dy * cs + height / 2.0;
            if (ux < 0 || uy < 0 || ux >= width || uy >= height)
                continue;
            int sx = p.left + std::min(p.Width() - 1, static_cast<int>(ux * sxScale));
            int sy = p.top + std::min(p.Height() - 1, static_cast<int>(uy * syScale));
            Pixel v = pixels_.Row(sy)[sx];
            if (!transparent_ || v != colourKey_)
                out[x] = v;
        }
    }
}

namespace {

std::uint32_t Read32(std::span<const unsigned char> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Read16(std::span<const unsigned char> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

Surface DecodeBmp(std::span<const unsigned char> b, std::string_view name)
{
    auto broken = [&] { return EGameError(FormatMessage("Picture '%s' is not a readable bitmap", name)); };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        throw broken();
    const std::uint32_t dataOffset = Read32(b, 10);
    const std::uint32_t headerSize = Read32(b, 14);
    const std::int32_t width = static_cast<std::int32_t>(Read32(b, 18));
    std::int32_t height = static_cast<std::int32_t>(Read32(b, 22));
    const int bits = Read16(b, 28);
    const std::uint32_t compression = Read32(b, 30);
    std::uint32_t colours = Read32(b, 46);
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || compression != 0 ||
        (bits != 8 && bits != 24))
        throw broken();
    if (bits == 8 && colours == 0)
        colours = 256;
    const std::size_t paletteAt = 14 + headerSize;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits / 8) + 3) & ~std::size_t(3);
    if (dataOffset + stride * height > b.size() || (bits == 8 && paletteAt + colours * 4 > b.size()))
        throw broken();
    Pixel palette[256] = {};
    for (std::uint32_t i = 0; i < colours && i < 256 && bits == 8; ++i) {
        const std::size_t at = paletteAt + i * 4;
        palette[i] = RGB565(b[at + 2], b[at + 1], b[at]);
    }
    Surface s(width, height);
    for (int row = 0; row < height; ++row) {
        const unsigned char* in = b.data() + dataOffset + stride * row;
        Pixel* out = s.Row(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x)
            out[x] = bits == 8 ? palette[in[x]] : RGB565(in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
    }
    return s;
}

void PictureList::Add(std::unique_ptr<Picture> picture) { items_.push_back(std::move(picture)); }

void PictureList::AddBmp(std::string name, std::span<const unsigned char> bmp, int patternWidth,
                         int patternHeight, bool transparent, std::uint8_t keyRed, std::uint8_t keyGreen,
                         std::uint8_t keyBlue)
{
    Surface pixels = DecodeBmp(bmp, name);
    Add(std::make_unique<Picture>(std::move(name), std::move(pixels), patternWidth, patternHeight, transparent,
                                  RGB565(keyRed, keyGreen, keyBlue)));
}

Picture* PictureList::TryFind(std::string_view name) const
{
    for (const auto& p : items_)
        if (SameIgnoringCase(p->Name(), name))
            return p.get();
    return nullptr;
}

Picture& PictureList::Find(std::string_view name) const
{
    if (Picture* p = TryFind(name))
        return *p;
    throw EGameError(FormatMessage("Image '%s' not found", name));
}

}  // namespace platform
