#include "playfield/Board.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/Game.h"
#include "core/Screen.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "playfield/Ball.h"
#include "playfield/BoardHost.h"
#include "playfield/Degrade.h"
#include "playfield/Magnet.h"
#include "playfield/Sprite.h"
#include "playfield/Float32.h"


namespace {

// The camera along one axis: the ball's corner held at the middle of the view, stopping at the
// board's edges. The comparisons are made with the real position, the shift with its rounding.
std::int32_t CameraAxis(double pos, std::int32_t view, std::int32_t board)
{
    const std::int32_t half = view / 2;
    if (pos < half)
        return 0;
    if (pos <= board - half)
        return static_cast<std::int32_t>(std::nearbyint(pos)) - half;
    return board - view;
}

// Where the ball's picture lands on the screen along one axis, by the same zones as the camera.
std::int32_t ScreenAxis(double pos, std::int32_t view, std::int32_t board)
{
    const std::int32_t half = view / 2;
    const auto rounded = static_cast<std::int32_t>(std::nearbyint(pos));
    if (pos < half)
        return rounded;
    if (pos <= board - half)
        return half;
    return rounded + half - (board - half);
}

// Copies the w x h rectangle of src at (sx, sy) to dst at (0, 0), opaque, cut at both surfaces.
void CopyOpaque(const platform::Surface& src, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                platform::Surface& dst)
{
    w = std::min({w, src.Width() - sx, dst.Width()});
    h = std::min({h, src.Height() - sy, dst.Height()});
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0)
        return;
    for (std::int32_t y = 0; y < h; ++y)
        std::memcpy(dst.Row(y), src.Row(sy + y) + sx, static_cast<std::size_t>(w) * sizeof(platform::Pixel));
}

}  // namespace

CBoard::CBoard() : Background(std::make_unique<platform::Surface>(BackgroundWidth, BackgroundHeight))
{
    Background->Fill(0);
    SetEnergyDropRate(1.0f);
    PrepareBackground();
    DrawLayer = DrawLayerBoard;
}

CBoard::~CBoard() = default;

void CBoard::OnKill()
{
    // An unfinished crumble must not write into a board that is gone.
    while (!Crumbles.empty())
        Crumbles.back()->Kill();
    Menu = nullptr;
    Ball = nullptr;
    CChildrenTicker::OnKill();
}

void CBoard::PrepareBackground()
{
    // Without the screen service there is nothing to tile with; the background stays black.
    if (!GameScreen)
        return;
    platform::Picture* stars = GameScreen->FindPicture("back_stars");
    const std::int32_t w = stars->Width();
    const std::int32_t h = stars->Height();
    for (std::int32_t y = 0; y < 1000 && h > 0; y += h)
        for (std::int32_t x = 0; x < 1000 && w > 0; x += w)
            stars->Draw(*Background, x, y, 0);
    BackWidth = w;
    BackHeight = h;
}

void CBoard::Clear()
{
    Ground.fill(GroundCode::Void);
    TileState.fill(0);
    std::size_t i = 0;
    while (i < Children.size()) {
        if (Children[i] == Ball) {
            ++i;
            continue;
        }
        CTicker* child = Children[i];
        child->Kill();
        // A child that was already dead is not unlinked by its Kill.
        if (i < Children.size() && Children[i] == child)
            Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Menu = nullptr;
}

void CBoard::SetEnergyDropRate(float rate) { EnergyDropRate = rate; }

GroundCode CBoard::GroundAt(std::int16_t col, std::int16_t row) const { return Ground[CellIndex(col, row)]; }

void CBoard::DrawTiles()
{
    if (!GameScreen)
        return;
    const bool play = Game && Game->State == gsPlay;
    const std::int32_t c0 = ViewLeft / 32;
    const std::int32_t r0 = ViewTop / 32;
    const std::int32_t mx = ViewLeft % 32;
    const std::int32_t my = ViewTop % 32;
    const std::int32_t cEnd = c0 + TilesAcross + (mx > 7 ? 1 : 0);
    const std::int32_t rEnd = r0 + TilesDown + (my > 11 ? 1 : 0);
    const std::int32_t wLast = play ? (ViewWidth - (32 - mx)) % 32 : 32;
    const std::int32_t hLast = play ? (ViewHeight - (32 - my)) % 32 : 32;
    for (std::int32_t row = r0; row <= rEnd; ++row) {
        if (row < 0 || row >= LevelSize)
            continue;
        const std::int32_t h = row == rEnd ? hLast : 32;
        for (std::int32_t col = c0; col <= cEnd; ++col) {
            if (col < 0 || col >= LevelSize)
                continue;
            const GroundCode code = Ground[CellIndex(col, row)];
            if (code == GroundCode::Void)
                continue;
            const std::int32_t w = col == cEnd ? wLast : 32;
            if (w <= 0 || h <= 0)
                continue;
            GameScreen->DrawTilePart(static_cast<std::int32_t>(code) - 1, col * 32 - ViewLeft, row * 32 - ViewTop,
                                     w, h);
        }
    }
}

void CBoard::Init()
{
    if (!Ball) {
        Ball = NewTicker<CBall>();
        AddChild(Ball);
    }
    BoardWidth = BoardSize;
    BoardHeight = BoardSize;
    TilesAcross = static_cast<std::int16_t>(ViewWidth / 32);
    TilesDown = static_cast<std::int16_t>(ViewHeight / 32);
    if (GameScreen)
        GameScreen->SelectTilePicture("blockset1");
    TileState.fill(0);
}

void CBoard::ResetForLevel()
{
    if (Ball)
        Ball->Reset();
    LevelLoaded = false;
}

bool CBoard::LoadLevel(const std::string& name)
{
    // The level lives only for this load, whatever its outcome.
    auto level = std::make_unique<CLevel>();
    const bool ok = level->LoadFromFile(std::filesystem::path(LevelsDir) / name);
    if (ok)
        level->ApplyToBoard(*this);
    return ok;
}

namespace {

template <class T>
T* Place(CBoard& board, std::int16_t col, std::int16_t row, double dx, double dy)
{
    T* sprite = NewTicker<T>();
    sprite->SetPos(col * 32 + dx, row * 32 + dy);
    board.AddChild(sprite);
    return sprite;
}

}  // namespace

void CBoard::AddDiamond(std::int16_t col, std::int16_t row) { Place<CSpriteDiamond>(*this, col, row, 16, 16); }

void CBoard::AddMushroom(std::int16_t col, std::int16_t row) { Place<CSpriteMushroom>(*this, col, row, 14, 16); }

void CBoard::AddKey(std::int16_t col, std::int16_t row, std::uint8_t colour)
{
    Place<CSpriteKey>(*this, col, row, 15, 18)->Colour = colour;
}

void CBoard::AddGoalFlag(std::int16_t col, std::int16_t row) { Place<CSpriteGoalFlag>(*this, col, row, 19, 16); }

void CBoard::AddMagnet(std::int16_t col, std::int16_t row, float range, float power)
{
    auto* magnet = Place<CSpriteRoundMagnet>(*this, col, row, 15, 15);
    magnet->Range = range;
    magnet->Power = power;
}

void CBoard::AddRepeller(std::int16_t col, std::int16_t row, float range, float power)
{
    auto* repeller = Place<CSpriteRoundRepeller>(*this, col, row, 15, 15);
    repeller->Range = range;
    repeller->Power = power;
}

void CBoard::AddBattery(std::int16_t col, std::int16_t row, std::int32_t energy)
{
    Place<CSpriteBattery>(*this, col, row, 16, 16)->Energy = energy;
}

void CBoard::Tick()
{
    CChildrenTicker::Tick();
    if (!Alive)
        return;
    if (RestartRequested) {
        // This board is being replaced; nothing more of it runs.
        RestartRequested = false;
        CloseMenuAndRestart();
        return;
    }
    if (Game && Game->State == gsPlay && !Paused && Ball && GameScreen)
        Ball->DrainOverTime(Float32(GameScreen->FrameFactor * EnergyDropRate));
    RequestDraw();
}

void CBoard::Draw()
{
    CChildrenTicker::Draw();
    if (!Game)
        return;
    if (Game->State == gsPlay) {
        DrawBackground();
        // A falling ball goes under the tiles, so the tiles around the hole cover it.
        if (Ball && Ball->Falling && !Ball->RespawnPending)
            DrawBall();
        DrawTiles();
    } else if (Game->State == gsEditor && LevelLoaded) {
        DrawTiles();
    }
}

void CBoard::DrawBackground()
{
    if (Ball) {
        ViewLeft = CameraAxis(Ball->X, ViewWidth, BoardWidth);
        ViewTop = CameraAxis(Ball->Y, ViewHeight, BoardHeight);
        ViewRight = ViewLeft + ViewWidth;
        ViewBottom = ViewTop + ViewHeight;
    }
    platform::Surface* back = GameScreen ? GameScreen->BackSurface() : nullptr;
    if (!back || BackWidth <= 0 || BackHeight <= 0)
        return;
    // The stars move at half the speed of the tiles.
    const std::int32_t sx = (ViewLeft / 2) % BackWidth;
    const std::int32_t sy = (ViewTop / 2) % BackHeight;
    CopyOpaque(*Background, sx, sy, ViewWidth, ViewHeight, *back);
}

void CBoard::DrawBall()
{
    if (!Ball || !Game)
        return;
    // The editor shows the ball on its level's start cell; a level without one gives a cell far
    // outside the view.
    if (Game->State == gsEditor) {
        std::int32_t col = 0, row = 0;
        if (!BoardHost || !BoardHost->EditorBallStart(col, row))
            return;
        Ball->DrawAt(col * 32 - ViewLeft + 4, row * 32 - ViewTop + 5);
        return;
    }
    Ball->DrawAt(ScreenAxis(Ball->X, ViewWidth, BoardWidth), ScreenAxis(Ball->Y, ViewHeight, BoardHeight));
}

void CBoard::DrawExplosion(std::int16_t frame)
{
    if (!Ball || !GameScreen)
        return;
    const std::int32_t sx = ScreenAxis(Ball->X, ViewWidth, BoardWidth);
    const std::int32_t sy = ScreenAxis(Ball->Y, ViewHeight, BoardHeight);
    GameScreen->DrawExplosion(frame, sx - 5, sy - 5);
}
