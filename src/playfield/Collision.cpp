/*
 * Resolves the ball against the ground of the three-by-three cells around it. CheckCollisions
 * rounds the ball's position to a grid point, finds its cell and the offset from that cell's
 * centre, and hands each cell on the grid, with the offset shifted into that cell's frame, to one
 * of nine CBoard handlers. Each handler runs Collide over its own constant rule table: a composite
 * wall code is split into parts fed back through the same handler, and otherwise the first row
 * whose code and zone match acts. The actions push the ball out of walls and bounce it, drop it
 * into holes, push it along speed tiles, open doors with keys, and move crumbling cells through
 * the board's TileState from untouched to armed to started.
 */
#include "playfield/Collision.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/Screen.h"
#include "playfield/Angle.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"

namespace {

using enum GroundCode;

// ---- How a row of a rule table is written ---------------------------------------------------

constexpr std::int32_t Unbounded = std::numeric_limits<std::int32_t>::max();
// Spans minus to plus the largest int32, so every offset matches; RoundToGrid keeps positions to
// within a billion, far inside it.
constexpr Zone AnyZone{-Unbounded, Unbounded};

// Lets a table row state each axis as Any, In, AtLeast or AtMost; the one-sided helpers fill the
// open end with Unbounded.
struct AxisZone {
    Zone Range;
};
constexpr AxisZone Any{AnyZone};
constexpr AxisZone In(std::int32_t lo, std::int32_t hi) { return {{lo, hi}}; }
constexpr AxisZone AtLeast(std::int32_t lo) { return {{lo, Unbounded}}; }
constexpr AxisZone AtMost(std::int32_t hi) { return {{-Unbounded, hi}}; }

// X += x - ox, Y += y - oy.
struct Fix {
    // NoFix leaves that axis alone. A set value is the offset the ball ends at: FixX(-4) with ox 2
    // moves X by -4 - 2 = -6.
    std::int32_t X = NoFix;
    std::int32_t Y = NoFix;
};
constexpr Fix FixX(std::int32_t x) { return {x, NoFix}; }
constexpr Fix FixY(std::int32_t y) { return {NoFix, y}; }
constexpr Fix FixXY(std::int32_t x, std::int32_t y) { return {x, y}; }

// A door row is built over the codes from First to Last, so one row serves the doors of every
// colour in that orientation.
struct Codes {
    GroundCode First;
    GroundCode Last;
};
constexpr Codes HorizontalDoors{DoorRedHorizontal, DoorYellowHorizontal};
constexpr Codes VerticalDoors{DoorRedVertical, DoorYellowVertical};

// The builders fill CollisionRule in this order: first and last code, action, x and y zones, cross
// flag, x and y fix, normal in degrees, door flag, and push x and y.
constexpr CollisionRule Wall(GroundCode code, AxisZone ox, AxisZone oy, Fix fix, std::int32_t normal)
{
    return {code, code, RuleAction::Block, ox.Range, oy.Range, false, fix.X, fix.Y, normal, false, 0, 0};
}
// The door flag makes a block first try to open the cell with one of the ball's keys.
constexpr CollisionRule Door(Codes doors, AxisZone ox, AxisZone oy, Fix fix, std::int32_t normal)
{
    return {doors.First, doors.Last, RuleAction::Block, ox.Range, oy.Range, false, fix.X, fix.Y, normal, true, 0, 0};
}
// No zone: the ball falls wherever its offset lies in a hole cell.
constexpr CollisionRule Hole(GroundCode code)
{
    return {code, code, RuleAction::Fall, AnyZone, AnyZone, false, NoFix, NoFix, 0, false, 0, 0};
}
// px and py are only direction signs; ApplyRule scales them by SpeedTilePush and the frame factor.
constexpr CollisionRule Speed(GroundCode code, std::int8_t px, std::int8_t py)
{
    return {code, code, RuleAction::Push, AnyZone, AnyZone, false, NoFix, NoFix, 0, false, px, py};
}
// The cross zone: the grid point near the cell's vertical or its horizontal centre line.
constexpr CollisionRule Cross(GroundCode code, RuleAction action, AxisZone ox, AxisZone oy)
{
    return {code, code, action, ox.Range, oy.Range, true, NoFix, NoFix, 0, false, 0, 0};
}
constexpr CollisionRule Arm(GroundCode code)
{
    return {code, code, RuleAction::Arm, AnyZone, AnyZone, false, NoFix, NoFix, 0, false, 0, 0};
}

// ---- The rule tables of the nine cells --------------------------------------------------------
// Rows of one code are tried in order; the first whose zone holds applies.

constexpr CollisionRule CentreRules[] = {
    Hole(Void),
    Wall(WallRight, AtLeast(-3), Any, FixX(-4), 180),
    Wall(WallLeft, AtMost(3), Any, FixX(4), 0),
    Wall(WallUp, Any, AtMost(4), FixY(5), 270),
    Wall(WallDown, Any, AtLeast(-1), FixY(-2), 90),
    Speed(SpeedRight, +1, 0),
    Speed(SpeedLeft, -1, 0),
    Speed(SpeedUp, 0, -1),
    Speed(SpeedDown, 0, +1),
    Cross(FallAPart, RuleAction::Crack, In(-7, 7), In(-7, 7)),
    Cross(FallingAPart, RuleAction::Crumble, In(-7, 7), In(-7, 7)),
    Door(HorizontalDoors, Any, In(5, 15), FixY(16), 270),
    Door(HorizontalDoors, Any, In(-13, -3), FixY(-14), 90),
    Door(VerticalDoors, In(-13, -3), Any, FixX(-14), 180),
    Door(VerticalDoors, In(5, 15), Any, FixX(16), 0),
};

// Offsets here are taken from the north cell's centre, so a ball at its own cell's centre has oy
// 32. With WallDown, oy 24 passes AtMost(26) and FixY(27) moves Y by 3.
constexpr CollisionRule NorthRules[] = {
    Wall(WallRight, In(5, 16), AtMost(25), FixY(25), 270),
    Wall(WallRight, In(-2, 5), AtMost(21), FixY(21), 225),
    Wall(WallLeft, In(-16, -5), AtMost(25), FixY(25), 270),
    Wall(WallLeft, In(-5, 3), AtMost(22), FixY(22), 315),
    Wall(WallDown, Any, AtMost(26), FixY(27), 270),
    Door(VerticalDoors, In(-5, 5), AtMost(25), FixY(26), 270),
    Door(VerticalDoors, In(6, 11), In(16, 24), FixXY(12, 23), 315),
    Door(VerticalDoors, In(-11, -6), In(16, 24), FixXY(-12, 23), 225),
    Arm(FallingAPart),
};

// The mirror of the north table in y: WallUp at oy -22 or above is set to -23, so -20 moves Y by
// -3.
constexpr CollisionRule SouthRules[] = {
    Wall(WallRight, In(5, 16), AtLeast(-23), FixY(-23), 90),
    Wall(WallRight, In(-2, 5), AtLeast(-21), FixY(-21), 135),
    Wall(WallLeft, In(-16, -5), AtLeast(-23), FixY(-23), 90),
    Wall(WallLeft, In(-5, 3), AtLeast(-21), FixY(-21), 45),
    Wall(WallUp, Any, AtLeast(-22), FixY(-23), 90),
    Door(VerticalDoors, In(-5, 5), AtLeast(-22), FixY(-23), 90),
    Door(VerticalDoors, In(6, 10), In(-21, -17), FixXY(11, -20), 45),
    Door(VerticalDoors, In(-10, -6), In(-21, -17), FixXY(-11, -20), 135),
    Arm(FallingAPart),
};

// Offsets from the east cell's centre: ox is -32 when the ball sits at its own centre. WallLeft at
// ox -20 is set to -24, moving X by -4.
constexpr CollisionRule EastRules[] = {
    Wall(WallLeft, AtLeast(-23), Any, FixX(-24), 180),
    Wall(WallUp, AtLeast(-24), In(-16, -5), FixX(-24), 180),
    Wall(WallUp, AtLeast(-22), In(-5, 3), FixX(-22), 225),
    Wall(WallDown, AtLeast(-24), In(5, 16), FixX(-24), 180),
    Wall(WallDown, AtLeast(-22), In(-1, 5), FixX(-22), 135),
    Door(HorizontalDoors, AtLeast(-25), In(-6, 6), FixX(-26), 180),
    Door(HorizontalDoors, In(-21, -17), In(-10, -7), FixXY(-22, -11), 135),
    Door(HorizontalDoors, In(-21, -17), In(7, 15), FixXY(-22, 12), 225),
    Arm(FallingAPart),
};

// Offsets from the west cell's centre start at ox 32; WallRight at ox 25 or less is set to 26.
constexpr CollisionRule WestRules[] = {
    Wall(WallRight, AtMost(25), Any, FixX(26), 0),
    Wall(WallUp, AtMost(24), In(-16, -5), FixX(24), 0),
    Wall(WallUp, AtMost(22), In(-5, 3), FixX(22), 315),
    Wall(WallDown, AtMost(24), In(5, 16), FixX(24), 0),
    Wall(WallDown, AtMost(22), In(-1, 5), FixX(22), 45),
    Door(HorizontalDoors, AtMost(25), In(-6, 6), FixX(26), 0),
    Door(HorizontalDoors, In(17, 21), In(-10, -7), FixXY(22, -11), 45),
    Door(HorizontalDoors, In(17, 21), In(7, 15), FixXY(22, 13), 315),
    Arm(FallingAPart),
};

// The diagonal tables catch only the corners of walls, where both offsets lie in a small square
// near the shared corner.
constexpr CollisionRule NorthEastRules[] = {
    Wall(WallLeft, In(-23, -16), In(16, 23), FixXY(-23, 23), 225),
    Wall(WallDown, In(-21, -17), In(16, 21), FixXY(-23, 23), 225),
    Arm(FallingAPart),
};

// Both rows push the ball to offset (-21, -21) with normal 135, whichever of the two walls holds
// the corner.
constexpr CollisionRule SouthEastRules[] = {
    Wall(WallLeft, In(-20, -16), In(-20, -16), FixXY(-21, -21), 135),
    Wall(WallUp, In(-20, -16), In(-20, -16), FixXY(-21, -21), 135),
    Arm(FallingAPart),
};

// Both rows push the ball to offset (20, -22) with normal 45.
constexpr CollisionRule SouthWestRules[] = {
    Wall(WallRight, In(16, 21), In(-21, -16), FixXY(20, -22), 45),
    Wall(WallUp, In(16, 21), In(-20, -16), FixXY(20, -22), 45),
    Arm(FallingAPart),
};

// The two rows push to slightly different corners: (21, 21) and (22, 22).
constexpr CollisionRule NorthWestRules[] = {
    Wall(WallRight, In(16, 21), In(16, 22), FixXY(21, 21), 315),
    Wall(WallDown, In(16, 23), In(16, 21), FixXY(22, 22), 315),
    Arm(FallingAPart),
};

// ---- Composite codes: their parts, in the order they are handled ----------------------------

struct Composite {
    // Count is how many entries of Parts are used; the rest stay value-initialised and are never
    // read.
    GroundCode Code;
    std::array<GroundCode, 4> Parts;
    std::uint8_t Count;
};

// Parts run in this order, each matched with the same offsets taken before any of them moved the
// ball.
constexpr Composite Composites[] = {
    {WallUpLeft, {WallUp, WallLeft}, 2},
    {WallUpRight, {WallUp, WallRight}, 2},
    {WallDownRight, {WallDown, WallRight}, 2},
    {WallDownLeft, {WallDown, WallLeft}, 2},
    {WallAll, {WallRight, WallLeft, WallUp, WallDown}, 4},
};

// The south-east cell alone takes the left strip of WallUpLeft first.
constexpr Composite SouthEastComposites[] = {
    {WallUpLeft, {WallLeft, WallUp}, 2},
    {WallUpRight, {WallUp, WallRight}, 2},
    {WallDownRight, {WallDown, WallRight}, 2},
    {WallDownLeft, {WallDown, WallLeft}, 2},
    {WallAll, {WallRight, WallLeft, WallUp, WallDown}, 4},
};

// ---- Applying the rules ----------------------------------------------------------------------

using Handler = void (CBoard::*)(GroundCode, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool);

// The walls and doors act on every sub-step; everything else on a move's first only.
bool ActsOnEverySubStep(GroundCode code)
{
    // Relies on the order of GroundCode: the two ranges are tested by value, so a code placed
    // inside either range gets every-sub-step handling.
    return (code >= WallRight && code <= WallDownLeft) || (code >= WallAll && code <= DoorYellowVertical);
}

// Only the centre cell calls this; FallAPart counts as safe ground, FallingAPart does not.
bool MarksSafeCell(GroundCode code) { return (code >= Empty && code <= WallDownLeft) || code == FallAPart; }

bool InGrid(std::int32_t col, std::int32_t row) { return col >= 0 && col < LevelSize && row >= 0 && row < LevelSize; }

// Rounds to the nearest integer, ties to even, kept far inside the 32-bit range.
std::int32_t RoundToGrid(double v)
{
    // Also catches NaN, which fails both comparisons and becomes -1e9, and the infinities, which
    // clamp to the nearer limit.
    constexpr double Limit = 1e9;
    v = std::nearbyint(v);
    if (!(v > -Limit))
        v = -Limit;
    if (!(v < Limit))
        v = Limit;
    return static_cast<std::int32_t>(v);
}

// Acts on one matched row; cell is the index of the cell whose table matched, not always the
// ball's own.
void ApplyRule(CBoard& board, CBall& ball, const CollisionRule& rule, std::int32_t ox, std::int32_t oy,
               std::int32_t col, std::int32_t row)
{
    const int cell = CellIndex(col, row);
    switch (rule.Action) {
    case RuleAction::Block:
        // An opened door has turned to Empty, so the ball goes through with no fix and no bounce;
        // a locked door blocks like a wall.
        if (rule.Door && board.TryOpenDoor(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)))
            return;
        if (rule.FixX != NoFix)
            ball.X += rule.FixX - ox;
        if (rule.FixY != NoFix)
            ball.Y += rule.FixY - oy;
        // The bounce follows any position fix, using the row's normal converted to radians.
        ball.Bounce(DegToRad(rule.Normal), WallBounceSpeedFactor, WallBounceEnergyCost);
        return;
    case RuleAction::Fall:
        ball.Fall();
        return;
    case RuleAction::Push:
        // A push-immune ball is left as it is on speed tiles.
        if (!ball.PushImmune) {
            const double push = SpeedTilePush * GameScreen->FrameFactor;
            ball.Push(false, rule.PushX * push, rule.PushY * push);
        }
        return;
    case RuleAction::Crack:
        // TileState is not touched, so the new FallingAPart crumbles under the ball only after a
        // later check has armed it from a neighbouring cell, or at a level's first check.
        board.Ground[cell] = FallingAPart;
        return;
    case RuleAction::Crumble:
        // Only an armed cell crumbles, or any under the ball at the first check of a level.
        if ((board.TileState[cell] == 1 || ball.FirstCheck) && !ball.CrumbleImmune) {
            board.StartCrumble(col, row);
            // State 2 is final here: neither Arm nor Crumble acts on it, so the crumble starts
            // once.
            board.TileState[cell] = 2;
        }
        return;
    case RuleAction::Arm:
        // Arming comes only from the neighbour tables, each time the ball's cell is next to an
        // untouched FallingAPart.
        if (board.TileState[cell] == 0)
            board.TileState[cell] = 1;
        return;
    }
}

template <std::size_t R, std::size_t C>
void Collide(CBoard& board, Handler self, CollisionCell cell, const CollisionRule (&rules)[R],
             const Composite (&composites)[C], GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col,
             std::int32_t row, bool notFirst)
{
    // This test comes before the safe-cell marking, so on later sub-steps the safe tile is not
    // updated from Empty or FallAPart.
    if (notFirst && !ActsOnEverySubStep(code))
        return;
    CBall* ball = board.Ball;
    if (!ball)
        return;
    if (cell == CollisionCell::Centre && MarksSafeCell(code))
        ball->SetSafeTile(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));

    // Each part goes through this same handler; their corrections add up.
    for (const Composite& composite : composites) {
        if (composite.Code != code)
            continue;
        // No part is itself composite, so the recursion stops after one level.
        for (std::uint8_t i = 0; i < composite.Count; ++i)
            (board.*self)(composite.Parts[i], ox, oy, col, row, notFirst);
        return;
    }

    // A code with no matching row, or whose rows' zones all miss, does nothing.
    for (const CollisionRule& rule : rules) {
        if (rule.For(code) && rule.ZoneHolds(ox, oy)) {
            ApplyRule(board, *ball, rule, ox, oy, col, row);
            return;
        }
    }
}

}  // namespace

// Gives views onto the same constant tables the handlers use; a value outside the enum yields an
// empty span.
std::span<const CollisionRule> RulesOf(CollisionCell cell)
{
    switch (cell) {
    case CollisionCell::Centre: return CentreRules;
    case CollisionCell::North: return NorthRules;
    case CollisionCell::NorthEast: return NorthEastRules;
    case CollisionCell::East: return EastRules;
    case CollisionCell::SouthEast: return SouthEastRules;
    case CollisionCell::South: return SouthRules;
    case CollisionCell::SouthWest: return SouthWestRules;
    case CollisionCell::West: return WestRules;
    case CollisionCell::NorthWest: return NorthWestRules;
    }
    return {};
}

void CBoard::CheckCollisions(bool notFirst)
{
    if (!Ball)
        return;
    // Example: X 100.4 and Y 50 give gx 112 and gy 62, so col 3, row 1, ox 0 and oy 14.
    const std::int32_t gx = RoundToGrid(Ball->X + 12);
    const std::int32_t gy = RoundToGrid(Ball->Y + 12);
    const std::int32_t col = gx / 32;
    const std::int32_t row = gy / 32;
    // For a position on the board the offsets run from -16 to 15 about the cell's centre.
    const std::int32_t ox = gx - 32 * col - 16;
    const std::int32_t oy = gy - 32 * row - 16;

    // A fast ball in a long frame can be off the board between its sub-steps: cells outside the
    // grid are skipped, the centre too, while their neighbours on the grid are still handled.
    auto visit = [&](Handler handler, std::int32_t c, std::int32_t r, std::int32_t dx, std::int32_t dy) {
        // Each neighbour gets the offset moved into its own frame: the north cell sees oy + 32,
        // the east cell ox - 32.
        if (InGrid(c, r))
            (this->*handler)(Ground[CellIndex(c, r)], ox + dx, oy + dy, c, r, notFirst);
    };
    visit(&CBoard::CollideCentre, col, row, 0, 0);
    if (row > 0)
        visit(&CBoard::CollideNorth, col, row - 1, 0, 32);
    if (row < LevelSize - 1)
        visit(&CBoard::CollideSouth, col, row + 1, 0, -32);
    if (col < LevelSize - 1) {
        visit(&CBoard::CollideEast, col + 1, row, -32, 0);
        if (row > 0)
            visit(&CBoard::CollideNorthEast, col + 1, row - 1, -32, 32);
        if (row < LevelSize - 1)
            visit(&CBoard::CollideSouthEast, col + 1, row + 1, -32, -32);
    }
    if (col > 0) {
        visit(&CBoard::CollideWest, col - 1, row, 32, 0);
        if (row > 0)
            visit(&CBoard::CollideNorthWest, col - 1, row - 1, 32, 32);
        if (row < LevelSize - 1)
            visit(&CBoard::CollideSouthWest, col - 1, row + 1, 32, -32);
    }
    // Cleared after every check, so the rule that crumbles any FallingAPart under the ball holds
    // for one check only.
    Ball->FirstCheck = false;
}

bool CBoard::TryOpenDoor(std::int16_t col, std::int16_t row)
{
    if (!Ball || !InGrid(col, row))
        return false;
    const int cell = CellIndex(col, row);
    const auto code = static_cast<std::uint8_t>(Ground[cell]);
    bool opened = false;
    // Each colour's door codes are the red code plus the colour, in either orientation; the ball
    // uses the key of any colour that matches.
    for (std::uint8_t colour = 0; colour < 4; ++colour) {
        const bool doorOfColour = code == static_cast<std::uint8_t>(DoorRedHorizontal) + colour ||
                                  code == static_cast<std::uint8_t>(DoorRedVertical) + colour;
        if (doorOfColour && Ball->HasKey(colour)) {
            Ball->UseKey(colour);
            opened = true;
        }
    }
    if (opened) {
        // The cell is open ground from now on, for later sub-steps and later checks alike.
        Ground[cell] = Empty;
        GameScreen->PlaySound("dooropen");
    }
    return opened;
}

void CBoard::CollideCentre(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                           bool notFirst)
{
    // Each handler passes itself, so the parts of a composite come back through its own table.
    Collide(*this, &CBoard::CollideCentre, CollisionCell::Centre, CentreRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideNorth(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst)
{
    Collide(*this, &CBoard::CollideNorth, CollisionCell::North, NorthRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideNorthEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                              bool notFirst)
{
    Collide(*this, &CBoard::CollideNorthEast, CollisionCell::NorthEast, NorthEastRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                         bool notFirst)
{
    Collide(*this, &CBoard::CollideEast, CollisionCell::East, EastRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideSouthEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                              bool notFirst)
{
    // Only this handler takes the south-east composite order, where WallUpLeft is handled left
    // part first.
    Collide(*this, &CBoard::CollideSouthEast, CollisionCell::SouthEast, SouthEastRules, SouthEastComposites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideSouth(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst)
{
    Collide(*this, &CBoard::CollideSouth, CollisionCell::South, SouthRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideSouthWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                              bool notFirst)
{
    Collide(*this, &CBoard::CollideSouthWest, CollisionCell::SouthWest, SouthWestRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                         bool notFirst)
{
    Collide(*this, &CBoard::CollideWest, CollisionCell::West, WestRules, Composites, code, ox, oy, col, row, notFirst);
}

void CBoard::CollideNorthWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                              bool notFirst)
{
    Collide(*this, &CBoard::CollideNorthWest, CollisionCell::NorthWest, NorthWestRules, Composites, code, ox, oy, col, row, notFirst);
}
