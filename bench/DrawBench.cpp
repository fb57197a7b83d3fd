// Drawing costs of the frame's main operations, each beside a plain copy of the same bytes, so
// the ratio says what the drawing adds over moving the memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/Picture.h"
#include "platform/Surface.h"

using platform::Picture;
using platform::Pixel;
using platform::RGB565;
using platform::Surface;

namespace {

Surface Pattern(int w, int h, bool checker)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, checker ? (((x + y) & 1) ? RGB565(0, 0, 0) : RGB565(255, 255, 255))
                                     : static_cast<Pixel>(x * 31 + y * 7));
    return s;
}

void PlainCopy(benchmark::State& state, std::size_t bytes)
{
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The board's background: one opaque 600 x 500 copy.
void BM_OpaqueView(benchmark::State& state)
{
    Picture view("view", Pattern(600, 500, false), 0, 0, false, 0);
    Surface screen(800, 600);
    for (auto _ : state) {
        view.Draw(screen, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 600 * 500 * 2);
}
void BM_OpaqueView_PlainCopy(benchmark::State& state) { PlainCopy(state, 600 * 500 * 2); }

// The tiles of a 600 x 500 view: 19 x 16 cells, about 340 draws of 32 x 32.
void BM_Tiles340(benchmark::State& state)
{
    Picture tiles("blockset1", Pattern(224, 128, false), 32, 32, false, 0);
    Surface screen(800, 600);
    for (auto _ : state) {
        for (int i = 0; i < 340; ++i)
            tiles.Draw(screen, (i % 19) * 32, (i / 19) * 32, i % 28);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 340 * 32 * 32 * 2);
}
void BM_Tiles340_PlainCopy(benchmark::State& state) { PlainCopy(state, 340 * 32 * 32 * 2); }

// The half-bright overlay: 48 colour-keyed 100 x 100 draws.
void BM_HalfBright48(benchmark::State& state)
{
    Picture half("halfbright", Pattern(100, 100, true), 0, 0, true, RGB565(255, 255, 255));
    Surface screen(800, 600);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 6; ++j)
                half.Draw(screen, i * 100, j * 100, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 48 * 100 * 100 * 2);
}
void BM_HalfBright48_PlainCopy(benchmark::State& state) { PlainCopy(state, 48 * 100 * 100 * 2); }

// A 20-character line of the bitmap font: 20 keyed 24 x 18 glyphs.
void BM_Text20(benchmark::State& state)
{
    Picture font("font", Pattern(216, 90, true), 24, 18, true, RGB565(0, 0, 0));
    Surface screen(800, 600);
    for (auto _ : state) {
        int x = 100;
        for (int i = 0; i < 20; ++i) {
            font.Draw(screen, x, 300, (i * 7) % 40);
            x += 17;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 20 * 24 * 18 * 2);
}
void BM_Text20_PlainCopy(benchmark::State& state) { PlainCopy(state, 20 * 24 * 18 * 2); }

}  // namespace

BENCHMARK(BM_OpaqueView);
BENCHMARK(BM_OpaqueView_PlainCopy);
BENCHMARK(BM_Tiles340);
BENCHMARK(BM_Tiles340_PlainCopy);
BENCHMARK(BM_HalfBright48);
BENCHMARK(BM_HalfBright48_PlainCopy);
BENCHMARK(BM_Text20);
BENCHMARK(BM_Text20_PlainCopy);
