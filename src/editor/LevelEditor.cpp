/*
 * Applies panel edits to the level held by LevelEditor and reads cells back for picking. A level
 * has a ground layer and a sprite layer, each indexed per cell, plus a table of object records
 * numbered from 1. That table holds the ball start, magnets, repellers, batteries and the energy
 * drop; records are found by kind or by cell and freed by marking them Free. PaintCell and
 * PickCell take display positions and turn them into cells through the board's view, and edits
 * that change the display rebuild Game's board from the level. StrToInt and the level path helpers
 * serve the panel.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/Game.h"
#include "platform/DataFolders.h"
#include "platform/FileStream.h"
#include "platform/GameError.h"
#include "playfield/Board.h"

CLevelEditor* LevelEditor = nullptr;

namespace {

// Owns the editor that LevelEditor points at; each InitLevelUnit replaces the previous one and
// destroys it.
std::unique_ptr<CLevelEditor> levelEditorStorage;

// Side of one cell in display pixels, as used by CellAt.
constexpr std::int32_t CellPixels = 32;
// SetEnergyDrop's upper limit, which fits the record's 16-bit field.
constexpr std::int32_t EnergyDropCap = 25000;
// The value when a level has no energy-drop record, and the one ClearLevel writes.
constexpr std::int32_t DefaultEnergyDrop = 10;

bool OnLevel(std::int32_t x, std::int32_t y) { return x >= 0 && x < LevelSize && y >= 0 && y < LevelSize; }

// The cell under a display position, through the current board's view.
void CellAt(std::int32_t px, std::int32_t py, std::int32_t& x, std::int32_t& y)
{
    const CBoard* board = Game ? Game->Board : nullptr;
    // View offsets are added before dividing, e.g. px 100 with ViewLeft 64 gives 164 / 32 = cell
    // 5. With no board, the offset is 0.
    x = (px + (board ? board->ViewLeft : 0)) / CellPixels;
    y = (py + (board ? board->ViewTop : 0)) / CellPixels;
}

// Sprite list rows that place a sprite code.
struct SpritePaint {
    std::string_view name;
    SpriteCode code;
};
// "Void" maps to no sprite, so painting it clears the cell's sprite and frees any object record on
// that cell.
constexpr SpritePaint SpritePaints[] = {
    {"Void", SpriteCode::None},       {"Diamond", SpriteCode::Diamond}, {"Mushroom", SpriteCode::Mushroom},
    {"KeyRed", SpriteCode::KeyRed},   {"KeyBlue", SpriteCode::KeyBlue}, {"KeyGreen", SpriteCode::KeyGreen},
    {"KeyYellow", SpriteCode::KeyYellow}, {"GoalFlag", SpriteCode::GoalFlag},
};

// The sprite list's index showing a sprite code; codes it has no row for show as "Void".
std::int32_t SpriteIndexOf(SpriteCode code)
{
    // Object kinds get their indexes in PickCell, which overrides this result.
    switch (code) {
    case SpriteCode::Diamond: return 2;
    case SpriteCode::Mushroom: return 3;
    case SpriteCode::KeyRed: return 4;
    case SpriteCode::KeyBlue: return 5;
    case SpriteCode::KeyGreen: return 6;
    case SpriteCode::KeyYellow: return 7;
    case SpriteCode::GoalFlag: return 9;
    default: return 1;
    }
}

// The ground list's index showing a ground code; the crumbling stages and unknown codes show as
// "Void".
std::int32_t GroundIndexOf(GroundCode code)
{
    // Row 0 is skipped, so only rows 1 and up can match, and the first row with the code wins.
    for (std::size_t i = 1; i < GroundList.size(); ++i)
        if (GroundList[i].Code == code)
            return static_cast<std::int32_t>(i);
    return 1;
}

}  // namespace

std::int32_t StrToInt(const std::string& text)
{
    auto fail = [&] { return EGameError("'" + text + "' is not a valid integer value"); };
    std::size_t i = 0;
    // Only spaces are skipped, and only at the front; a trailing blank fails like any other
    // non-digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // An empty text, blanks only or a lone sign has no digits, so it fails.
    if (i == text.size())
        throw fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            throw fail();
        value = value * 10 + (text[i] - '0');
        // The cap of INT32_MAX + 1 keeps the 64-bit value in range on long texts and still lets
        // "-2147483648" through. "2147483648" passes here but fails the check after the sign.
        if (value > std::int64_t{INT32_MAX} + 1)
            throw fail();
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        throw fail();
    return static_cast<std::int32_t>(value);
}

std::filesystem::path LevelPath(const std::string& name)
{
    // E.g. name "7" gives "level7.lvl". The text is used as typed, so " 7" names a different file.
    return platform::LevelFileToRead("level" + name + ".lvl");
}

std::filesystem::path LevelSavePath(const std::string& name)
{
    return platform::LevelFileToWrite("level" + name + ".lvl");
}

void InitLevelUnit()
{
    levelEditorStorage = std::make_unique<CLevelEditor>();
    LevelEditor = levelEditorStorage.get();
    // A level file that is not there yet is a new level in the editor.
    CLevel::OnMissingFile = [](CLevel&) {
        // Only a silent game with an editor turns a missing file into a new level: the editor's
        // level is cleared and true is returned. In every other case it returns false.
        if (!Game || !Game->Silent || !LevelEditor)
            return false;
        LevelEditor->ClearLevel();
        return true;
    };
}

void CLevelEditor::RebuildBoard() const
{
    // With no game or board there is nothing to rebuild, but the level is still changed.
    if (Game && Game->Board)
        Level.ApplyToBoard(*Game->Board);
}

void CLevelEditor::PaintCell(std::int32_t px, std::int32_t py, const std::string& ground, const std::string& sprite,
                             const std::string& arg1, const std::string& arg2, const std::string&)
{
    std::int32_t x = 0, y = 0;
    CellAt(px, py, x, y);
    const bool onLevel = OnLevel(x, y);
    // The 16-bit coordinates are used only when the cell is on the level, where 0..63 fits.
    const auto cx = static_cast<std::int16_t>(x), cy = static_cast<std::int16_t>(y);

    if (sprite == "Magnet" || sprite == "Repeller") {
        // The arguments are parsed before the level check, so a bad text throws even for a cell
        // off the level, and before anything changes.
        const auto range = static_cast<std::int16_t>(StrToInt(arg1));
        const auto power = static_cast<std::int16_t>(StrToInt(arg2));
        if (onLevel && sprite == "Magnet")
            SetMagnet(cx, cy, range, power);
        else if (onLevel)
            SetRepeller(cx, cy, range, power);
    } else if (sprite == "Battery") {
        const auto energy = static_cast<std::int16_t>(StrToInt(arg1));
        if (onLevel)
            SetBattery(cx, cy, energy);
    } else if (sprite == "BallStart") {
        if (onLevel)
            SetBallStart(cx, cy);
    } else if (onLevel) {
        // Plain sprites go to the sprite layer through SetSprite. The object kinds above leave the
        // sprite layer as it is.
        for (const SpritePaint& row : SpritePaints)
            if (sprite == row.name)
                SetSprite(x, y, row.code);
    }

    if (onLevel) {
        // Rows with no code are skipped; a matching name sets that ground. Ground is set after the
        // sprite, whatever the kind.
        for (const GroundListItem& row : GroundList)
            if (row.Code && ground == row.Name)
                SetGround(x, y, *row.Code);
    }
    // Rebuilds even when the cell was off the level.
    RebuildBoard();
}

void CLevelEditor::PickCell(std::int32_t px, std::int32_t py, std::int32_t& groundIndex, std::int32_t& spriteIndex,
                            std::string& arg1, std::string& arg2, std::string& arg3) const
{
    std::int32_t x = 0, y = 0;
    CellAt(px, py, x, y);
    // Off the level, the caller gets the fallback entries and empty texts.
    groundIndex = 1;
    spriteIndex = 1;
    arg1.clear();
    arg2.clear();
    arg3.clear();
    if (!OnLevel(x, y))
        return;

    // The sprite layer gives the index first, and an object on the cell overrides it. E.g. a
    // magnet with range 200 and power 40 gives index 10 and the texts "200" and "40".
    spriteIndex = SpriteIndexOf(GetSprite(x, y));
    LevelObject o;
    GetObjectAt(x, y, o);
    switch (o.Kind) {
    case ObjectKind::BallStart:
        spriteIndex = 8;
        break;
    case ObjectKind::Magnet:
    case ObjectKind::Repeller:
        spriteIndex = o.Kind == ObjectKind::Magnet ? 10 : 11;
        arg1 = std::to_string(o.Arg1);
        arg2 = std::to_string(o.Arg2);
        break;
    case ObjectKind::Battery:
        spriteIndex = 12;
        arg1 = std::to_string(o.Arg1);
        break;
    default:
        break;
    }
    groundIndex = GroundIndexOf(GetGround(x, y));
}

void CLevelEditor::SetGround(std::int32_t x, std::int32_t y, GroundCode code)
{
    if (OnLevel(x, y))
        Level.Ground[CellIndex(x, y)] = StoredFromGround(code);
}

GroundCode CLevelEditor::GetGround(std::int32_t x, std::int32_t y) const
{
    return OnLevel(x, y) ? GroundFromStored(Level.Ground[CellIndex(x, y)]) : GroundCode::Void;
}

void CLevelEditor::SetSprite(std::int32_t x, std::int32_t y, SpriteCode code)
{
    if (!OnLevel(x, y))
        return;
    // Setting any sprite frees the object record on the cell, so painting a plain sprite removes a
    // magnet, battery or ball start there.
    if (const std::int32_t s = FindObjectAt(x, y); s != -1) {
        // The record is freed but keeps its reserved byte.
        LevelObject& o = Record(s);
        o.Kind = ObjectKind::Free;
        o.X = o.Y = o.Arg1 = o.Arg2 = 0;
    }
    Level.Sprites[CellIndex(x, y)] = code;
}

SpriteCode CLevelEditor::GetSprite(std::int32_t x, std::int32_t y) const
{
    return OnLevel(x, y) ? Level.Sprites[CellIndex(x, y)] : SpriteCode::None;
}

void CLevelEditor::GetObjectAt(std::int32_t x, std::int32_t y, LevelObject& object) const
{
    const std::int32_t s = FindObjectAt(x, y);
    // A cell with no record gives a default LevelObject.
    object = s == -1 ? LevelObject{} : Record(s);
}

std::int32_t CLevelEditor::FindObjectByKind(ObjectKind kind) const
{
    // Searches from the lowest record number, so free records are filled from the front.
    for (std::int32_t s = 1; s < MaxObjects; ++s)
        if (Record(s).Kind == kind)
            return s;
    return -1;
}

std::int32_t CLevelEditor::FindObjectAt(std::int32_t x, std::int32_t y) const
{
    // Any kind but the energy drop, whose X is its value: a free record at (0, 0) counts too.
    for (std::int32_t s = 1; s < MaxObjects; ++s) {
        const LevelObject& o = Record(s);
        if (o.Kind != ObjectKind::EnergyDrop && o.X == x && o.Y == y)
            return s;
    }
    return -1;
}

std::int32_t CLevelEditor::RecordForCell(std::int16_t x, std::int16_t y) const
{
    // Reusing the cell's record keeps one object per cell when one object kind replaces another.
    const std::int32_t s = FindObjectAt(x, y);
    return s != -1 ? s : FindObjectByKind(ObjectKind::Free);
}

void CLevelEditor::SetBallStart(std::int16_t x, std::int16_t y)
{
    if (!OnLevel(x, y))
        return;
    // A ball start moves: its existing record is rewritten at the new cell, so painting one never
    // adds a second.
    std::int32_t s = FindObjectByKind(ObjectKind::BallStart);
    if (s == -1)
        s = FindObjectByKind(ObjectKind::Free);
    // A full level has no room for a new record; it stays as it was.
    if (s == -1)
        return;
    LevelObject& o = Record(s);
    o.Kind = ObjectKind::BallStart;
    o.X = x;
    o.Y = y;
}

void CLevelEditor::GetBallStart(std::int32_t& x, std::int32_t& y) const
{
    const std::int32_t s = FindObjectByKind(ObjectKind::BallStart);
    // Both axes get -100 when there is none; oCmdLoadClick tests x < 0.
    x = s == -1 ? -100 : Record(s).X;
    y = s == -1 ? -100 : Record(s).Y;
}

void CLevelEditor::SetMagnet(std::int16_t x, std::int16_t y, std::int16_t range, std::int16_t power)
{
    if (!OnLevel(x, y))
        return;
    if (const std::int32_t s = RecordForCell(x, y); s != -1)
        Record(s) = {ObjectKind::Magnet, Record(s).Reserved, x, y, range, power};
}

void CLevelEditor::SetRepeller(std::int16_t x, std::int16_t y, std::int16_t range, std::int16_t power)
{
    if (!OnLevel(x, y))
        return;
    if (const std::int32_t s = RecordForCell(x, y); s != -1)
        Record(s) = {ObjectKind::Repeller, Record(s).Reserved, x, y, range, power};
}

void CLevelEditor::SetBattery(std::int16_t x, std::int16_t y, std::int16_t energy)
{
    if (!OnLevel(x, y))
        return;
    if (const std::int32_t s = RecordForCell(x, y); s != -1) {
        // A battery has no second argument: whatever the record held there stays.
        LevelObject& o = Record(s);
        o.Kind = ObjectKind::Battery;
        o.X = x;
        o.Y = y;
        o.Arg1 = energy;
    }
}

std::int32_t CLevelEditor::GetEnergyDrop() const
{
    const std::int32_t s = FindObjectByKind(ObjectKind::EnergyDrop);
    // The value is kept in the record's X field.
    return s == -1 ? DefaultEnergyDrop : Record(s).X;
}

void CLevelEditor::SetEnergyDrop(std::int32_t value)
{
    // The limits come before the narrowing, so no large value wraps, and a drop is never a gain.
    const auto stored = static_cast<std::int16_t>(std::clamp(value, 0, EnergyDropCap));
    // E.g. 30000 stores 25000 and -5 stores 0. With no energy-drop record and no free one, the
    // call does nothing.
    std::int32_t s = FindObjectByKind(ObjectKind::EnergyDrop);
    if (s == -1) {
        s = FindObjectByKind(ObjectKind::Free);
        if (s == -1)
            return;
        // Only Kind is set on the claimed record; its X is written below.
        Record(s).Kind = ObjectKind::EnergyDrop;
    }
    Record(s).X = stored;
}

void CLevelEditor::ClearLevel()
{
    // Resets first, so the energy-drop record is created in the fresh table with the default
    // value.
    Level.Reset();
    SetEnergyDrop(DefaultEnergyDrop);
    RebuildBoard();
}

void CLevelEditor::FillGround(bool solid)
{
    // Only the ground changes; sprites and object records stay.
    Level.Ground.fill(StoredFromGround(solid ? GroundCode::WallAll : GroundCode::Empty));
    RebuildBoard();
}

void CLevelEditor::AddHelpBorder()
{
    const std::uint8_t empty = StoredFromGround(GroundCode::Empty);
    constexpr int Last = LevelSize - 1;
    for (int r = 0; r < LevelSize; ++r) {
        for (int c = 0; c < LevelSize; ++c) {
            // With 64 cells a side, Last is 63. The top row and left column open at even positions
            // 0, 2, .., 62, and the bottom row and right column at odd positions 1, 3, .., 63.
            // Corners (0, 0) and (63, 63) open; (63, 0) and (0, 63) don't.
            const bool even = (r == 0 && c % 2 == 0) || (c == 0 && r % 2 == 0);
            const bool odd = (r == Last && c % 2 == 1) || (c == Last && r % 2 == 1);
            if (even || odd)
                Level.Ground[CellIndex(c, r)] = empty;
        }
    }
    RebuildBoard();
}

std::int32_t CLevelEditor::FirstFreeLevelNumber() const
{
    std::int32_t n = 1;
    // Probes the read path, so a number the shipped levels already use counts as taken. E.g. with
    // levels 1, 2 and 4 present, the result is 3.
    while (platform::FileExists(LevelPath(std::to_string(n))))
        ++n;
    return n;
}

void CLevelEditor::LoadLevel(const std::filesystem::path& path)
{
    // Only nothing at all under the name makes a new level. A folder or a pipe there would
    // otherwise open as an empty level without a word, and the next save would fail on it;
    // its type is looked at before anything opens it, so a pipe cannot hold the editor up.
    std::error_code ec;
    // With an error code, a failed check other than not found (e.g. permission denied on a folder
    // in the path) reports type none, which also raises.
    const auto type = std::filesystem::status(path, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular)
        throw EGameError(FormatMessage(platform::CannotOpenFileText, path.string()));
    // A missing file goes on to LoadFromFile, where the CLevel::OnMissingFile hook set by
    // InitLevelUnit can turn it into a cleared level.
    Level.LoadFromFile(path);
    RebuildBoard();
}

// Writes the level as it stands. LevelModified is left to the panel, which clears it after this
// call.
void CLevelEditor::SaveLevel(const std::filesystem::path& path) const { Level.SaveToFile(path); }
