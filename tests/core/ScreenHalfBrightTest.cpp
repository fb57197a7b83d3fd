/*
 * Checks the half-bright overlay. SetHalfBright adds one CHalfBrightControl child to the game,
 * which blackens a checkerboard of pixels over every layer below the menus, and switching off
 * removes it again. Squares on the ball, goal-flag and menu layers repaint each frame over a white
 * fill. A black pixel at (left + 1, 0) therefore shows that the overlay covered them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ScreenFixture.h"

namespace {

using platform::Pixel;

// Paints a square of its own colour every frame on its layer.
class Square : public CTicker {
public:
    Square(std::int32_t layer, int left, Pixel colour) : Left(left), Colour(colour) { DrawLayer = layer; }
    // Requesting a draw on every tick makes each Frame's draw pass paint the square again.
    void Tick() override { RequestDraw(); }
    void Draw() override
    {
        CTicker::Draw();
        GameScreen->BackSurface()->FillRect({Left, 0, Left + 10, 10}, Colour);
    }
    int Left;
    Pixel Colour;
};

class ScreenHalfBrightTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TickGame(1000);
    }
    void Frame()
    {
        // Filling with white first leaves only the squares and the overlay to decide the pixels
        // read afterwards.
        Back().Fill(White);
        TickGame(20);
        game->Draw();
    }
    int Overlays()
    {
        return static_cast<int>(std::count_if(game->Children.begin(), game->Children.end(), [](CTicker* t) {
            return dynamic_cast<CHalfBrightControl*>(t) != nullptr;
        }));
    }
    // Pixel (1, 0) is one the checkerboard blackens.
    bool Dimmed(int left) { return Back().GetPixel(left + 1, 0) == 0; }

    static constexpr Pixel White = platform::RGB565(255, 255, 255);
};

TEST_F(ScreenHalfBrightTest, OverlayDimsEverythingBelowTheMenus)
{
    auto* ball = NewTicker<Square>(DrawLayerBall, 100, 0x1111);
    auto* flag = NewTicker<Square>(DrawLayerGoalFlag, 200, 0x2222);
    auto* menu = NewTicker<Square>(DrawLayerMenu, 300, 0x3333);
    for (CTicker* t : {static_cast<CTicker*>(ball), static_cast<CTicker*>(flag), static_cast<CTicker*>(menu)})
        game->AddChild(t);

    screen->SetHalfBright(true);
    // A second switch-on adds no second overlay.
    screen->SetHalfBright(true);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_TRUE(screen->HalfBrightOn);

    Frame();
    EXPECT_TRUE(Dimmed(100));
    EXPECT_TRUE(Dimmed(200));
    EXPECT_FALSE(Dimmed(300));
    EXPECT_TRUE(Dimmed(500));                        // the rest of the screen too
    EXPECT_EQ(Back().GetPixel(500, 0), White);       // ... every other pixel of it
    EXPECT_EQ(Back().GetPixel(301, 0), 0x3333);

    // Switching off zeroes HudFrames as well as removing the overlay.
    screen->HudFrames = 2;
    screen->SetHalfBright(false);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_FALSE(screen->HalfBrightOn);
    EXPECT_EQ(screen->HudFrames, 0);
    Frame();
    EXPECT_FALSE(Dimmed(100));
    EXPECT_FALSE(Dimmed(500));

    // It can be switched on again after the switch-off.
    screen->SetHalfBright(true);
    Frame();
    EXPECT_EQ(Overlays(), 1);
    EXPECT_TRUE(Dimmed(100));
}

TEST_F(ScreenHalfBrightTest, SwitchOffWithoutAnOverlayStillRepaintsTheDisplay)
{
    // HudFrames is zeroed even when no overlay was ever added.
    screen->HudFrames = 2;
    screen->SetHalfBright(false);
    EXPECT_EQ(screen->HudFrames, 0);
    EXPECT_TRUE(game->Children.empty());
}

}  // namespace
