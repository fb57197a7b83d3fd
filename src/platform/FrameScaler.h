#pragma once
#include <cstdint>
#include <vector>

#include "platform/FrameFit.h"
#include "platform/Surface.h"

namespace platform {

// A run of rows, the bottom one outside it.
struct RowRun {
    int top = 0, bottom = 0;
    bool operator==(const RowRun&) const = default;
};

// The game's 16-bit frame on its way to a 32-bit screen (0x00RRGGBB), drawn on the processor at
// the cost of what changed: each frame is compared row by row with the one before, only the
// rows that differ are converted to 32 bits (once), and only the screen rows that those rows
// reach are scaled again. The scaling is the picture's: nearest by the fit's whole multiple,
// then smoothly (linear, sampled at the pixels' middles as the graphics side samples) to the
// fit's place, so that every frame pixel covers the same share of the screen.
class FrameScaler {
public:
    // Takes the frame to show next; the rows that differ from the frame taken before are
    // changed (all of them at the first frame, after a change of size, and after Forget).
    void Take(const Surface& frame);
    // Everything counts as changed at the next Take: the kept copy no longer shows.
    void Forget() { taken_ = false; }

    bool AnyChanged() const { return !changed_.empty(); }
    // The frame's rows changed at the last Take, and the columns that changed in them: from the
    // leftmost changed pixel of any of them to the rightmost, the right one outside.
    const std::vector<RowRun>& ChangedRows() const { return changed_; }
    int ChangedLeft() const { return changedLeft_; }
    int ChangedRight() const { return changedRight_; }
    // The last frame taken, in 16 and in 32 bits (Width() pixels a row, no gaps).
    const Surface& Frame() const { return frame_; }
    const std::uint32_t* Wide() const { return wide_.data(); }
    int Width() const { return frame_.Width(); }
    int Height() const { return frame_.Height(); }

    // What Draw drew of the output: its rows, in order, and its columns, from left to right
    // (the right one outside).
    struct Drawn {
        std::vector<RowRun> rows;
        int left = 0, right = 0;
    };
    // Draws the frame at fit.place in a 32-bit picture of pitch pixels a row, whose rows start
    // at `pixels` (row 0 of the output): all of the place when `whole`, else the output pixels
    // that the last Take's changes reach.
    Drawn Draw(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole);

private:
    // One output column or row: the two source pixels (in the frame) it is blended from, and
    // the second one's weight of 256.
    struct Tap {
        int first = 0, second = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> Taps(int placed, int frame, int factor);
    void Prepare(const FrameFit& fit);
    Drawn Copy(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole);
    // The horizontal pass of a frame row into `out`, for output columns left to right: four
    // 16-bit lanes (blue, green, red, 0) of 8-bit values a pixel, so that the vertical pass runs
    // in 16-bit lanes that the processor mixes many at once.
    void ScaleRow(int frameRow, int left, int right, std::uint16_t* out) const;

    Surface frame_;
    std::vector<std::uint32_t> wide_;
    // The same in 16-bit lanes, 0x0000_00RR_00GG_00BB, once a draw scales the frame.
    std::vector<std::uint64_t> spread_;
    std::vector<RowRun> changed_;
    std::vector<bool> rowChanged_;
    int changedLeft_ = 0, changedRight_ = 0;
    bool taken_ = false;

    FrameFit prepared_{};
    bool preparedValid_ = false;
    std::vector<Tap> columns_, rows_;
    // The two frame rows the output row being drawn is mixed from, after the horizontal pass:
    // the output rows go down the frame, so each frame row is scaled across once a draw, and the
    // two stay in the processor's cache.
    std::vector<std::uint16_t> across_[2];
};

}  // namespace platform
