/*
 * Draws the game's pictures onto the display's back surface and finds pictures by name in the
 * image list. Most sprites take screen coordinates; board sprites take board coordinates and go
 * through DrawClipped, which shifts them by the board view and cuts them at its edges. Some
 * pictures are looked up once and kept in CScreen's fields.
 */
#include "core/Screen.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "platform/GameError.h"
#include "platform/Picture.h"

CScreen* GameScreen = nullptr;

namespace {

constexpr int HalfBrightTile = 100;
constexpr int ScreenWidth = 800, ScreenHeight = 600;

// Searches only on the first call and stores the result in the given field; later calls skip the
// search while the field is set.
platform::Picture* Cached(CScreen& screen, platform::Picture*& field, const char* name)
{
    if (!field)
        field = screen.FindPicture(name);
    return field;
}

}  // namespace

CScreen::CScreen() = default;

platform::Picture* CScreen::FindPicture(const std::string& name)
{
    // With no image list attached, every lookup throws instead of returning null.
    if (!ImageList)
        throw EGameError(FormatMessage("Image '%s' not found", name));
    return &ImageList->Find(name);
}

void CScreen::DrawBall(std::int32_t pattern, std::int32_t x, std::int32_t y)
{
    platform::Picture* picture = Cached(*this, BallPicture, "ballnormal");
    if (auto* back = BackSurface())
        picture->Draw(*back, x, y, pattern);
}

void CScreen::DrawFallingBall(std::int32_t pattern, std::int32_t x, std::int32_t y)
{
    // Unlike the ball's picture, this one is searched for by name on every call.
    platform::Picture* picture = FindPicture("fallingball");
    if (auto* back = BackSurface())
        picture->Draw(*back, x, y, pattern);
}

void CScreen::DrawExplosion(std::int32_t pattern, std::int32_t x, std::int32_t y)
{
    platform::Picture* picture = FindPicture("explosion");
    if (auto* back = BackSurface())
        picture->Draw(*back, x, y, pattern);
}

void CScreen::DrawScoreKey(std::uint8_t colour, std::int32_t x, std::int32_t y)
{
    platform::Picture* picture = FindPicture("scorekeys");
    if (auto* back = BackSurface())
        picture->Draw(*back, x, y, colour);
}

void CScreen::DrawMediumLogo(std::int32_t x, std::int32_t y)
{
    platform::Picture* picture = FindPicture("mediumlogo");
    if (auto* back = BackSurface())
        picture->Draw(*back, x, y, 0);
}

void CScreen::DrawDiamond(std::int32_t frame, std::int32_t row, std::int32_t wx, std::int32_t wy)
{
    // Each row holds 11 frames: row 2, frame 3 draws pattern 25.
    DrawClipped(Cached(*this, DiamondPicture, "diamond"), wx, wy, row * 11 + frame);
}

void CScreen::DrawKey(std::int32_t frame, std::uint8_t colour, std::int32_t wx, std::int32_t wy)
{
    // Each colour has 13 frames: colour 1, frame 4 draws pattern 17.
    DrawClipped(Cached(*this, KeysPicture, "keys"), wx, wy, colour * 13 + frame);
}

void CScreen::DrawBattery(std::int32_t pattern, std::int32_t wx, std::int32_t wy)
{
    DrawClipped(Cached(*this, BatteryPicture, "battery"), wx, wy, pattern);
}

void CScreen::DrawMushroom(std::int32_t pattern, std::int32_t wx, std::int32_t wy)
{
    DrawClipped(Cached(*this, MushroomPicture, "mushroom"), wx, wy, pattern);
}

void CScreen::DrawGoalFlag(std::int32_t pattern, std::int32_t wx, std::int32_t wy)
{
    DrawClipped(Cached(*this, GoalFlagPicture, "goalflag"), wx, wy, pattern);
}

void CScreen::DrawPictureClipped(const std::string& name, std::int32_t wx, std::int32_t wy)
{
    DrawClipped(FindPicture(name), wx, wy, 0);
}

void CScreen::DrawRoundMagnet(std::int32_t wx, std::int32_t wy)
{
    DrawClipped(Cached(*this, MagnetPicture, "roundmagnet"), wx, wy, 0);
}

void CScreen::DrawRoundRepeller(std::int32_t wx, std::int32_t wy)
{
    DrawClipped(Cached(*this, RepellerPicture, "roundrepeller"), wx, wy, 0);
}

void CScreen::DrawClipped(platform::Picture* picture, std::int32_t wx, std::int32_t wy, std::int32_t pattern)
{
    // Without a board there is no view to place the sprite in.
    platform::Surface* back = BackSurface();
    TBoardView board;
    if (!picture || !back || !Game || !Game->GetBoardView(board))
        return;
    // Board to screen: with the view's Left at 100, a sprite at wx 130 lands at sx 30.
    const std::int32_t sx = wx - board.Left;
    const std::int32_t sy = wy - board.Top;
    // A sprite that starts at or past the view's right or bottom edge is skipped; one starting
    // left of or above the view still draws.
    if (sx >= board.Width || sy >= board.Height)
        return;
    // Only the right and bottom edges need cutting here: left and top of the view are the
    // screen's, where the surface cuts.
    ClipRect = MakeRect(0, 0, std::min(board.Width - sx, picture->PatternWidth()),
                        std::min(board.Height - sy, picture->PatternHeight()));
    // With a view Width of 200, a 64-pixel-wide pattern at sx 180 keeps its left 20 pixels, and at
    // sx 30 keeps all 64.
    picture->DrawPart(*back, sx, sy, {ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom}, pattern);
}

// A name that is not found throws before the field is assigned, so the earlier tile picture stays
// selected.
void CScreen::SelectTilePicture(const std::string& name) { TilePicture = FindPicture(name); }

void CScreen::DrawTilePart(std::int32_t pattern, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    platform::Surface* back = BackSurface();
    // Nothing is drawn until a tile picture is selected; w and h cut the pattern from its top-left
    // corner.
    if (TilePicture && back)
        TilePicture->DrawPart(*back, x, y, {0, 0, w, h}, pattern);
}

void CScreen::DrawDizzy(std::int32_t x, std::int32_t y, std::int32_t angle0, std::int32_t angle1)
{
    platform::Picture* picture = FindPicture("dizzy");
    platform::Surface* back = BackSurface();
    if (!back)
        return;
    // Only the angle modulo a full turn matters; reducing it keeps huge counts exact.
    auto turn = [](std::int32_t angle) { return static_cast<double>(((angle % 256) + 256) % 256); };
    // An angle of -1 turns into 255, and 300 turns into 44; patterns 0 and 1 are drawn at the same
    // place, each with its own angle.
    picture->DrawRotate(*back, x + 10, y + 10, 32, 32, 0, turn(angle0));
    picture->DrawRotate(*back, x + 10, y + 10, 32, 32, 1, turn(angle1));
}

void CScreen::DrawHalfBright()
{
    platform::Picture* picture = FindPicture("halfbright");
    platform::Surface* back = BackSurface();
    if (!back)
        return;
    // 800 / 100 by 600 / 100 gives an 8 by 6 grid, so 48 copies are drawn.
    for (int i = 0; i < ScreenWidth / HalfBrightTile; ++i)
        for (int j = 0; j < ScreenHeight / HalfBrightTile; ++j)
            picture->Draw(*back, i * HalfBrightTile, j * HalfBrightTile, 0);
}

void CScreen::DrawSplash(std::int32_t percent)
{
    platform::Picture* picture = FindPicture("splashscreen");
    platform::Surface* back = BackSurface();
    if (!back)
        return;
    // The picture is scaled about the screen centre: percent 50 gives 200, 150 to 600, 450, and
    // percent 100 gives 0, 0 to 800, 600.
    const float s = static_cast<float>(percent) / 100.0f;
    auto edge = [](float centre, float half) { return static_cast<int>(std::nearbyint(centre + half)); };
    const platform::Rect dest{edge(400.0f, -400.0f * s), edge(300.0f, -300.0f * s), edge(400.0f, 400.0f * s),
                              edge(300.0f, 300.0f * s)};
    picture->StretchDraw(*back, dest, 0);
}

void CScreen::DrawDebugText(const std::string& text)
{
    // The line is drawn in the bitmap font's normal face; without a font there is nothing to
    // draw it with, and a debug aid must never stop the game.
    if (text.empty() || !ImageList || !ImageList->TryFind("font"))
        return;
    // The text is always drawn in the normal face, and the caller's face is put back afterwards.
    const bool bright = FontBright;
    FontBright = false;
    DrawText(text, 0, 0);
    FontBright = bright;
}

void CScreen::SetDebugText(const std::string& text)
{
    // An empty text draws the stored line once more and then clears it; any other text is only
    // stored.
    if (text.empty())
        DrawDebugText(DebugText);
    DebugText = text;
}
