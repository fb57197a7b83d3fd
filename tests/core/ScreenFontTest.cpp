/*
 * Checks the screen's bitmap font: the character-to-glyph map, text widths, where left, right and
 * centred texts put each glyph, the length limit and the bright face. Each case draws on a cleared
 * back surface and reads the glyphs back along one row. Every expected x therefore follows from
 * the per-glyph advances that TextWidth sums.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/ScreenFixture.h"

namespace {

using Glyphs = std::vector<std::pair<int, int>>;  // (x, glyph) of each glyph drawn on a row
using screenfixture::GlyphsOnRow;
using screenfixture::PaintedBox;

class ScreenFontTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        screen->Clear();
    }
};

TEST_F(ScreenFontTest, CharactersMapToGlyphs)
{
    // Letters of either case map to 3-28 and digits to 29-38. Every other character, 0 and 255
    // included, maps to the blank glyph 39.
    const std::pair<int, int> cases[] = {
        {'.', 0},  {'?', 1},  {'!', 2},  {'A', 3},  {'Z', 28}, {'a', 3},  {'z', 28}, {'0', 29}, {'9', 38},
        {' ', 39}, {'-', 39}, {'@', 39}, {'[', 39}, {'`', 39}, {'{', 39}, {'/', 39}, {':', 39}, {0, 39},
        {255, 39},
    };
    for (const auto& [character, glyph] : cases)
        EXPECT_EQ(screen->CharToGlyph(static_cast<std::uint8_t>(character)), glyph) << character;
}

TEST_F(ScreenFontTest, TextWidthIsTheSumOfTheAdvances)
{
    // From the placements below, LEVEL is 15+15+19+15+15 = 79. A-B is 18+12+18 = 48, because the
    // dash has no glyph but still advances 12.
    const std::pair<const char*, int> cases[] = {
        {"LEVEL", 79}, {"PLAY", 68}, {"QUIT", 62}, {"", 0}, {"A-B", 48}, {"12", 26}, {"W.", 33},
    };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(screen->TextWidth(text), width) << text;
}

TEST_F(ScreenFontTest, TextsArePlacedGlyphByGlyph)
{
    struct Case {
        const char* what;
        std::function<void(CScreen&)> draw;
        Glyphs glyphs;
    };
    const Case cases[] = {
        {"left-aligned", [](CScreen& s) { s.DrawText("LEVEL", 646, 75); },
         {{646, 14}, {661, 7}, {676, 24}, {695, 7}, {710, 14}}},
        {"right-aligned 12", [](CScreen& s) { s.DrawTextRight("12", 790, 75); }, {{764, 30}, {775, 31}}},
        {"centred PLAY", [](CScreen& s) { s.DrawTextCentered("PLAY", 400, 75); },
         {{366, 18}, {384, 14}, {399, 3}, {417, 27}}},
        {"centred QUIT", [](CScreen& s) { s.DrawTextCentered("QUIT", 400, 75); },
         {{369, 19}, {387, 23}, {405, 11}, {414, 22}}},
        {"odd width centred", [](CScreen& s) { s.DrawTextCentered("I", 400, 75); }, {{396, 11}}},
        {"an empty cell for a character without a glyph", [](CScreen& s) { s.DrawText("A-B", 100, 75); },
         {{100, 3}, {130, 4}}},
        {"lower case as upper case", [](CScreen& s) { s.DrawText("abc", 100, 75); },
         {{100, 3}, {118, 4}, {136, 5}}},
        {"empty text", [](CScreen& s) { s.DrawText("", 100, 75); }, {}},
        {"empty text right-aligned", [](CScreen& s) { s.DrawTextRight("", 100, 75); }, {}},
    };
    for (const Case& c : cases) {
        screen->Clear();
        c.draw(*screen);
        EXPECT_EQ(GlyphsOnRow(Back(), 80), c.glyphs) << c.what;
        // The tops of the glyph cells are at the given y.
        const platform::Rect painted = PaintedBox(Back());
        if (!c.glyphs.empty()) {
            EXPECT_EQ(painted.top, 75) << c.what;
            EXPECT_EQ(painted.bottom, 75 + 18) << c.what;
        } else {
            EXPECT_TRUE(painted.Empty()) << c.what;
        }
    }
}

TEST_F(ScreenFontTest, TextsOfMoreThan127CharactersDrawNothing)
{
    // 126 dots and a B, from far left so that the B lands on the screen at 760.
    const std::string longest = std::string(126, '.') + "B";
    // Each dot advances 10, so the B lands at -500 + 126 × 10 = 760.
    screen->DrawText(longest, -500, 0);
    const Glyphs drawn = GlyphsOnRow(Back(), 5);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), (std::pair<int, int>{760, 4}));

    screen->Clear();
    // At 128 characters nothing is drawn, not even the dots that would reach the screen.
    screen->DrawText(std::string(127, '.') + "B", -500, 0);
    EXPECT_TRUE(PaintedBox(Back()).Empty());
}

TEST_F(ScreenFontTest, BrightFaceIsUsedUntilSwitchedBack)
{
    screen->SetFontBright(true);
    screen->DrawText("AB", 100, 0);
    screen->SetFontBright(false);
    screen->DrawText("AB", 300, 0);
    // Each face is read back by name, so the AB drawn while bright shows only in fontbright.
    EXPECT_EQ(GlyphsOnRow(Back(), 5, "fontbright"), (Glyphs{{100, 3}, {118, 4}}));
    EXPECT_EQ(GlyphsOnRow(Back(), 5, "font"), (Glyphs{{300, 3}, {318, 4}}));
}

}  // namespace
