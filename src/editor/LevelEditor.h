#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "playfield/Level.h"

// The level being edited and every edit on it. Edits that change what the board shows rebuild
// the game's current board from the level.
//
// Cells are (column, row). The record searches see records 1 .. 499 only: the last record of a
// level is never found nor written by them; only ClearLevel resets it. Cells outside the level
// are ignored by every operation: nothing outside the 64 x 64 layers is read or written and no
// record receives such a cell.
class CLevelEditor {
public:
    CLevelEditor() = default;

    // The texts are the panel's current ground and sprite names and argument texts; arg3 is
    // not used. A needed argument that is not an integer raises before anything changes.
    void PaintCell(std::int32_t x, std::int32_t y, const std::string& ground, const std::string& sprite,
                   const std::string& arg1, const std::string& arg2, const std::string& arg3);
    void PickCell(std::int32_t x, std::int32_t y, std::int32_t& groundIndex, std::int32_t& spriteIndex,
                  std::string& arg1, std::string& arg2, std::string& arg3) const;

    void SetGround(std::int32_t x, std::int32_t y, GroundCode code);
    GroundCode GetGround(std::int32_t x, std::int32_t y) const;
    void SetSprite(std::int32_t x, std::int32_t y, SpriteCode code);
    SpriteCode GetSprite(std::int32_t x, std::int32_t y) const;
    void GetObjectAt(std::int32_t x, std::int32_t y, LevelObject& object) const;
    // Record numbers count from 1; -1 when none.
    std::int32_t FindObjectByKind(ObjectKind kind) const;
    std::int32_t FindObjectAt(std::int32_t x, std::int32_t y) const;

    void SetBallStart(std::int16_t x, std::int16_t y);
    void GetBallStart(std::int32_t& x, std::int32_t& y) const;
    void SetMagnet(std::int16_t x, std::int16_t y, std::int16_t range, std::int16_t power);
    void SetRepeller(std::int16_t x, std::int16_t y, std::int16_t range, std::int16_t power);
    void SetBattery(std::int16_t x, std::int16_t y, std::int16_t energy);
    std::int32_t GetEnergyDrop() const;
    void SetEnergyDrop(std::int32_t value);

    void ClearLevel();
    void FillGround(bool solid);
    void AddHelpBorder();
    std::int32_t FirstFreeLevelNumber() const;
    // A missing file is a new level; anything there that is not a regular file raises "Cannot
    // open file %s" and leaves the level as it was.
    void LoadLevel(const std::filesystem::path& path);
    void SaveLevel(const std::filesystem::path& path) const;

    CLevel Level;

private:
    LevelObject& Record(std::int32_t number) { return Level.Objects[number - 1]; }
    const LevelObject& Record(std::int32_t number) const { return Level.Objects[number - 1]; }
    // The record on the cell, else the first free one; -1 when the level has no room.
    std::int32_t RecordForCell(std::int16_t x, std::int16_t y) const;
    void RebuildBoard() const;
};

extern CLevelEditor* LevelEditor;

// Makes the one LevelEditor (a fresh one on every call) and lets the editor state answer the
// level reader's missing files.
void InitLevelUnit();

// A decimal integer of 32 bits, with optional leading blanks and sign; anything else raises
// "'%s' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

// The file of level box text `name`, "level<name>.lvl" in the levels: the one to load (the
// user's, else the shipped one) and the one to save (the user's).
std::filesystem::path LevelPath(const std::string& name);
std::filesystem::path LevelSavePath(const std::string& name);
