#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

inline constexpr std::int8_t LevelSize = 64;
inline constexpr int LevelCells = LevelSize * LevelSize;
inline constexpr std::int32_t MaxObjects = 500;

inline constexpr std::size_t LevelObjectSize = 10;
inline constexpr std::size_t LevelFileSize = 2 * LevelCells + MaxObjects * LevelObjectSize;  // 13192

// A cell's ground kind on the board. Every byte value is a valid GroundCode: codes above
// DoorYellowVertical are unknown to every rule but still travel through the level unchanged.
enum class GroundCode : std::uint8_t {
    Void = 0,
    Empty,
    WallRight,
    WallLeft,
    WallUp,
    WallDown,
    WallUpLeft,
    WallUpRight,
    WallDownRight,
    WallDownLeft,
    SpeedRight,
    SpeedLeft,
    SpeedUp,
    SpeedDown,
    FallAPart,
    FallingAPart,
    Crumbling1,  // only ever set on the board by a crumbling tile
    Crumbling2,
    WallAll,
    DoorRedHorizontal,
    DoorBlueHorizontal,
    DoorGreenHorizontal,
    DoorYellowHorizontal,
    DoorRedVertical,
    DoorBlueVertical,
    DoorGreenVertical,
    DoorYellowVertical,
};

// A cell's sprite kind, the same byte in the level and in its file; other values place nothing.
enum class SpriteCode : std::uint8_t {
    None = 0,
    Diamond,
    Mushroom,
    KeyRed,
    KeyBlue,
    KeyGreen,
    KeyYellow,
    GoalFlag,
};

enum class ObjectKind : std::uint8_t {
    Free = 0,
    BallStart,
    EnergyDrop,
    Magnet,
    Repeller,
    Battery,
};

// A key's colour is its sprite code - 3; a horizontal door's its ground code - 19, a vertical
// door's its ground code - 23.
enum class KeyColour : std::uint8_t { Red = 0, Blue, Green, Yellow };

// One object record, 10 bytes in the file in this field order.
struct LevelObject {
    ObjectKind Kind = ObjectKind::Free;
    std::uint8_t Reserved = 0;  // kept with the record, meaning nothing
    std::int16_t X = 0;         // cell column; the drop value of an EnergyDrop
    std::int16_t Y = 0;         // cell row
    std::int16_t Arg1 = 0;      // Magnet, Repeller: range in pixels; Battery: energy
    std::int16_t Arg2 = 0;      // Magnet, Repeller: power times 10

    bool operator==(const LevelObject&) const = default;
};

// Every 64 x 64 array of the level and of the board is stored row by row.
constexpr int CellIndex(int col, int row) { return row * LevelSize + col; }

// The level stores each ground code less one, so Void is 255 and the plain floor is 0.
constexpr GroundCode GroundFromStored(std::uint8_t stored)
{
    return static_cast<GroundCode>(static_cast<std::uint8_t>(stored + 1));
}
constexpr std::uint8_t StoredFromGround(GroundCode code)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(code) - 1);
}

// A cell number pulled into 0 .. 63, for record cells that must address the grid.
constexpr int ClampToGrid(int cell) { return cell < 0 ? 0 : (cell >= LevelSize ? LevelSize - 1 : cell); }

// The editor's ground list in its order; "Ignore" paints nothing.
struct GroundListItem {
    std::string_view Name;
    std::optional<GroundCode> Code;
};
inline constexpr std::array<GroundListItem, 26> GroundList{{
    {"Ignore", std::nullopt},
    {"Void", GroundCode::Void},
    {"Empty", GroundCode::Empty},
    {"WallRight", GroundCode::WallRight},
    {"WallLeft", GroundCode::WallLeft},
    {"WallUp", GroundCode::WallUp},
    {"WallDown", GroundCode::WallDown},
    {"WallUpLeft", GroundCode::WallUpLeft},
    {"WallUpRight", GroundCode::WallUpRight},
    {"WallDownRight", GroundCode::WallDownRight},
    {"WallDownLeft", GroundCode::WallDownLeft},
    {"WallAll", GroundCode::WallAll},
    {"SpeedRight", GroundCode::SpeedRight},
    {"SpeedLeft", GroundCode::SpeedLeft},
    {"SpeedUp", GroundCode::SpeedUp},
    {"SpeedDown", GroundCode::SpeedDown},
    {"DoorRedHorizontal", GroundCode::DoorRedHorizontal},
    {"DoorRedVertical", GroundCode::DoorRedVertical},
    {"DoorBlueHorizontal", GroundCode::DoorBlueHorizontal},
    {"DoorBlueVertical", GroundCode::DoorBlueVertical},
    {"DoorGreenHorizontal", GroundCode::DoorGreenHorizontal},
    {"DoorGreenVertical", GroundCode::DoorGreenVertical},
    {"DoorYellowHorizontal", GroundCode::DoorYellowHorizontal},
    {"DoorYellowVertical", GroundCode::DoorYellowVertical},
    {"FallAPart", GroundCode::FallAPart},
    {"FallingAPart", GroundCode::FallingAPart},
}};

// The editor's sprite list in its order: sprite codes, then the object records it places.
inline constexpr std::array<std::string_view, 13> SpriteListNames{
    "Ignore", "Void",      "Diamond", "Mushroom", "KeyRed",   "KeyBlue", "KeyGreen",
    "KeyYellow", "BallStart", "GoalFlag", "Magnet", "Repeller", "Battery",
};

// One level, both the model in memory and the exact image of its file: 4096 stored ground
// bytes, 4096 sprite codes and 500 object records. The board reads the arrays directly when it
// builds itself from a level.
class CLevel {
public:
    using Image = std::array<std::uint8_t, LevelFileSize>;

    // Every cell Void, no sprites, every record zero in every byte.
    CLevel() { Reset(); }
    void Reset();

    // False when no file is at the path (unless OnMissingFile takes over), with the level
    // unchanged. A short file fills the level from the start as far as it reaches and leaves
    // the rest as it was; bytes past the level's image are ignored. Raises "Cannot open file
    // %s" for a file that is there but cannot be read.
    bool LoadFromFile(const std::filesystem::path& path);
    // Writes the level's image; a failed save leaves an old file whole and raises
    // "Cannot create file %s".
    void SaveToFile(const std::filesystem::path& path) const;
    // Rebuilds the board's grid and sprites from the level; the board keeps its ball.
    void ApplyToBoard(class CBoard& board) const;

    Image ToBytes() const;
    void FromBytes(const Image& image);

    // What a load does with a missing file. The editor state answers it: it clears its own level,
    // rebuilds the board and counts that as loaded (true). Unset, or answering false, the load
    // fails and leaves the level as it was.
    inline static std::function<bool(CLevel& level)> OnMissingFile;

    std::array<std::uint8_t, LevelCells> Ground;  // GroundCode - 1 of each cell
    std::array<SpriteCode, LevelCells> Sprites;
    std::array<LevelObject, MaxObjects> Objects;
};
