#include "playfield/Board.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/Game.h"
#include "core/Screen.h"
#include "platform/DataFolders.h"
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

// The cells that DrawTiles visits and the size it draws them at.
struct TileRange {
    std::int32_t c0, r0, cEnd, rEnd, wLast, hLast;

    explicit TileRange(const CBoard& board)
    {
        const bool play = Game && Game->State == gsPlay;
        c0 = board.ViewLeft / 32;
        r0 = board.ViewTop / 32;
        const std::int32_t mx = board.ViewLeft % 32;
        const std::int32_t my = board.ViewTop % 32;
        cEnd = c0 + board.TilesAcross + (mx > 7 ? 1 : 0);
        rEnd = r0 + board.TilesDown + (my > 11 ? 1 : 0);
        wLast = play ? (board.ViewWidth - (32 - mx)) % 32 : 32;
        hLast = play ? (board.ViewHeight - (32 - my)) % 32 : 32;
    }
    std::int32_t Width(std::int32_t col) const { return col == cEnd ? wLast : 32; }
    std::int32_t Height(std::int32_t row) const { return row == rEnd ? hLast : 32; }
};

// Does DrawTiles cover the part [x0, x1) x [y0, y1) of the screen that cell (col, row) takes,
// every pixel of it with an opaque tile?
bool TileCovers(const CBoard& board, const TileRange& range, const platform::Picture* tiles, std::int32_t col,
                std::int32_t row, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    if (!tiles || tiles->Transparent() || col < range.c0 || col > range.cEnd || row < range.r0 ||
        row > range.rEnd || col < 0 || col >= LevelSize || row < 0 || row >= LevelSize)
        return false;
    const GroundCode code = board.Ground[CellIndex(col, row)];
    const std::int32_t pattern = static_cast<std::int32_t>(code) - 1;
    if (code == GroundCode::Void || pattern >= tiles->PatternCount())
        return false;
    const std::int32_t x = col * 32 - board.ViewLeft, y = row * 32 - board.ViewTop;
    const std::int32_t w = std::min(range.Width(col), tiles->PatternWidth());
    const std::int32_t h = std::min(range.Height(row), tiles->PatternHeight());
    return x <= x0 && y <= y0 && x + w >= x1 && y + h >= y1;
}

// Calls run(x0, x1, y0, y1, covered) for [0, w) x [0, h) of the screen cut into runs along each
// row of cells, each run wholly covered by the tiles drawn next or wholly not.
template <class Run>
void ForEachRun(const CBoard& board, std::int32_t w, std::int32_t h, Run run)
{
    const TileRange range(board);
    const platform::Picture* tiles = GameScreen ? GameScreen->TilePicture : nullptr;
    // Cell edges on the screen fall at col * 32 - ViewLeft, which may be negative.
    auto floorDiv = [](std::int32_t a) { return a >= 0 ? a / 32 : -((31 - a) / 32); };
    const std::int32_t firstCol = floorDiv(board.ViewLeft), firstRow = floorDiv(board.ViewTop);
    for (std::int32_t row = firstRow;; ++row) {
        const std::int32_t y0 = std::max(0, row * 32 - board.ViewTop);
        const std::int32_t y1 = std::min(h, row * 32 + 32 - board.ViewTop);
        if (y0 >= h)
            break;
        if (y1 <= y0)
            continue;
        std::int32_t runStart = 0;
        bool runCovered = false;
        for (std::int32_t col = firstCol;; ++col) {
            const std::int32_t x0 = std::max(0, col * 32 - board.ViewLeft);
            const std::int32_t x1 = std::min(w, col * 32 + 32 - board.ViewLeft);
            if (x0 >= w)
                break;
            if (x1 <= x0)
                continue;
            const bool covered = TileCovers(board, range, tiles, col, row, x0, y0, x1, y1);
            if (covered != runCovered && x0 > runStart) {
                run(runStart, x0, y0, y1, runCovered);
                runStart = x0;
            }
            runCovered = covered;
        }
        if (w > runStart)
            run(runStart, w, y0, y1, runCovered);
    }
}

// Calls fill(x0, x1, y0, y1) for the parts of [0, w) x [0, h) of the screen that the tiles drawn
// next do not cover whole.
template <class Fill>
void ForEachUncoveredRun(const CBoard& board, std::int32_t w, std::int32_t h, Fill fill)
{
    ForEachRun(board, w, h, [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, bool covered) {
        if (!covered)
            fill(x0, x1, y0, y1);
    });
}

// Calls draw(pattern, x, y, w, h) for every tile part that DrawTiles draws.
template <class Draw>
void ForEachTile(const CBoard& board, Draw draw)
{
    const TileRange range(board);
    for (std::int32_t row = range.r0; row <= range.rEnd; ++row) {
        if (row < 0 || row >= LevelSize)
            continue;
        const std::int32_t h = range.Height(row);
        for (std::int32_t col = range.c0; col <= range.cEnd; ++col) {
            if (col < 0 || col >= LevelSize)
                continue;
            const GroundCode code = board.Ground[CellIndex(col, row)];
            if (code == GroundCode::Void)
                continue;
            const std::int32_t w = range.Width(col);
            if (w <= 0 || h <= 0)
                continue;
            draw(static_cast<std::int32_t>(code) - 1, col * 32 - board.ViewLeft, row * 32 - board.ViewTop, w, h);
        }
    }
}

// Copies the w x h rectangle of src at (sx, sy) to dst at (0, 0), opaque, cut at both surfaces,
// leaving out the cells that the tiles drawn next cover whole: the same pixels reach the screen.
// The rows of src repeat every repeatRows rows, so the copy reads the first ones only, which stay
// in the cache.
void CopyStarsUnderTiles(const CBoard& board, const platform::Surface& src, std::int32_t sx, std::int32_t sy,
                         std::int32_t w, std::int32_t h, std::int32_t repeatRows, platform::Surface& dst)
{
    w = std::min({w, src.Width() - sx, dst.Width()});
    h = std::min({h, src.Height() - sy, dst.Height()});
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || repeatRows <= 0)
        return;
    ForEachUncoveredRun(board, w, h, [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        for (std::int32_t y = y0; y < y1; ++y)
            std::memcpy(dst.Row(y) + x0, src.Row((sy + y) % repeatRows) + sx + x0,
                        static_cast<std::size_t>(x1 - x0) * sizeof(platform::Pixel));
    });
}

}  // namespace

// What the editor's tiles were last drawn from, the pixels they came to, and the runs of the
// screen they cover whole or not. The editor shows one view for many frames; while it holds, a
// frame copies the kept pixels instead of drawing hundreds of tiles, and neither the clear nor the
// copy walks the cells again.
struct CKeptTiles {
    struct Run {
        std::int32_t x0, x1, y0, y1;
        bool covered;
    };
    // What the tiles are drawn from besides the ground.
    struct Source {
        const platform::Picture* Tiles = nullptr;
        std::int32_t ViewLeft = 0, ViewTop = 0, ViewWidth = 0, ViewHeight = 0;
        std::int16_t TilesAcross = 0, TilesDown = 0;
        std::int32_t Width = 0, Height = 0;  // the back surface's
        bool operator==(const Source&) const = default;
    };
    platform::Surface Pixels;
    std::vector<Run> Runs;
    Source From;
    std::array<GroundCode, LevelCells> Ground{};
    bool Drawn = false;

    // Kept pixels stand for DrawTiles only while every tile drawn fills its cell with opaque
    // pixels: then what it draws is exactly the cells it covers whole.
    static bool CanKeep(const platform::Picture* tiles)
    {
        return tiles && !tiles->Transparent() && tiles->PatternWidth() >= 32 && tiles->PatternHeight() >= 32;
    }

    static Source SourceOf(const CBoard& board, const platform::Picture* tiles, const platform::Surface& back)
    {
        return {tiles, board.ViewLeft, board.ViewTop, board.ViewWidth, board.ViewHeight,
                board.TilesAcross, board.TilesDown, back.Width(), back.Height()};
    }

    void Refresh(const CBoard& board, const platform::Picture* tiles, const platform::Surface& back)
    {
        const Source now = SourceOf(board, tiles, back);
        if (Drawn && From == now && std::memcmp(Ground.data(), board.Ground.data(), sizeof Ground) == 0)
            return;
        Pixels.Resize(back.Width(), back.Height());
        ForEachTile(board, [&](std::int32_t pattern, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
            tiles->DrawPart(Pixels, x, y, {0, 0, w, h}, pattern);
        });
        Runs.clear();
        ForEachRun(board, back.Width(), back.Height(),
                   [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, bool covered) {
                       Runs.push_back({x0, x1, y0, y1, covered});
                   });
        From = now;
        Ground = board.Ground;
        Drawn = true;
    }
};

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
    // Every child but the ball leaves the list at once and is then killed in list order, so a
    // board of thousands of sprites clears in one pass; a kill that unlinks finds a short list.
    // Children made by the kills go the same way.
    auto others = [this] { return Children.size() > static_cast<std::size_t>(std::count(Children.begin(), Children.end(), Ball)); };
    while (others()) {
        std::vector<CTicker*> doomed;
        doomed.swap(Children);
        for (CTicker* child : doomed)
            if (child == Ball)
                Children.push_back(child);
        for (CTicker* child : doomed)
            if (child != Ball)
                child->Kill();
    }
    Menu = nullptr;
}

void CBoard::SetEnergyDropRate(float rate) { EnergyDropRate = rate; }

GroundCode CBoard::GroundAt(std::int16_t col, std::int16_t row) const { return Ground[CellIndex(col, row)]; }

void CBoard::DrawTiles()
{
    if (!GameScreen)
        return;
    ForEachTile(*this, [](std::int32_t pattern, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        GameScreen->DrawTilePart(pattern, x, y, w, h);
    });
}

const CKeptTiles& CBoard::RefreshKeptTiles(const platform::Picture* tiles, const platform::Surface& back)
{
    if (!KeptTiles)
        KeptTiles = std::make_unique<CKeptTiles>();
    KeptTiles->Refresh(*this, tiles, back);
    return *KeptTiles;
}

void CBoard::DrawKeptTiles()
{
    platform::Surface* back = GameScreen ? GameScreen->BackSurface() : nullptr;
    const platform::Picture* tiles = GameScreen ? GameScreen->TilePicture : nullptr;
    if (!back || !CKeptTiles::CanKeep(tiles) || !Game || Game->State != gsEditor) {
        DrawTiles();
        return;
    }
    const CKeptTiles& kept = RefreshKeptTiles(tiles, *back);
    for (const CKeptTiles::Run& run : kept.Runs) {
        if (!run.covered)
            continue;
        for (std::int32_t y = run.y0; y < run.y1; ++y)
            std::memcpy(back->Row(y) + run.x0, kept.Pixels.Row(y) + run.x0,
                        static_cast<std::size_t>(run.x1 - run.x0) * sizeof(platform::Pixel));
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
    const bool ok = level->LoadFromFile(platform::LevelFileToRead(name));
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
        DrawKeptTiles();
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
    // The stars move at half the speed of the tiles. Only the cells that the tiles leave open
    // get them: the rest of the copy would be painted over at once.
    const std::int32_t sx = (ViewLeft / 2) % BackWidth;
    const std::int32_t sy = (ViewTop / 2) % BackHeight;
    // PrepareBackground tiles the stars, so the background repeats every BackHeight rows.
    CopyStarsUnderTiles(*this, *Background, sx, sy, ViewWidth, ViewHeight, BackHeight, *back);
}

void CBoard::ClearAroundTiles()
{
    platform::Surface* back = GameScreen ? GameScreen->BackSurface() : nullptr;
    if (!back)
        return;
    // Only the editor draws its tiles over a plain black clear; elsewhere the whole surface goes.
    if (!Game || Game->State != gsEditor || !LevelLoaded) {
        back->Fill(0);
        return;
    }
    const platform::Picture* tiles = GameScreen->TilePicture;
    if (CKeptTiles::CanKeep(tiles)) {
        for (const CKeptTiles::Run& run : RefreshKeptTiles(tiles, *back).Runs)
            if (!run.covered)
                back->FillRect({run.x0, run.y0, run.x1, run.y1}, 0);
        return;
    }
    ForEachUncoveredRun(*this, back->Width(), back->Height(),
                        [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
                            back->FillRect({x0, y0, x1, y1}, 0);
                        });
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
