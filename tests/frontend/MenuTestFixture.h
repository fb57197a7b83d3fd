#pragma once
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ScreenFixture.h"

// A text as a menu or a text screen should show it.
struct ShownText {
    enum Align { Left, Right, Centre };
    std::string text;
    int x;
    Align align;
    int y;
    bool bright = false;
};

// The screen service over the fixture pictures, with helpers to feed one frame of input and to
// compare what was drawn with the texts expected, glyph by glyph.
class MenuFixture : public ScreenFixture {
protected:
    using Glyphs = std::vector<std::pair<int, int>>;

    // One frame: time moves on, the keys go down (and up again after the frame unless held),
    // the mouse moves and is polled, `read` takes its input, and the key edges end.
    void InputFrame(const std::function<void()>& read, std::initializer_list<int> keys = {}, int dy = 0,
                    int ms = 20, bool hold = false)
    {
        AdvanceGameTime(ms);
        for (int key : keys)
            screen->KeyDown(static_cast<std::uint16_t>(key));
        mouse.AddMotion(0, dy);
        screen->BeginFrame();
        read();
        screen->ClearKeyEdges();
        if (!hold)
            for (int key : keys)
                screen->KeyUp(static_cast<std::uint16_t>(key));
    }

    // A press and release of the left button, seen by the next poll.
    void ClickNextFrame()
    {
        screen->BeginFrame();
        mouse.SetButton(0, true);
    }
    void ReleaseButton() { mouse.SetButton(0, false); }

    Glyphs GlyphsOf(const ShownText& t) const
    {
        const int width = screen->TextWidth(t.text);
        int x = t.align == ShownText::Left ? t.x : t.align == ShownText::Right ? t.x - width : t.x - width / 2;
        Glyphs glyphs;
        for (char c : t.text) {
            const int glyph = screen->CharToGlyph(static_cast<std::uint8_t>(c));
            if (glyph != EmptyGlyph)
                glyphs.emplace_back(x, glyph);
            x += FontWidths[glyph];
        }
        return glyphs;
    }

    // Every line of text on the back surface, in both faces, is one of `texts` and at its place.
    void ExpectShown(const std::vector<ShownText>& texts, const std::string& what = "")
    {
        for (bool bright : {false, true}) {
            const char* face = bright ? "fontbright" : "font";
            std::map<int, Glyphs> expected;
            for (const ShownText& t : texts)
                if (t.bright == bright) {
                    const Glyphs g = GlyphsOf(t);
                    expected[t.y].insert(expected[t.y].end(), g.begin(), g.end());
                }
            std::set<int> tops;
            for (auto& [y, glyphs] : expected) {
                std::sort(glyphs.begin(), glyphs.end());
                if (!glyphs.empty())
                    tops.insert(y);
            }
            std::set<int> found;
            Glyphs above;
            for (int y = 0; y < Back().Height(); ++y) {
                Glyphs row = screenfixture::GlyphsOnRow(Back(), y, face);
                if (!row.empty() && above.empty())
                    found.insert(y);
                above = std::move(row);
            }
            EXPECT_EQ(found, tops) << what << " line tops in " << face;
            for (const auto& [y, glyphs] : expected) {
                if (!glyphs.empty()) {
                    EXPECT_EQ(screenfixture::GlyphsOnRow(Back(), y, face), glyphs)
                        << what << " " << face << " line at y " << y;
                }
            }
        }
    }
};
