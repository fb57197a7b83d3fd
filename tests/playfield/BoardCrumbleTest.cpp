/*
 * Tests of crumbling floor: StartCrumble turns a FallingAPart cell into Crumbling1, then
 * Crumbling2, then Void. Each stage is timed from the tick in which the previous stage fired, and
 * a finished crumble leaves the board's Crumbles list. The fixture clears the board to Empty and
 * places two FallingAPart cells side by side in row 5. TickGame advances the fake clock and runs
 * one game tick, so stages can only fire on tick boundaries.
 */
#include <vector>

#include <gtest/gtest.h>

#include "playfield/BoardFixture.h"
#include "playfield/Degrade.h"

namespace {

constexpr int Col = 5, Row = 5;

class BoardCrumbleTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        board->Ground.fill(GroundCode::Empty);
        board->Ground[CellIndex(Col, Row)] = GroundCode::FallingAPart;
        board->Ground[CellIndex(Col + 1, Row)] = GroundCode::FallingAPart;
        // One 20 ms tick runs before any test starts a crumble.
        TickGame(20);
    }

    GroundCode Cell(int col = Col) const { return board->Ground[CellIndex(col, Row)]; }
};

}  // namespace

TEST_F(BoardCrumbleTest, StagesComeAt300Then600Then600AfterTheTickTheyFiredIn)
{
    struct Step {
        int after;  // ms after the start
        GroundCode cell;
    };
    struct Case {
        const char* name;
        bool paused;
        std::vector<Step> steps;
    };
    // In "first stage late", a single tick jumps from start to +340, so Crumbling1 fires at 340
    // and Crumbling2 is due 600 ms later, at 940 rather than 900. In the paused row the Esc-menu
    // pause does not hold the stages back.
    const Case cases[] = {
        {"on time",
         false,
         {{299, GroundCode::FallingAPart},
          {300, GroundCode::Crumbling1},
          {899, GroundCode::Crumbling1},
          {900, GroundCode::Crumbling2},
          {1499, GroundCode::Crumbling2},
          {1500, GroundCode::Void}}},
        {"first stage late", false, {{340, GroundCode::Crumbling1}, {939, GroundCode::Crumbling1}, {940, GroundCode::Crumbling2}}},
        {"under the Esc menu", true, {{300, GroundCode::Crumbling1}, {900, GroundCode::Crumbling2}, {1500, GroundCode::Void}}},
    };
    for (const Case& c : cases) {
        // The previous row left this cell as Void, so it is restored before the next crumble
        // starts.
        board->Ground[CellIndex(Col, Row)] = GroundCode::FallingAPart;
        board->Paused = c.paused;
        const int start = GameClock->GameTime;
        board->StartCrumble(Col, Row);
        for (const Step& s : c.steps) {
            // Each step is reached in one tick of whatever length is needed, which is what makes a
            // stage fire late.
            TickGame(start + s.after - GameClock->GameTime);
            EXPECT_EQ(Cell(), s.cell) << c.name << " at +" << s.after;
        }
        TickGame(1500);
        EXPECT_EQ(Cell(), GroundCode::Void) << c.name;
        EXPECT_TRUE(board->Crumbles.empty()) << c.name << ": a finished crumble leaves its board";
    }
}

TEST_F(BoardCrumbleTest, TwoCrumblesRunIndependently)
{
    // Every change of either cell, in ms after the first crumble started, at 20 ms ticks.
    const int start = GameClock->GameTime;
    std::vector<std::pair<int, GroundCode>> changes[2];
    GroundCode last[2] = {Cell(Col), Cell(Col + 1)};
    board->StartCrumble(Col, Row);
    // The second crumble starts 200 ms after the first, so its stages land at 500, 1100 and 1700,
    // the same 300/600/600 gaps that the first crumble shows.
    while (GameClock->GameTime - start < 2000) {
        if (GameClock->GameTime - start == 200)
            board->StartCrumble(Col + 1, Row);
        TickGame(20);
        for (int k = 0; k < 2; ++k)
            if (Cell(Col + k) != last[k]) {
                last[k] = Cell(Col + k);
                changes[k].emplace_back(GameClock->GameTime - start, last[k]);
            }
    }
    using Changes = std::vector<std::pair<int, GroundCode>>;
    EXPECT_EQ(changes[0], (Changes{{300, GroundCode::Crumbling1}, {900, GroundCode::Crumbling2}, {1500, GroundCode::Void}}));
    EXPECT_EQ(changes[1], (Changes{{500, GroundCode::Crumbling1}, {1100, GroundCode::Crumbling2}, {1700, GroundCode::Void}}));
}

TEST_F(BoardCrumbleTest, ACrumbleEndsWithItsBoardAndTheNewBoardKeepsItsLevel)
{
    CLevel level;
    level.Ground.fill(StoredFromGround(GroundCode::Empty));
    level.Ground[CellIndex(Col, Row)] = StoredFromGround(GroundCode::FallingAPart);
    WriteLevel(level, "level1.lvl");
    game->Level = 1;
    game->GoPlay();
    CBoard* first = game->Board;
    first->StartCrumble(Col, Row);
    // One 1000 ms tick fires only the first stage, because the next one is due 600 ms after the
    // tick it fired in.
    TickGame(1000);
    ASSERT_EQ(first->Ground[CellIndex(Col, Row)], GroundCode::Crumbling1);

    game->GoPlay();  // a restart
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty()) << "the old board's crumble is cancelled";
    TickGame(1000);
    // Two more seconds pass on the restarted board, and its fresh copy of the level cell stays
    // FallingAPart.
    TickGame(1000);
    EXPECT_EQ(game->Board->Ground[CellIndex(Col, Row)], GroundCode::FallingAPart);
}
