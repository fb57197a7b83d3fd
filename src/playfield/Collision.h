#pragma once
#include <cstdint>
#include <span>

#include "playfield/Level.h"

// The board's collision check and the rules of its nine handlers. These CBoard members are
// declared in Board.h and defined in Collision.cpp:
//
//   void CheckCollisions(bool notFirst);
//   bool TryOpenDoor(std::int16_t col, std::int16_t row);
//   void CollideCentre(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col,
//                      std::int32_t row, bool notFirst);
//   and likewise CollideNorth, CollideNorthEast, CollideEast, CollideSouthEast, CollideSouth,
//   CollideSouthWest, CollideWest, CollideNorthWest.
//
// ox, oy are the ball's grid point relative to the handled cell's centre, x right, y down.

constexpr std::int32_t SpeedTilePush = 30;  // px per time unit that a speed tile adds

// Which of the nine cells a handler looks at, relative to the cell of the ball's grid point.
enum class CollisionCell : std::uint8_t {
    Centre,
    North,
    NorthEast,
    East,
    SouthEast,
    South,
    SouthWest,
    West,
    NorthWest,
};

// An inclusive range of one offset.
struct Zone {
    std::int32_t Lo;
    std::int32_t Hi;
    constexpr bool Holds(std::int32_t v) const { return v >= Lo && v <= Hi; }
};

enum class RuleAction : std::uint8_t {
    Block,    // correction, then a wall bounce; a door rule first tries to open its door
    Fall,     // the ball falls into the hole
    Push,     // a speed tile pushes the ball
    Crack,    // FallAPart becomes FallingAPart
    Crumble,  // an armed FallingAPart starts to crumble
    Arm,      // a FallingAPart next to the ball is armed
};

// An absent correction; a present one adds (Fix - offset) to the ball's X or Y.
constexpr std::int32_t NoFix = INT32_MIN;

// One row of a handler's rule table.
struct CollisionRule {
    GroundCode First;  // the codes the row is for, First..Last
    GroundCode Last;
    RuleAction Action;
    Zone Ox;
    Zone Oy;
    bool Cross;       // the zone holds when ox OR oy lies in its range
    std::int32_t FixX;
    std::int32_t FixY;
    std::int32_t Normal;  // degrees, y up, from the obstacle toward the ball
    bool Door;
    std::int8_t PushX;  // speed tiles: direction of the push
    std::int8_t PushY;

    constexpr bool For(GroundCode code) const { return code >= First && code <= Last; }
    constexpr bool ZoneHolds(std::int32_t ox, std::int32_t oy) const
    {
        return Cross ? (Ox.Holds(ox) || Oy.Holds(oy)) : (Ox.Holds(ox) && Oy.Holds(oy));
    }
};

// The rows of one handler, in the order they are tried.
std::span<const CollisionRule> RulesOf(CollisionCell cell);
