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

// a and b mixed, b weighing `weight` of 256; red and blue travel together in one multiply.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight)
{
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8;
    const std::uint32_t g = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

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
        rowChanged_.assign(h, false);
        acrossStale_.assign(h, true);
        preparedValid_ = false;
        taken_ = true;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    for (int y = 0; y < h; ++y) {
        const Pixel* in = frame.Row(y);
        Pixel* kept = frame_.Row(y);
        const bool differs = anew || std::memcmp(in, kept, rowBytes) != 0;
        rowChanged_[y] = differs;
        if (!differs)
            continue;
        std::memcpy(kept, in, rowBytes);
        std::uint32_t* out = wide_.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = Widen(in[x]);
        acrossStale_[y] = true;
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
    across_.assign(static_cast<std::size_t>(pw) * Height(), 0);
    acrossStale_.assign(Height(), true);
}

void FrameScaler::ScaleRow(int frameRow)
{
    const int pw = static_cast<int>(columns_.size());
    const std::uint32_t* in = wide_.data() + static_cast<std::size_t>(frameRow) * Width();
    std::uint32_t* out = across_.data() + static_cast<std::size_t>(frameRow) * pw;
    for (int i = 0; i < pw; ++i) {
        const Tap& c = columns_[i];
        out[i] = Mix(in[c.first], in[c.second], c.weight);
    }
    acrossStale_[frameRow] = false;
}

std::vector<RowRun> FrameScaler::Draw(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole)
{
    std::vector<RowRun> drawn;
    if (!taken_ || fit.place.Empty() || Width() == 0 || Height() == 0)
        return drawn;
    Prepare(fit);
    const int pw = fit.place.Width();
    for (int j = 0; j < static_cast<int>(rows_.size()); ++j) {
        const Tap& t = rows_[j];
        if (!whole && !rowChanged_[t.first] && !rowChanged_[t.second])
            continue;
        if (acrossStale_[t.first])
            ScaleRow(t.first);
        if (acrossStale_[t.second])
            ScaleRow(t.second);
        const std::uint32_t* a = across_.data() + static_cast<std::size_t>(t.first) * pw;
        const std::uint32_t* b = across_.data() + static_cast<std::size_t>(t.second) * pw;
        const int y = fit.place.top + j;
        std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch + fit.place.left;
        if (t.weight == 0) {
            std::memcpy(out, a, static_cast<std::size_t>(pw) * sizeof(std::uint32_t));
        } else {
            for (int i = 0; i < pw; ++i)
                out[i] = Mix(a[i], b[i], t.weight);
        }
        AddRow(drawn, y);
    }
    return drawn;
}

}  // namespace platform
