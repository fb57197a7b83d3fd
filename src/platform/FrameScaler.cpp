#include "platform/FrameScaler.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// 5 and 6 bits widened to 8 by repeating their top bits, as SDL widens them, so that white
// stays white and the picture matches what SDL's own conversion showed.
inline std::uint32_t Widen(Pixel p)
{
    const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// 0x00RRGGBB spread into 16-bit lanes, 0x0000_00RR_00GG_00BB, so that one multiply weighs all
// three channels.
inline std::uint64_t Spread(std::uint32_t p)
{
    return (p & 0xFFu) | static_cast<std::uint64_t>(p & 0xFF00u) << 8 | static_cast<std::uint64_t>(p & 0xFF0000u) << 16;
}

constexpr std::uint64_t Lanes = 0x00FF00FF00FF00FFull, HalfInLanes = 0x0080008000800080ull;

void AddRow(std::vector<RowRun>& runs, int row)
{
    if (!runs.empty() && runs.back().bottom == row)
        ++runs.back().bottom;
    else
        runs.push_back({row, row + 1});
}

}  // namespace

void FrameScaler::Take(const Surface& frame)
{
    const int w = frame.Width(), h = frame.Height();
    changed_.clear();
    const bool anew = !taken_ || w != frame_.Width() || h != frame_.Height();
    if (anew) {
        frame_.Resize(w, h);
        wide_.assign(static_cast<std::size_t>(w) * h, 0);
        spread_.clear();
        rowChanged_.assign(h, false);
        preparedValid_ = false;
        taken_ = true;
    }
    if (anew) {
        changedLeft_ = 0;
        changedRight_ = w;
    } else {
        changedLeft_ = w;
        changedRight_ = 0;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    for (int y = 0; y < h; ++y) {
        const Pixel* in = frame.Row(y);
        Pixel* kept = frame_.Row(y);
        const bool differs = anew || std::memcmp(in, kept, rowBytes) != 0;
        rowChanged_[y] = differs;
        if (!differs)
            continue;
        // Only the span between the first and the last changed pixel is converted and scaled.
        int left = 0, right = w;
        if (!anew) {
            while (in[left] == kept[left])
                ++left;
            while (in[right - 1] == kept[right - 1])
                --right;
        }
        changedLeft_ = std::min(changedLeft_, left);
        changedRight_ = std::max(changedRight_, right);
        std::memcpy(kept + left, in + left, static_cast<std::size_t>(right - left) * sizeof(Pixel));
        std::uint32_t* out = wide_.data() + static_cast<std::size_t>(y) * w;
        for (int x = left; x < right; ++x)
            out[x] = Widen(in[x]);
        if (!spread_.empty()) {
            std::uint64_t* spread = spread_.data() + static_cast<std::size_t>(y) * w;
            for (int x = left; x < right; ++x)
                spread[x] = Spread(out[x]);
        }
        AddRow(changed_, y);
    }
}

std::vector<FrameScaler::Tap> FrameScaler::Taps(int placed, int frame, int factor)
{
    // Output pixel i samples the frame scaled up by `factor` (nearest) at (i + 1/2) * scaled /
    // placed - 1/2, in units of 1 / (2 placed) to stay exact; before the first pixel's middle
    // and past the last one's the edge pixel holds.
    const long long scaled = static_cast<long long>(frame) * factor, span = 2LL * placed;
    std::vector<Tap> taps(placed);
    for (int i = 0; i < placed; ++i) {
        const long long at = (2LL * i + 1) * scaled - placed;
        Tap& t = taps[i];
        if (at <= 0)
            continue;
        const long long first = std::min(at / span, scaled - 1), second = std::min(first + 1, scaled - 1);
        t.first = static_cast<int>(first / factor);
        t.second = static_cast<int>(second / factor);
        t.weight = t.first == t.second ? 0 : static_cast<std::uint32_t>((at % span) * 256 / span);
    }
    return taps;
}

void FrameScaler::Prepare(const FrameFit& fit)
{
    const int pw = fit.place.Width(), ph = fit.place.Height();
    if (preparedValid_ && prepared_.place.Width() == pw && prepared_.place.Height() == ph &&
        prepared_.factor == fit.factor)
        return;
    prepared_ = fit;
    preparedValid_ = true;
    columns_ = Taps(pw, Width(), fit.factor);
    rows_ = Taps(ph, Height(), fit.factor);
    for (std::vector<std::uint16_t>& row : across_)
        row.assign(static_cast<std::size_t>(pw) * 4, 0);
}

void FrameScaler::ScaleRow(int frameRow, int left, int right, std::uint16_t* out) const
{
    const std::uint64_t* in = spread_.data() + static_cast<std::size_t>(frameRow) * Width();
    for (int i = left; i < right; ++i) {
        const Tap& c = columns_[i];
        const std::uint64_t mixed =
            ((in[c.first] * (256 - c.weight) + in[c.second] * c.weight + HalfInLanes) >> 8) & Lanes;
        std::memcpy(out + 4 * i, &mixed, sizeof mixed);
    }
}

FrameScaler::Drawn FrameScaler::Copy(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole)
{
    // Pixel for pixel (the editor's frame, a screen of the frame's size): the 32-bit rows as
    // they are.
    Drawn drawn;
    const int from = whole ? 0 : changedLeft_, to = whole ? Width() : changedRight_;
    for (int row = 0; row < Height() && from < to; ++row) {
        if (!whole && !rowChanged_[row])
            continue;
        const int y = fit.place.top + row;
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * pitch + fit.place.left + from,
                    wide_.data() + static_cast<std::size_t>(row) * Width() + from,
                    static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
        AddRow(drawn.rows, y);
    }
    drawn.left = fit.place.left + from;
    drawn.right = fit.place.left + to;
    return drawn;
}

FrameScaler::Drawn FrameScaler::Draw(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole)
{
    Drawn drawn;
    if (!taken_ || fit.place.Empty() || Width() == 0 || Height() == 0)
        return drawn;
    const int pw = fit.place.Width();
    if (pw == Width() && fit.place.Height() == Height() && fit.factor == 1)
        return Copy(fit, pixels, pitch, whole);
    Prepare(fit);
    // Kept from the first scaled draw on; a frame only uploaded (SDL's renderer scales it) or
    // shown pixel for pixel needs none.
    if (spread_.empty()) {
        spread_.resize(wide_.size());
        for (std::size_t i = 0; i < wide_.size(); ++i)
            spread_[i] = Spread(wide_[i]);
    }
    // The output columns that sample the changed ones.
    int from = 0, to = pw;
    if (!whole) {
        while (from < pw && columns_[from].second < changedLeft_)
            ++from;
        while (to > from && columns_[to - 1].first >= changedRight_)
            --to;
    }
    int held[2] = {-1, -1};
    auto across = [&](int row) -> const std::uint16_t* {
        for (int s = 0; s < 2; ++s)
            if (held[s] == row)
                return across_[s].data();
        // The rows go down: the one further up is done with.
        const int s = held[0] < held[1] ? 0 : 1;
        ScaleRow(row, from, to, across_[s].data());
        held[s] = row;
        return across_[s].data();
    };
    for (int j = 0; j < static_cast<int>(rows_.size()) && from < to; ++j) {
        const Tap& t = rows_[j];
        if (!whole && !rowChanged_[t.first] && !rowChanged_[t.second])
            continue;
        const std::uint16_t* a = across(t.first) + 4 * from;
        const std::uint16_t* b = across(t.second) + 4 * from;
        const int y = fit.place.top + j;
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + fit.place.left + from;
        auto* out = reinterpret_cast<std::uint8_t*>(row);
        const int n = 4 * (to - from);
        // In 16-bit lanes throughout, so that the compiler mixes them many at a time.
        const auto weight = static_cast<std::uint16_t>(t.weight), keep = static_cast<std::uint16_t>(256 - t.weight);
        for (int k = 0; k < n; ++k)
            out[k] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[k] * keep + b[k] * weight + 128) >> 8);
        AddRow(drawn.rows, y);
    }
    drawn.left = fit.place.left + from;
    drawn.right = fit.place.left + to;
    return drawn;
}

}  // namespace platform
