#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "playfield/Level.h"

// The designers' text form of a level, compiled by levelc into the level file:
//
//   # a comment                    blank lines and lines starting with '#' are skipped
//   Title First Steps              the level's name, once
//   |..*..!|  any note             one map row per line, row 0 first; the cells run from the
//                                  first '|' to the next one (or the line's end), at most 64
//   BallStart col row              one line per object record, in record order
//   EnergyDrop value               energy per second
//   Magnet col row range power     range in px; power as the editor's box (40 pulls with 4.0)
//   Repeller col row range power
//   Battery col row energy
//   Sprite Diamond col row         a sprite on a cell whose ground is not plain floor
//   Waypoint col row [speed S] [near N]
//                                  the route of the test controller, cells (fractions allowed)
//                                  aimed at the cell's middle; S caps the speed on the way
//                                  there, N is how close (px) counts as there
//
// Cells the map leaves out are holes. The legend, one character per cell:
namespace levelsrc {

struct LegendEntry {
    char Char;
    GroundCode Ground;
    SpriteCode Sprite;  // a pick-up standing on the cell
};

inline constexpr LegendEntry Legend[] = {
    {' ', GroundCode::Void, SpriteCode::None},
    {'.', GroundCode::Empty, SpriteCode::None},
    // Wall strips by the keypad: the strip lies on the side of the cell where the digit lies.
    {'8', GroundCode::WallUp, SpriteCode::None},
    {'2', GroundCode::WallDown, SpriteCode::None},
    {'4', GroundCode::WallLeft, SpriteCode::None},
    {'6', GroundCode::WallRight, SpriteCode::None},
    {'7', GroundCode::WallUpLeft, SpriteCode::None},
    {'9', GroundCode::WallUpRight, SpriteCode::None},
    {'1', GroundCode::WallDownLeft, SpriteCode::None},
    {'3', GroundCode::WallDownRight, SpriteCode::None},
    {'#', GroundCode::WallAll, SpriteCode::None},
    {'>', GroundCode::SpeedRight, SpriteCode::None},
    {'<', GroundCode::SpeedLeft, SpriteCode::None},
    {'^', GroundCode::SpeedUp, SpriteCode::None},
    {'v', GroundCode::SpeedDown, SpriteCode::None},
    {'~', GroundCode::FallAPart, SpriteCode::None},
    {'=', GroundCode::FallingAPart, SpriteCode::None},
    // Doors: the colour's letter is the horizontal bar, the letter after it the vertical one.
    {'R', GroundCode::DoorRedHorizontal, SpriteCode::None},
    {'S', GroundCode::DoorRedVertical, SpriteCode::None},
    {'B', GroundCode::DoorBlueHorizontal, SpriteCode::None},
    {'C', GroundCode::DoorBlueVertical, SpriteCode::None},
    {'G', GroundCode::DoorGreenHorizontal, SpriteCode::None},
    {'H', GroundCode::DoorGreenVertical, SpriteCode::None},
    {'Y', GroundCode::DoorYellowHorizontal, SpriteCode::None},
    {'Z', GroundCode::DoorYellowVertical, SpriteCode::None},
    // Pick-ups on plain floor.
    {'*', GroundCode::Empty, SpriteCode::Diamond},
    {'m', GroundCode::Empty, SpriteCode::Mushroom},
    {'r', GroundCode::Empty, SpriteCode::KeyRed},
    {'b', GroundCode::Empty, SpriteCode::KeyBlue},
    {'g', GroundCode::Empty, SpriteCode::KeyGreen},
    {'y', GroundCode::Empty, SpriteCode::KeyYellow},
    {'!', GroundCode::Empty, SpriteCode::GoalFlag},
};

// Names of the sprites for Sprite lines, as the editor lists them.
struct SpriteName {
    std::string_view Name;
    SpriteCode Code;
};
inline constexpr SpriteName SpriteNames[] = {
    {"Diamond", SpriteCode::Diamond},     {"Mushroom", SpriteCode::Mushroom},
    {"KeyRed", SpriteCode::KeyRed},       {"KeyBlue", SpriteCode::KeyBlue},
    {"KeyGreen", SpriteCode::KeyGreen},   {"KeyYellow", SpriteCode::KeyYellow},
    {"GoalFlag", SpriteCode::GoalFlag},
};

// A point of the controller's route, in board pixels of the ball's middle.
struct Waypoint {
    double X = 0;
    double Y = 0;
    double Speed = 0;  // 0: no cap of its own
    double Near = 0;   // 0: the controller's default
    int Line = 0;      // where the source names it, for messages
};

struct LevelSource {
    std::string Title;
    CLevel Level;
    std::vector<Waypoint> Waypoints;
};

// "<name>:<line>: <what is wrong>"
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

LevelSource ParseLevelSource(std::string_view text, std::string_view name);
LevelSource LoadLevelSource(const std::filesystem::path& path);
// The whole of a regular file of at most 1 MB; anything else (a larger file, a folder, a
// pipe, a missing file) raises SourceError.
std::string ReadSourceFile(const std::filesystem::path& path);

// The source text of a level, for a level file made in the editor. Raises SourceError when a
// cell or record has no text form (a crumbling stage, an unknown code, a used Reserved byte),
// and when the title has none (a control character, spaces at its ends).
std::string WriteLevelSource(const CLevel& level, std::string_view title);

}  // namespace levelsrc
