#include "playfield/Board.h"

#include <cmath>
#include <cstring>

#include "core/Game.h"
#include "core/Screen.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "playfield/Degrade.h"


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
        if (Children[i] == reinterpret_cast<CTicker*>(Ball)) {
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
