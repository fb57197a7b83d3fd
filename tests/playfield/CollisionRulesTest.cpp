/*
 * Drives each of the board's nine collision handlers directly, with the ball at a fixed spot and a
 * chosen ground code and offset, and checks the position fix, the bounce normal and the side
 * effects each one produces. The fixture dispatches a cell to its handler, places the ball in a
 * known state and works out the expected heading after a bounce by bouncing a throwaway ball.
 * Tables of cases pin every rule at a point inside its zone, at the zone's far edge and just
 * outside it. Further tests cover sub-steps after the first, safe-cell marking, speed tiles, void,
 * the fall-apart tile states and door zones that must not overlap.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Angle.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Collision.h"
#include "support/FloorBoardTest.h"
#include "support/TestWorld.h"

namespace {

using enum GroundCode;
using Cell = CollisionCell;

// The value -1 can never be a real normal, since the tables only use the eight multiples of 45
// from 0 to 315.
constexpr int NoBounce = -1;
constexpr double Heading = 0.3;  // every normal turns this direction differently

// A started program with a play board of plain floor, a ball at rest and a time factor of 1.
class CollisionRulesTest : public FloorBoardTest {
protected:
    // Calls the handler for the given cell with the same arguments, so a table row can name its
    // cell as data. The column and row default to 10, 10, away from the board's edges; notFirst
    // marks a sub-step after the first.
    void Handle(Cell cell, GroundCode code, int ox, int oy, int col = 10, int row = 10, bool notFirst = false)
    {
        CBoard& b = *board;
        switch (cell) {
        case Cell::Centre: b.CollideCentre(code, ox, oy, col, row, notFirst); break;
        case Cell::North: b.CollideNorth(code, ox, oy, col, row, notFirst); break;
        case Cell::NorthEast: b.CollideNorthEast(code, ox, oy, col, row, notFirst); break;
        case Cell::East: b.CollideEast(code, ox, oy, col, row, notFirst); break;
        case Cell::SouthEast: b.CollideSouthEast(code, ox, oy, col, row, notFirst); break;
        case Cell::South: b.CollideSouth(code, ox, oy, col, row, notFirst); break;
        case Cell::SouthWest: b.CollideSouthWest(code, ox, oy, col, row, notFirst); break;
        case Cell::West: b.CollideWest(code, ox, oy, col, row, notFirst); break;
        case Cell::NorthWest: b.CollideNorthWest(code, ox, oy, col, row, notFirst); break;
        }
    }

    // The direction a fresh ball heading the same way would leave a bounce at this normal with.
    double BouncedHeading(int normal)
    {
        // A separate ball is used so that bouncing it leaves the ball under test untouched.
        auto* twin = NewTicker<CBall>();
        twin->Direction = Heading;
        // The normal is in degrees in the tables; it is turned into the angle unit Bounce takes,
        // with the same speed factor and energy cost a wall bounce uses.
        twin->Bounce(DegToRad(normal), WallBounceSpeedFactor, WallBounceEnergyCost);
        const double d = twin->Direction;
        // The twin is killed once its direction has been read, so the extra balls built by the
        // heading test do not pile up.
        twin->Kill();
        return d;
    }

    // Every case starts from the same place, X 500 and Y 700, so an expected correction is just
    // the change from these. Bounced is cleared so that a case that bounces nothing can be told
    // from one that does.
    void PlaceBall()
    {
        ball->X = 500;
        ball->Y = 700;
        ball->Direction = Heading;
        ball->Speed = 5;
        ball->Bounced = false;
    }

};

// Used only to label failures.
const char* CellName(Cell cell)
{
    // Read by the cell's integer value, so the order must match the Cell enumerators: centre
    // first, then the neighbours clockwise from north, as in Handle.
    static const char* names[] = {"centre", "north", "north-east", "east", "south-east",
                                  "south", "south-west", "west", "north-west"};
    return names[static_cast<int>(cell)];
}

// One expected outcome of one handler for one ground code at one offset of the ball from the cell.
struct RuleCase {
    Cell cell;
    GroundCode code;
    // Offset of the ball from the handled cell, in pixels.
    int ox, oy;
    int dx, dy;   // the correction of X and Y
    int normal;   // NoBounce: nothing happens
};

// One line per rule of each table: a point inside its zone, a point at the zone's far edge, and
// a point just outside, where the next rule or nothing applies.
const RuleCase ruleCases[] = {
    // Centre
    {Cell::Centre, WallRight, -3, 0, -1, 0, 180}, {Cell::Centre, WallRight, 15, 8, -19, 0, 180},
    {Cell::Centre, WallRight, -4, 0, 0, 0, NoBounce},
    {Cell::Centre, WallLeft, 3, 0, 1, 0, 0}, {Cell::Centre, WallLeft, -16, -9, 20, 0, 0},
    {Cell::Centre, WallLeft, 4, 0, 0, 0, NoBounce},
    {Cell::Centre, WallUp, 0, 4, 0, 1, 270}, {Cell::Centre, WallUp, 9, -16, 0, 21, 270},
    {Cell::Centre, WallUp, 0, 5, 0, 0, NoBounce},
    {Cell::Centre, WallDown, 0, -1, 0, -1, 90}, {Cell::Centre, WallDown, -9, 15, 0, -17, 90},
    {Cell::Centre, WallDown, 0, -2, 0, 0, NoBounce},
    {Cell::Centre, DoorRedHorizontal, 0, 5, 0, 11, 270}, {Cell::Centre, DoorYellowHorizontal, 9, 15, 0, 1, 270},
    {Cell::Centre, DoorBlueHorizontal, 0, 4, 0, 0, NoBounce},
    {Cell::Centre, DoorGreenHorizontal, 0, -3, 0, -11, 90}, {Cell::Centre, DoorRedHorizontal, 0, -13, 0, -1, 90},
    {Cell::Centre, DoorRedHorizontal, 0, -2, 0, 0, NoBounce}, {Cell::Centre, DoorRedHorizontal, 0, -14, 0, 0, NoBounce},
    {Cell::Centre, DoorRedVertical, -3, 0, -11, 0, 180}, {Cell::Centre, DoorYellowVertical, -13, 9, -1, 0, 180},
    {Cell::Centre, DoorBlueVertical, -2, 0, 0, 0, NoBounce},
    {Cell::Centre, DoorGreenVertical, 5, 0, 11, 0, 0}, {Cell::Centre, DoorRedVertical, 15, -9, 1, 0, 0},
    {Cell::Centre, DoorRedVertical, 4, 0, 0, 0, NoBounce},
    // North
    {Cell::North, WallRight, 5, 20, 0, 5, 270},  // the end rule is listed before the corner
    {Cell::North, WallRight, 16, 25, 0, 0, 270}, {Cell::North, WallRight, 5, 26, 0, 0, NoBounce},
    {Cell::North, WallRight, 0, 20, 0, 1, 225}, {Cell::North, WallRight, -2, 21, 0, 0, 225},
    {Cell::North, WallRight, -3, 16, 0, 0, NoBounce},
    {Cell::North, WallLeft, -5, 25, 0, 0, 270}, {Cell::North, WallLeft, -16, 20, 0, 5, 270},
    {Cell::North, WallLeft, 0, 20, 0, 2, 315}, {Cell::North, WallLeft, 3, 22, 0, 0, 315},
    {Cell::North, WallLeft, 4, 16, 0, 0, NoBounce}, {Cell::North, WallLeft, 0, 23, 0, 0, NoBounce},
    {Cell::North, WallDown, 0, 26, 0, 1, 270}, {Cell::North, WallDown, 16, 16, 0, 11, 270},
    {Cell::North, WallDown, 0, 27, 0, 0, NoBounce},
    {Cell::North, WallUp, 0, 16, 0, 0, NoBounce},
    {Cell::North, DoorRedVertical, 0, 25, 0, 1, 270}, {Cell::North, DoorBlueVertical, -5, 16, 0, 10, 270},
    {Cell::North, DoorRedVertical, 0, 26, 0, 0, NoBounce},
    {Cell::North, DoorGreenVertical, 6, 20, 6, 3, 315}, {Cell::North, DoorRedVertical, 11, 24, 1, -1, 315},
    {Cell::North, DoorRedVertical, 12, 20, 0, 0, NoBounce}, {Cell::North, DoorRedVertical, 6, 25, 0, 0, NoBounce},
    {Cell::North, DoorYellowVertical, -6, 16, -6, 7, 225}, {Cell::North, DoorRedVertical, -11, 24, -1, -1, 225},
    {Cell::North, DoorRedVertical, -12, 20, 0, 0, NoBounce},
    {Cell::North, DoorRedHorizontal, 0, 20, 0, 0, NoBounce},
    // South
    {Cell::South, WallRight, 5, -23, 0, 0, 90}, {Cell::South, WallRight, 16, -20, 0, -3, 90},
    {Cell::South, WallRight, 5, -24, 0, 0, NoBounce},
    {Cell::South, WallRight, -2, -21, 0, 0, 135}, {Cell::South, WallRight, 0, -17, 0, -4, 135},
    {Cell::South, WallRight, -3, -17, 0, 0, NoBounce},
    {Cell::South, WallLeft, -5, -21, 0, -2, 90}, {Cell::South, WallLeft, -16, -23, 0, 0, 90},
    {Cell::South, WallLeft, -4, -21, 0, 0, 45}, {Cell::South, WallLeft, 3, -17, 0, -4, 45},
    {Cell::South, WallLeft, 4, -17, 0, 0, NoBounce}, {Cell::South, WallLeft, 0, -22, 0, 0, NoBounce},
    {Cell::South, WallUp, 0, -22, 0, -1, 90}, {Cell::South, WallUp, -16, -17, 0, -6, 90},
    {Cell::South, WallUp, 0, -23, 0, 0, NoBounce},
    {Cell::South, WallDown, 0, -17, 0, 0, NoBounce},
    {Cell::South, DoorRedVertical, 0, -22, 0, -1, 90}, {Cell::South, DoorBlueVertical, 5, -17, 0, -6, 90},
    {Cell::South, DoorRedVertical, 0, -23, 0, 0, NoBounce},
    {Cell::South, DoorGreenVertical, 6, -21, 5, 1, 45}, {Cell::South, DoorRedVertical, 10, -17, 1, -3, 45},
    {Cell::South, DoorRedVertical, 11, -20, 0, 0, NoBounce},
    {Cell::South, DoorYellowVertical, -6, -17, -5, -3, 135}, {Cell::South, DoorRedVertical, -10, -21, -1, 1, 135},
    {Cell::South, DoorRedVertical, -11, -20, 0, 0, NoBounce},
    {Cell::South, DoorRedHorizontal, 0, -20, 0, 0, NoBounce},
    // East
    {Cell::East, WallLeft, -23, 0, -1, 0, 180}, {Cell::East, WallLeft, -17, 16, -7, 0, 180},
    {Cell::East, WallLeft, -24, 0, 0, 0, NoBounce},
    {Cell::East, WallUp, -24, -16, 0, 0, 180}, {Cell::East, WallUp, -17, -5, -7, 0, 180},
    {Cell::East, WallUp, -22, -4, 0, 0, 225}, {Cell::East, WallUp, -17, 3, -5, 0, 225},
    {Cell::East, WallUp, -23, -4, 0, 0, NoBounce}, {Cell::East, WallUp, -17, 4, 0, 0, NoBounce},
    {Cell::East, WallDown, -24, 16, 0, 0, 180}, {Cell::East, WallDown, -17, 5, -7, 0, 180},
    {Cell::East, WallDown, -22, -1, 0, 0, 135}, {Cell::East, WallDown, -17, 4, -5, 0, 135},
    {Cell::East, WallDown, -23, 0, 0, 0, NoBounce}, {Cell::East, WallDown, -17, -2, 0, 0, NoBounce},
    {Cell::East, WallRight, -17, 0, 0, 0, NoBounce},
    {Cell::East, DoorRedHorizontal, -25, -6, -1, 0, 180}, {Cell::East, DoorBlueHorizontal, -17, 6, -9, 0, 180},
    {Cell::East, DoorRedHorizontal, -26, 0, 0, 0, NoBounce},
    {Cell::East, DoorGreenHorizontal, -21, -10, -1, -1, 135}, {Cell::East, DoorRedHorizontal, -17, -7, -5, -4, 135},
    {Cell::East, DoorRedHorizontal, -21, -11, 0, 0, NoBounce},
    {Cell::East, DoorYellowHorizontal, -21, 7, -1, 5, 225}, {Cell::East, DoorRedHorizontal, -17, 15, -5, -3, 225},
    {Cell::East, DoorRedHorizontal, -22, 10, 0, 0, NoBounce},
    {Cell::East, DoorRedVertical, -17, 0, 0, 0, NoBounce},
    // West
    {Cell::West, WallRight, 25, 0, 1, 0, 0}, {Cell::West, WallRight, 16, -16, 10, 0, 0},
    {Cell::West, WallRight, 26, 0, 0, 0, NoBounce},
    {Cell::West, WallUp, 24, -16, 0, 0, 0}, {Cell::West, WallUp, 16, -5, 8, 0, 0},
    {Cell::West, WallUp, 22, -4, 0, 0, 315}, {Cell::West, WallUp, 16, 3, 6, 0, 315},
    {Cell::West, WallUp, 23, -4, 0, 0, NoBounce},
    {Cell::West, WallDown, 24, 16, 0, 0, 0}, {Cell::West, WallDown, 20, 5, 4, 0, 0},
    {Cell::West, WallDown, 22, -1, 0, 0, 45}, {Cell::West, WallDown, 20, 4, 2, 0, 45},
    {Cell::West, WallDown, 23, 0, 0, 0, NoBounce},
    {Cell::West, WallLeft, 16, 0, 0, 0, NoBounce},
    {Cell::West, DoorRedHorizontal, 25, 6, 1, 0, 0}, {Cell::West, DoorBlueHorizontal, 16, -6, 10, 0, 0},
    {Cell::West, DoorRedHorizontal, 26, 0, 0, 0, NoBounce},
    {Cell::West, DoorGreenHorizontal, 17, -10, 5, -1, 45}, {Cell::West, DoorRedHorizontal, 21, -7, 1, -4, 45},
    {Cell::West, DoorRedHorizontal, 22, -8, 0, 0, NoBounce},
    {Cell::West, DoorYellowHorizontal, 17, 7, 5, 6, 315}, {Cell::West, DoorRedHorizontal, 21, 15, 1, -2, 315},
    {Cell::West, DoorRedHorizontal, 21, 16, 0, 0, NoBounce},
    {Cell::West, DoorRedVertical, 17, 0, 0, 0, NoBounce},
    // North-east
    {Cell::NorthEast, WallLeft, -23, 16, 0, 7, 225}, {Cell::NorthEast, WallLeft, -17, 23, -6, 0, 225},
    {Cell::NorthEast, WallLeft, -24, 16, 0, 0, NoBounce}, {Cell::NorthEast, WallLeft, -17, 24, 0, 0, NoBounce},
    {Cell::NorthEast, WallDown, -21, 16, -2, 7, 225}, {Cell::NorthEast, WallDown, -17, 21, -6, 2, 225},
    {Cell::NorthEast, WallDown, -22, 16, 0, 0, NoBounce}, {Cell::NorthEast, WallDown, -17, 22, 0, 0, NoBounce},
    {Cell::NorthEast, WallRight, -17, 16, 0, 0, NoBounce}, {Cell::NorthEast, DoorRedVertical, -17, 16, 0, 0, NoBounce},
    // South-east
    {Cell::SouthEast, WallLeft, -20, -20, -1, -1, 135}, {Cell::SouthEast, WallLeft, -17, -17, -4, -4, 135},
    {Cell::SouthEast, WallLeft, -21, -17, 0, 0, NoBounce}, {Cell::SouthEast, WallLeft, -17, -21, 0, 0, NoBounce},
    {Cell::SouthEast, WallUp, -20, -17, -1, -4, 135}, {Cell::SouthEast, WallUp, -17, -20, -4, -1, 135},
    {Cell::SouthEast, WallUp, -21, -17, 0, 0, NoBounce}, {Cell::SouthEast, WallUp, -17, -21, 0, 0, NoBounce},
    {Cell::SouthEast, WallDown, -17, -17, 0, 0, NoBounce},
    // South-west
    {Cell::SouthWest, WallRight, 16, -21, 4, -1, 45}, {Cell::SouthWest, WallRight, 21, -17, -1, -5, 45},
    {Cell::SouthWest, WallRight, 22, -17, 0, 0, NoBounce}, {Cell::SouthWest, WallRight, 16, -22, 0, 0, NoBounce},
    {Cell::SouthWest, WallUp, 16, -20, 4, -2, 45}, {Cell::SouthWest, WallUp, 21, -17, -1, -5, 45},
    {Cell::SouthWest, WallUp, 16, -21, 0, 0, NoBounce}, {Cell::SouthWest, WallUp, 22, -17, 0, 0, NoBounce},
    {Cell::SouthWest, WallLeft, 16, -17, 0, 0, NoBounce},
    // North-west
    {Cell::NorthWest, WallRight, 16, 16, 5, 5, 315}, {Cell::NorthWest, WallRight, 21, 22, 0, -1, 315},
    {Cell::NorthWest, WallRight, 22, 16, 0, 0, NoBounce}, {Cell::NorthWest, WallRight, 16, 23, 0, 0, NoBounce},
    {Cell::NorthWest, WallDown, 23, 21, -1, 1, 315}, {Cell::NorthWest, WallDown, 16, 16, 6, 6, 315},
    {Cell::NorthWest, WallDown, 24, 16, 0, 0, NoBounce}, {Cell::NorthWest, WallDown, 16, 22, 0, 0, NoBounce},
    {Cell::NorthWest, WallUp, 16, 16, 0, 0, NoBounce},
};

// Composite codes: the parts' corrections add up and the first part that applies turns the ball.
const RuleCase compositeCases[] = {
    {Cell::North, WallAll, 0, 20, 0, 10, 225},
    {Cell::Centre, WallAll, 0, 0, 0, 3, 180},
    {Cell::SouthEast, WallUpLeft, -18, -18, -6, -6, 135},
    {Cell::Centre, WallUpLeft, 0, 0, 4, 5, 270},
    {Cell::Centre, WallUpRight, 0, 0, -4, 5, 270},
    {Cell::Centre, WallDownRight, 0, 0, -4, -2, 90},
    {Cell::Centre, WallDownLeft, 0, 0, 4, -2, 90},
    {Cell::Centre, WallUpLeft, 10, 0, 0, 5, 270},     // only the top strip reaches
    {Cell::Centre, WallDownLeft, 0, -10, 4, 0, 0},    // only the left strip reaches
    {Cell::West, WallUpRight, 20, -10, 10, 0, 0},     // the top strip's end, then the right strip's face
    {Cell::SouthWest, WallUpRight, 16, -20, 8, -4, 45},
    {Cell::NorthWest, WallDownRight, 16, 16, 11, 11, 315},
};

}  // namespace

// For each row, the ball is placed, the handler runs and the change of X and Y must equal the
// row's correction. Example: Centre with WallRight at (-3, 0) moves X from 500 to 499 and bounces
// at 180, while (-4, 0) is just outside the zone and leaves everything as it was. A composite such
// as WallAll at the centre adds its parts' corrections to (0, 3) and takes the normal of the first
// part that applies.
TEST_F(CollisionRulesTest, EachRuleCorrectsAndBouncesWithinItsZoneOnly)
{
    // The plain rules and the composite codes go through the same checks one after the other.
    for (std::span<const RuleCase> table : {std::span<const RuleCase>(ruleCases), std::span<const RuleCase>(compositeCases)}) {
        for (const RuleCase& c : table) {
            // Names the cell, the numeric code and the offset, so a failing expectation points at
            // its row.
            SCOPED_TRACE(std::string(CellName(c.cell)) + " code " + std::to_string(static_cast<int>(c.code)) +
                         " at (" + std::to_string(c.ox) + ", " + std::to_string(c.oy) + ")");
            PlaceBall();
            Handle(c.cell, c.code, c.ox, c.oy);
            EXPECT_EQ(ball->X, 500 + c.dx);
            EXPECT_EQ(ball->Y, 700 + c.dy);
            if (c.normal == NoBounce) {
                EXPECT_FALSE(ball->Bounced);
                EXPECT_EQ(ball->Direction, Heading);
            } else {
                EXPECT_TRUE(ball->Bounced);
                // Comparing against a bounced twin checks the normal without restating the bounce
                // formula here.
                EXPECT_DOUBLE_EQ(ball->Direction, BouncedHeading(c.normal));
                // A bounce scales the speed of 5 exactly once; a second bounce in one call would
                // scale it twice and fail here.
                EXPECT_DOUBLE_EQ(ball->Speed, 5 * static_cast<double>(WallBounceSpeedFactor));
            }
        }
    }
}

// Without this, two normals giving the same heading would let a wrong normal in a table row pass
// unnoticed.
TEST_F(CollisionRulesTest, TheHeadingTellsEveryNormalApart)
{
    // Guards the rule table test above: a wrong normal must show in the direction.
    const int normals[] = {0, 45, 90, 135, 180, 225, 270, 315};
    for (int a : normals)
        for (int b : normals)
            if (a != b) {
                // Each ordered pair is checked, so every one of the eight normals is compared with
                // the other seven.
                EXPECT_NE(BouncedHeading(a), BouncedHeading(b)) << a << " and " << b;
            }
}

// With notFirst set, the centre handler must still act on walls and doors and ignore void, speed
// tiles, the fall-apart codes and the raw code 27.
TEST_F(CollisionRulesTest, LaterSubStepsSeeOnlyWallsAndDoors)
{
    struct Case {
        GroundCode code;
        int ox, oy;
        bool acts;
    };
    // Door offsets are chosen inside the door's zone, so a door that is skipped would show as no
    // correction.
    const Case cases[] = {
        {WallRight, 0, 0, true}, {WallDownLeft, 0, 0, true}, {WallAll, 0, 0, true},
        {DoorRedHorizontal, 0, 10, true}, {DoorYellowVertical, 10, 0, true},
        {Void, 0, 0, false}, {SpeedRight, 0, 0, false}, {FallAPart, 0, 0, false},
        {FallingAPart, 0, 0, false}, {static_cast<GroundCode>(27), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        PlaceBall();
        ball->SafeCol = -1;
        // FirstCheck is set so that FallingAPart would start crumbling if the sub-step flag were
        // ignored.
        ball->FirstCheck = true;
        board->Ground[CellIndex(10, 10)] = c.code;
        Handle(Cell::Centre, c.code, c.ox, c.oy, 10, 10, true);
        // Any change counts as acting: a position fix, a fall, a speed push, a changed ground code
        // or a changed tile state.
        const bool acted = ball->X != 500 || ball->Y != 700 || ball->Falling || ball->AccX != 0 ||
                           board->Ground[CellIndex(10, 10)] != c.code || board->TileState[CellIndex(10, 10)] != 0;
        EXPECT_EQ(acted, c.acts);
        // The cell is restored after each case so that the next code starts from plain floor.
        board->Ground[CellIndex(10, 10)] = Empty;
        board->TileState[CellIndex(10, 10)] = 0;
    }
    // The wall strips keep marking the safe cell on every sub-step; the plain floor does not.
    PlaceBall();
    // A wall strip handled on a later sub-step still records column 4, row 7 as the safe cell.
    Handle(Cell::Centre, WallUp, 0, 10, 4, 7, true);
    EXPECT_EQ(ball->SafeCol, 4);
    EXPECT_EQ(ball->SafeRow, 7);
    // Plain floor on a later sub-step leaves the safe cell that the wall set.
    Handle(Cell::Centre, Empty, 0, 0, 5, 8, true);
    EXPECT_EQ(ball->SafeCol, 4);
    // A neighbouring FallingAPart on a later sub-step does not arm the cell; on the first sub-step
    // it would set state 1.
    Handle(Cell::North, FallingAPart, 0, 20, 5, 7, true);
    EXPECT_EQ(board->TileState[CellIndex(5, 7)], 0);
}

// Only the centre handler records a safe cell, and only for the codes marked true here.
TEST_F(CollisionRulesTest, CentreMarksTheSafeCellForFloorWallsAndFallApartOnly)
{
    struct Case {
        GroundCode code;
        bool safe;
    };
    const Case cases[] = {
        {Empty, true},      {WallRight, true},   {WallDownLeft, true}, {FallAPart, true},
        {Void, false},      {SpeedUp, false},    {FallingAPart, false}, {Crumbling1, false},
        {Crumbling2, false}, {DoorRedHorizontal, false},
        // Not safe in itself, but its four strips go through the centre handler and each marks.
        {WallAll, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Reset leaves no safe cell, which the expectations read as column and row -1.
        board->Ball->Reset();
        // FirstCheck is cleared so that FallingAPart does not start crumbling while it is checked
        // for safety.
        ball->FirstCheck = false;
        board->Ground[CellIndex(3, 4)] = c.code;
        Handle(Cell::Centre, c.code, 12, 12, 3, 4);
        EXPECT_EQ(ball->SafeCol, c.safe ? 3 : -1);
        EXPECT_EQ(ball->SafeRow, c.safe ? 4 : -1);
        // A neighbour never marks.
        Handle(Cell::North, Empty, 0, 20, 6, 6);
        EXPECT_EQ(ball->SafeCol, c.safe ? 3 : -1);
    }
}

// The push is added once on the first sub-step, is not repeated on later sub-steps and is not
// applied to an immune ball.
TEST_F(CollisionRulesTest, SpeedTilesPushOncePerMoveInTheirDirectionUnlessImmune)
{
    struct Case {
        GroundCode code;
        float ax, ay;
    };
    // With the frame factor at 2, the expected push is 0.7 × 60 = 42 along the tile's direction.
    GameScreen->FrameFactor = 2;
    const Case cases[] = {
        {SpeedRight, 0.7f * 60, 0}, {SpeedLeft, -0.7f * 60, 0}, {SpeedUp, 0, -0.7f * 60}, {SpeedDown, 0, 0.7f * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        ball->AccX = ball->AccY = 0;
        ball->Dizzy = true;  // the tiles' push is never inverted
        Handle(Cell::Centre, c.code, 0, 0);
        EXPECT_FLOAT_EQ(ball->AccX, c.ax);
        EXPECT_FLOAT_EQ(ball->AccY, c.ay);
        // The same tile on a later sub-step must not add a second push.
        Handle(Cell::Centre, c.code, 0, 0, 10, 10, true);
        EXPECT_FLOAT_EQ(ball->AccX, c.ax);
        EXPECT_FLOAT_EQ(ball->AccY, c.ay);

        ball->AccX = ball->AccY = 0;
        // An immune ball gets no push at all.
        ball->PushImmune = true;
        Handle(Cell::Centre, c.code, 0, 0);
        EXPECT_EQ(ball->AccX, 0);
        EXPECT_EQ(ball->AccY, 0);
        ball->PushImmune = false;
    }
}

// Only void under the centre makes the ball fall; void in a neighbouring cell does not.
TEST_F(CollisionRulesTest, VoidUnderTheCentreStartsAFall)
{
    Handle(Cell::Centre, Void, -16, 15);
    EXPECT_TRUE(ball->Falling);
    // The falling sound must be played exactly once for one fall.
    EXPECT_EQ(world.backend.mixer->CountPlays("ballfalling"), 1);
    // Void around the ball is no hole of its own.
    ball->Reset();
    Handle(Cell::North, Void, 0, 16);
    EXPECT_FALSE(ball->Falling);
}

// FallAPart turns into FallingAPart only when the ball's offset lies in a cross-shaped zone around
// the centre.
TEST_F(CollisionRulesTest, FallApartCracksWithinTheCrossZone)
{
    struct Case {
        int ox, oy;
        bool cracks;
    };
    // In the zone when one offset is small and the other is at most 15, such as (15, -7). Out of
    // it near the corners, such as (10, 10) and (-8, -8), and past the edge, such as (15, -16).
    const Case cases[] = {
        {10, 3, true}, {-7, 15, true}, {15, -7, true}, {0, 0, true},
        {10, 10, false}, {-8, -8, false}, {15, -16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + ", " + std::to_string(c.oy));
        board->Ground[CellIndex(3, 3)] = FallAPart;
        Handle(Cell::Centre, FallAPart, c.ox, c.oy, 3, 3);
        // The ground code itself is what changes; the tile state stays at 0 until the tile is
        // armed.
        EXPECT_EQ(board->Ground[CellIndex(3, 3)], c.cracks ? FallingAPart : FallAPart);
        // The crack starts no crumbling by itself.
        EXPECT_EQ(board->TileState[CellIndex(3, 3)], 0);
    }
}

// The tile state counts 0 unarmed, 1 armed and 2 crumbling. The centre moves it to 2 when the tile
// is armed, or unarmed at the first check, unless the ball is immune or sits near a corner of the
// cell.
TEST_F(CollisionRulesTest, FallingApartCrumblesWhenArmedOrAtTheFirstCheck)
{
    struct Case {
        const char* what;
        std::uint8_t state;
        bool firstCheck, immune;
        int ox, oy;
        std::uint8_t after;
    };
    const Case cases[] = {
        {"armed", 1, false, false, 3, 12, 2},
        {"unarmed after the first check", 0, false, false, 0, 0, 0},
        {"unarmed at the first check", 0, true, false, 0, 0, 2},
        {"armed but immune after a fall", 1, false, true, 0, 0, 1},
        {"at the first check but immune", 0, true, true, 0, 0, 0},
        {"armed, near a corner", 1, false, false, 8, 8, 1},
        {"already crumbling", 2, false, false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crumble list is measured before each case, so the cases can run one after another on
        // the same board.
        const std::size_t crumbles = board->Crumbles.size();
        const int cell = CellIndex(5, 6);
        board->Ground[cell] = FallingAPart;
        board->TileState[cell] = c.state;
        ball->FirstCheck = c.firstCheck;
        ball->CrumbleImmune = c.immune;
        Handle(Cell::Centre, FallingAPart, c.ox, c.oy, 5, 6);
        EXPECT_EQ(board->TileState[cell], c.after);
        // A new crumble is added only when the tile goes to state 2 from another state, so a tile
        // already crumbling does not start a second one.
        EXPECT_EQ(board->Crumbles.size(), crumbles + (c.after == 2 && c.state != 2 ? 1 : 0));
    }
}

// The offset (40, -40) lies outside every zone, yet each neighbour still arms the cell, moving
// state 0 to 1.
TEST_F(CollisionRulesTest, EveryNeighbourArmsFallingApartWithoutAZone)
{
    const Cell neighbours[] = {Cell::North, Cell::NorthEast, Cell::East, Cell::SouthEast,
                               Cell::South, Cell::SouthWest, Cell::West, Cell::NorthWest};
    for (Cell cell : neighbours) {
        SCOPED_TRACE(CellName(cell));
        const int index = CellIndex(7, 7);
        board->TileState[index] = 0;
        Handle(cell, FallingAPart, 40, -40, 7, 7);
        EXPECT_EQ(board->TileState[index], 1);
        // Arming leaves a crumbling cell as it is.
        board->TileState[index] = 2;
        Handle(cell, FallingAPart, 40, -40, 7, 7);
        EXPECT_EQ(board->TileState[index], 2);
    }
    // The centre does not arm its own cell.
    board->TileState[CellIndex(7, 7)] = 0;
    // FirstCheck is cleared, since at the first check the centre would start crumbling and the
    // state would not stay 0.
    ball->FirstCheck = false;
    Handle(Cell::Centre, FallingAPart, 0, 0, 7, 7);
    EXPECT_EQ(board->TileState[CellIndex(7, 7)], 0);
}

// For the five handlers that have door rules, at most one door rule may hold at any offset, so
// each point gets at most one correction and one normal.
TEST_F(CollisionRulesTest, DoorZonesOfOneHandlerNeverOverlap)
{
    const Cell cells[] = {Cell::Centre, Cell::North, Cell::South, Cell::East, Cell::West};
    for (Cell cell : cells) {
        SCOPED_TRACE(CellName(cell));
        // Every offset from -48 to 47 is checked on both axes, for one horizontal and one vertical
        // door code.
        for (int ox = -48; ox <= 47; ++ox)
            for (int oy = -48; oy <= 47; ++oy)
                for (GroundCode code : {DoorRedHorizontal, DoorRedVertical}) {
                    int holding = 0;
                    // A rule counts when it applies to this code and its zone contains the offset.
                    for (const CollisionRule& rule : RulesOf(cell))
                        holding += rule.For(code) && rule.ZoneHolds(ox, oy);
                    // ASSERT stops at the first overlap rather than reporting every point of it.
                    ASSERT_LE(holding, 1) << ox << ", " << oy;
                }
    }
}
