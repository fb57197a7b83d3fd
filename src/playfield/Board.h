#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Ticker.h"
#include "playfield/Level.h"

namespace platform {
class Picture;
class Surface;
}

class CBall;
class CDegrade;
struct CKeptTiles;
class CMenuHandler;

constexpr std::int32_t BoardSize = LevelSize * 32;  // pixels per side of the board
constexpr std::int32_t BackgroundWidth = 900;
constexpr std::int32_t BackgroundHeight = 700;

// The play field of the current level: the tile grid, the camera over the 2048 x 2048 board,
// the star background, and the owner of the ball, the sprites and the open in-game menu. The
// view is the part of the board shown at the screen's top-left: 600 by 500 in play, 593 by 573
// in the editor.
class CBoard : public CChildrenTicker {
public:
    CBoard();
    ~CBoard() override;

    // Set-up and level.
    void Init();
    void ResetForLevel();
    // False when there is no such file in the levels folder (outside the editor state).
    bool LoadLevel(const std::string& name);
    void Clear();
    void SetEnergyDropRate(float rate);

    // Factories: each places its sprite's centre in the cell and appends it to the children.
    void AddDiamond(std::int16_t col, std::int16_t row);
    void AddMushroom(std::int16_t col, std::int16_t row);
    void AddKey(std::int16_t col, std::int16_t row, std::uint8_t colour);
    void AddGoalFlag(std::int16_t col, std::int16_t row);
    void AddMagnet(std::int16_t col, std::int16_t row, float range, float power);
    void AddRepeller(std::int16_t col, std::int16_t row, float range, float power);
    void AddBattery(std::int16_t col, std::int16_t row, std::int32_t energy);

    // Per frame.
    void Tick() override;
    void Draw() override;
    void DrawBall();
    void DrawExplosion(std::int16_t frame);
    // The ground of a cell of the grid.
    GroundCode GroundAt(std::int16_t col, std::int16_t row) const;
    void PrepareBackground();
    void DrawBackground();
    void DrawTiles();
    // The editor's DrawTiles: the same pixels, copied from the tiles drawn at an earlier frame
    // while the view, the ground and the tile picture are unchanged.
    void DrawKeptTiles();
    // The editor frame's clear: black wherever the tiles drawn next do not cover the back surface
    // whole, so the frame comes out as after a full clear. Outside the editor it clears it all.
    void ClearAroundTiles();

    // Keyboard, in-game menus and restart (BoardMenus.cpp).
    void HandleInput();
    void ShowEscMenu();
    void ShowGameOverMenu();
    void ShowBetweenLevelMenu();
    void CloseMenu();
    void CloseMenuAndRestart();
    void CloseMenuAndQuit();
    void RequestRestart();

    // Crumbling tiles (Degrade.cpp).
    void StartCrumble(std::int32_t col, std::int32_t row);

    // Collision check and doors (Collision.cpp).
    void CheckCollisions(bool notFirst);
    bool TryOpenDoor(std::int16_t col, std::int16_t row);
    void CollideCentre(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                       bool notFirst);
    void CollideNorth(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                      bool notFirst);
    void CollideSouth(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                      bool notFirst);
    void CollideEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                     bool notFirst);
    void CollideNorthEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst);
    void CollideSouthEast(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst);
    void CollideWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                     bool notFirst);
    void CollideNorthWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst);
    void CollideSouthWest(GroundCode code, std::int32_t ox, std::int32_t oy, std::int32_t col, std::int32_t row,
                          bool notFirst);

    std::int32_t BackWidth = 0;
    std::int32_t BackHeight = 0;
    std::int16_t TilesAcross = 0;
    std::int16_t TilesDown = 0;
    float EnergyDropRate = 1.0f;
    CMenuHandler* Menu = nullptr;  // the open in-game menu, also a child
    bool RestartRequested = false;
    std::unique_ptr<platform::Surface> Background;  // 900 x 700, tiled with the stars once
    std::int32_t BoardWidth = 0;
    std::int32_t BoardHeight = 0;
    // The camera: -1000 until the first play frame is drawn, so that no sprite is in view before.
    std::int32_t ViewLeft = -1000;
    std::int32_t ViewTop = -1000;
    std::int32_t ViewRight = -1000;
    std::int32_t ViewBottom = -1000;
    bool LevelLoaded = false;
    bool Paused = false;
    CBall* Ball = nullptr;  // a child; made by Init
    std::int32_t ViewWidth = 600;
    std::int32_t ViewHeight = 500;
    std::array<GroundCode, LevelCells> Ground{};       // index row * 64 + col
    std::array<std::uint8_t, LevelCells> TileState{};  // 0 untouched, 1 armed, 2 crumbling started

    // The crumbles this board started; they end with it.
    std::vector<CDegrade*> Crumbles;

private:
    // The kept tiles, drawn again first if what they come from has changed.
    const CKeptTiles& RefreshKeptTiles(const platform::Picture* tiles, const platform::Surface& back);
    std::unique_ptr<CKeptTiles> KeptTiles;  // made at the first editor frame

protected:
    void OnKill() override;
};
