/*
 * Draws the side and bottom display into the back buffer and reads it back pixel by pixel. The
 * fixture's pictures draw pixels tagged by picture and index, so a probe can tell which picture
 * covers a point, and text is read by mapping font pixels back to glyphs. Tests cover painting
 * each buffer once, the layout, the score, keys, energy and hiscore panels, and wrapping of the
 * running total.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "playfield/BoardFixture.h"
#include "playfield/ScreenHud.h"

using boardfixture::Tag;
using platform::Pixel;

namespace {

// Builds on the board fixture, which provides the game, the screen and its back buffer.
class HudTest : public BoardFixture {
protected:
    // The text drawn with the normal face along row y from x0 up to x1, read glyph by glyph with
    // the font's advance widths; every glyph's cell is inked from its left column. x1 is where
    // the text ends: a glyph's cell reaches past its advance.
    std::string TextOnRow(int y, int x0 = 646, int x1 = 790)
    {
        // Glyph index order of the font, so a font pixel minus the first font tag gives the index
        // into this string.
        static const char glyphs[] = ".?!ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
        const Pixel first = Tag("font", 0);
        std::string text;
        for (int x = x0; x < x1;) {
            const Pixel p = Back().GetPixel(x, y);
            // Pixels that are not font glyphs, such as gaps and background, are stepped over one
            // column at a time.
            if (p < first || p >= first + FontGlyphs) {
                ++x;
                continue;
            }
            const int glyph = p - first;
            text += glyphs[glyph];
            // Jumping by the advance width lands on the next glyph's left column, so each glyph is
            // read only once.
            x += FontWidths[glyph];
        }
        return text;
    }

    CBall& Ball() { return *board->Ball; }
};

}  // namespace

// The border is drawn in frames 1 and 2, once into each buffer, and is missing from frame 3.
TEST_F(HudTest, WholeDisplayGoesIntoEachOfTheTwoBuffersOnce)
{
    const Pixel border = Tag("rightborder", 0);
    for (int frame = 1; frame <= 3; ++frame) {
        Back().Fill(0);
        DrawHUD(*screen);
        EXPECT_EQ(Back().GetPixel(620, 300), frame <= 2 ? border : 0) << "frame " << frame;
    }
    // Closing an in-game menu paints it again.
    screen->SetHalfBright(false);
    Back().Fill(0);
    DrawHUD(*screen);
    EXPECT_EQ(Back().GetPixel(620, 300), border);
}

TEST_F(HudTest, PicturesAndLabelsStandWhereTheLayoutPutsThem)
{
    game->Level = 12;
    DrawHUD(*screen);
    struct Probe {
        int x, y;
        const char* picture;
    };
    const Probe probes[] = {
        {600, 1, "rightborder"},   {639, 539, "rightborder"},   {1, 501, "lowerborder"},
        {599, 539, "lowerborder"}, {666, 8, "smalllogo"},       {781, 51, "smalllogo"},
        {4, 541, "energyoutline"}, {633, 599, "energyoutline"}, {629, 580, "energyoutline"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Back().GetPixel(p.x, p.y), Tag(p.picture, 0)) << p.x << ", " << p.y;
    EXPECT_EQ(Back().GetPixel(0, 520), 0) << "the lower border starts at x 1";
    EXPECT_EQ(TextOnRow(80, 646, 646 + screen->TextWidth("LEVEL")), "LEVEL");
    EXPECT_EQ(TextOnRow(101), "12");
    EXPECT_EQ(TextOnRow(122, 646, 646 + screen->TextWidth("SCORE")), "SCORE");
    EXPECT_EQ(TextOnRow(185, 646, 646 + screen->TextWidth("KEYS")), "KEYS");
    EXPECT_EQ(TextOnRow(327, 646, 646 + screen->TextWidth("HISCORE")), "HISCORE");
}

// StoreScore keeps a score per level. The running total adds the stored scores of the levels
// before the current one to the ball's score, and it stays empty in test play.
TEST_F(HudTest, ScorePanelShowsTheLevelScoreAndTheRunningTotal)
{
    CScoreHistory* player = game->ScoreHandler->AddPlayer("Ann");
    ASSERT_NE(player, nullptr);
    player->StoreScore(1500, 1);
    player->StoreScore(2500, 2);
    game->Player = player;
    struct Case {
        int level;
        bool testPlay;
        std::string total;
    };
    // Level 3 gives 1500 + 2500 + 250 = 4250; level 2 gives 1500 + 250 = 1750; level 1 has no
    // earlier levels, so the total is the 250 alone.
    const Case cases[] = {{1, false, "250"}, {3, false, "4250"}, {3, true, ""}, {2, false, "1750"}};
    for (const Case& c : cases) {
        game->Level = c.level;
        game->TestPlay = c.testPlay;
        Ball().Score = 250;
        Back().Fill(0);
        DrawScore(*screen);
        EXPECT_EQ(TextOnRow(143), "250") << c.level;
        EXPECT_EQ(TextOnRow(164), c.total) << c.level << (c.testPlay ? " in test play" : "");
    }
}

// A total of INT32_MAX plus 250 wraps to -2147483399.
TEST_F(HudTest, RunningTotalWrapsLikeThePlayersFile)
{
    // A player file may hold any total; the sum with this level's score wraps at 32 bits.
    CScoreHistory* player = game->ScoreHandler->AddPlayer("Ann");
    ASSERT_NE(player, nullptr);
    player->StoreScore(std::numeric_limits<std::int32_t>::max(), 1);
    game->Player = player;
    game->Level = 2;
    Ball().Score = 250;
    Back().Fill(0);
    DrawScore(*screen);
    // -2147483399: the minus sign is an empty cell, and the number runs left past the panel.
    const std::string total = TextOnRow(164, 400);
    EXPECT_EQ(total.substr(total.size() - 10), "2147483399");
}

// Icons step 20 pixels to the right for each key and 26 rows down for each colour, starting at
// (646, 200).
TEST_F(HudTest, KeysPanelShowsOneIconPerKeyInItsColoursRow)
{
    Ball().Keys = {2, 0, 0, 1};
    Back().Fill(0xFFFF);
    DrawKeys(*screen);
    EXPECT_EQ(Back().GetPixel(646, 200), Tag("scorekeys", 0));
    EXPECT_EQ(Back().GetPixel(666, 200), Tag("scorekeys", 0));
    EXPECT_EQ(Back().GetPixel(686, 200), 0) << "no third red key";
    EXPECT_EQ(Back().GetPixel(646, 226), 0) << "no blue key";
    // The fourth colour's row is 200 + 3 × 26 = 278.
    EXPECT_EQ(Back().GetPixel(646, 278), Tag("scorekeys", 3));
    EXPECT_EQ(Back().GetPixel(745, 301), 0) << "the panel is blacked";
    EXPECT_EQ(Back().GetPixel(746, 301), 0xFFFF) << "and nothing more";

    Ball().Keys = {5, 5, 5, 5};
    DrawKeys(*screen);
    // The fifth icon's last pixel reaches x 745 and row 301, the panel's last blacked column.
    EXPECT_EQ(Back().GetPixel(745, 200 + 3 * 26 + 23), Tag("scorekeys", 3)) << "five keys fill the panel";
    EXPECT_EQ(Back().GetPixel(746, 200), 0xFFFF);
}

// The bar starts at x 9; the expected width fits 1 + round(energy × 0.62), with the picture cut
// after 620 columns.
TEST_F(HudTest, EnergyBarIsOneColumnPlusItsShareOf620)
{
    struct Case {
        double energy;
        int columns;  // drawn, the picture cutting the 621st
    };
    // 500 gives 1 + 310 = 311; 0.8 gives 1 + 0.496, so 1; 0.81 gives 1 + 0.502, so 2; 999.2 gives
    // 621, cut to 620.
    const Case cases[] = {{1000, 620}, {500, 311}, {0, 1}, {0.8, 1}, {0.81, 2}, {999.2, 620}};
    for (const Case& c : cases) {
        Back().Fill(0xFFFF);
        DrawEnergy(*screen, c.energy);
        // The last drawn column must carry the energy picture and the one after it must be
        // blacked.
        EXPECT_EQ(Back().GetPixel(9 + c.columns - 1, 580), Tag("energy", 0)) << c.energy;
        if (c.columns < 620) {
            EXPECT_EQ(Back().GetPixel(9 + c.columns, 580), 0) << c.energy;
        }
        EXPECT_EQ(Back().GetPixel(629, 580), 0xFFFF) << c.energy;
        EXPECT_EQ(Back().GetPixel(8, 580), 0xFFFF) << c.energy;
    }
}

// Row 348 shows the best level-2 score of any player, which is Bob's 1250.
TEST_F(HudTest, HiscorePanelShowsTheBestOfAllPlayersForTheLevel)
{
    CScoreHistory* ann = game->ScoreHandler->AddPlayer("Ann");
    CScoreHistory* bob = game->ScoreHandler->AddPlayer("Bob");
    ann->StoreScore(900, 1);
    ann->StoreScore(800, 2);
    bob->StoreScore(100, 1);
    bob->StoreScore(1250, 2);
    game->Level = 2;
    DrawHiscores(*screen);
    EXPECT_EQ(TextOnRow(348), "1250");
    // The best running total through level 2: Ann's 900 + 800 = 1700 beats Bob's 100 + 1250 =
    // 1350.
    EXPECT_EQ(TextOnRow(369), "1700");
}
