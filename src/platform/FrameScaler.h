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
    // The frame's rows changed at the last Take.
    const std::vector<RowRun>& ChangedRows() const { return changed_; }
    // The last frame taken, in 16 and in 32 bits (Width() pixels a row, no gaps).
    const Surface& Frame() const { return frame_; }
    const std::uint32_t* Wide() const { return wide_.data(); }
    int Width() const { return frame_.Width(); }
    int Height() const { return frame_.Height(); }

    // Draws the frame at fit.place in a 32-bit picture of pitch pixels a row, whose rows start
    // at `pixels` (row 0 of the output): all of the place when `whole`, else the output rows that
    // the last Take's changes reach. Returns the output rows drawn, in order.
    std::vector<RowRun> Draw(const FrameFit& fit, std::uint32_t* pixels, int pitch, bool whole);

private:
    // One output column or row: the two source pixels (in the frame) it is blended from, and
    // the second one's weight of 256.
    struct Tap {
        int first = 0, second = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> Taps(int placed, int frame, int factor);
    void Prepare(const FrameFit& fit);
    void ScaleRow(int frameRow);

    Surface frame_;
    std::vector<std::uint32_t> wide_;
    std::vector<RowRun> changed_;
    std::vector<bool> rowChanged_;
    bool taken_ = false;

    // The horizontal pass, kept per frame row for the fit it was made for.
    FrameFit prepared_{};
    bool preparedValid_ = false;
    std::vector<Tap> columns_, rows_;
    std::vector<std::uint32_t> across_;  // Height() rows of place.Width() pixels
    std::vector<bool> acrossStale_;
};

}  // namespace platform
