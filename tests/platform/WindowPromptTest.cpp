/*
 * Tests the prompt the game draws inside its own window to ask a question with buttons. Each
 * prompt is built from the fixture's font, a caption, the text, a button set and a copy of the
 * window's picture. Take receives one event at a time and returns true only on the event that
 * gives the answer. Answer, Chosen, Box, ButtonPlace, Lines and Picture are then read back.
 * Pictures are checked through the tagged font of the screen tests, so glyphs are read from pixel
 * colours rather than compared by image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AssetTables.h"
#include "core/Screen.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowPrompt.h"
#include "support/ScreenFixture.h"

using platform::Event;
using platform::MessageButtons;
using platform::MessageResult;
using platform::Pixel;
using platform::Surface;
using platform::WindowPrompt;
using screenfixture::GlyphsOnRow;
using screenfixture::PictureTag;

namespace {

// The prompt over a plain window, written in the tagged font of the screen tests: each glyph
// cell is a block of ink 6 pixels wide whose colour names the glyph and the face.
class WindowPromptTest : public ::testing::Test {
protected:
    // Picks the two faces out of the fixture's pictures by name. A face whose name is not found
    // stays null. The PromptFont keeps only the raw pointers from face.get() and bright.get(), so
    // the two pictures must live as long as font does; as members of the same fixture, they do.
    WindowPromptTest()
    {
        for (const auto& info : screenfixture::Pictures()) {
            if (std::string(info.name) == "font")
                face = screenfixture::MakePicture(info);
            if (std::string(info.name) == "fontbright")
                bright = screenfixture::MakePicture(info);
        }
        // Maps each byte through CScreen::CharToGlyph and measures with FontWidths, the same table
        // the width lambda in the line-breaking test sums.
        font = {face.get(), bright.get(), [](unsigned char c) { return static_cast<int>(CScreen::CharToGlyph(c)); },
                FontWidths};
    }

    // The default size and colour are the ones the later tests rely on. The colour is what the
    // dimming check halves, and 576 is the width the long text must be broken to fit.
    static Surface Window(int width = 576, int height = 573, Pixel colour = platform::RGB565(200, 100, 40))
    {
        Surface s(width, height);
        s.Fill(colour);
        return s;
    }
    // The window is taken by value and moved into the prompt, so each prompt owns its own copy of
    // the picture it dims.
    WindowPrompt Prompt(MessageButtons buttons, const std::string& text = "Do you want to save changes?",
                        Surface window = Window())
    {
        return WindowPrompt(font, "Quorvin", text, buttons, std::move(window));
    }

    // Sets only the type and the key code; down=false makes a KeyUp, which the prompt must ignore.
    static Event Key(int key, bool down = true) { return {down ? Event::Type::KeyDown : Event::Type::KeyUp, key}; }
    // Button 0 is the one that answers; the tests use button 1 as the right button, which never
    // does.
    static Event Mouse(int x, int y, bool down, int button = 0)
    {
        Event e{Event::Type::MouseButton};
        e.x = x;
        e.y = y;
        e.down = down;
        e.button = button;
        return e;
    }
    // The characters of the glyphs drawn along row y of a picture, in one face.
    static std::string TextOnRow(const Surface& s, int y, const char* face = "font")
    {
        // A space has no ink, so it leaves no glyph on the row. Read back this way, "save
        // changes?" comes out as "SAVECHANGES?", in the capitals the tests expect.
        std::string text;
        for (const auto& [x, glyph] : GlyphsOnRow(s, y, face))
            text += FontGlyphCharacter(glyph);
        return text;
    }

    std::unique_ptr<platform::Picture> face, bright;
    platform::PromptFont font;
};

TEST_F(WindowPromptTest, KeysAnswerAsTheSystemBoxDoes)
{
    // Shift is pressed and never released here, so the prompt has to remember the modifier from
    // earlier events rather than read it from the Tab event.
    const Event shiftTab[] = {Key(platform::VK_SHIFT), Key(platform::VK_TAB)};
    struct Case {
        const char* what;
        MessageButtons buttons;
        std::vector<Event> keys;
        MessageResult answer;
    };
    using platform::VK_ESCAPE, platform::VK_LEFT, platform::VK_RETURN, platform::VK_RIGHT, platform::VK_SPACE,
        platform::VK_TAB;
    const Case cases[] = {
        {"Return takes the default", MessageButtons::YesNoCancel, {Key(VK_RETURN)}, MessageResult::Yes},
        {"Space presses the chosen button", MessageButtons::YesNoCancel, {Key(VK_SPACE)}, MessageResult::Yes},
        {"Right chooses No", MessageButtons::YesNoCancel, {Key(VK_RIGHT), Key(VK_RETURN)}, MessageResult::No},
        {"Right twice chooses Cancel", MessageButtons::YesNoCancel, {Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_RETURN)},
         MessageResult::Cancel},
        {"Right stops at the last button", MessageButtons::YesNoCancel,
         {Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_RETURN)}, MessageResult::Cancel},
        {"Left stops at the first button", MessageButtons::YesNoCancel, {Key(VK_LEFT), Key(VK_RETURN)},
         MessageResult::Yes},
        {"Tab goes round", MessageButtons::YesNoCancel, {Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN)},
         MessageResult::Yes},
        {"Shift+Tab goes back round", MessageButtons::YesNoCancel, {shiftTab[0], shiftTab[1], Key(VK_RETURN)},
         MessageResult::Cancel},
        {"Tab after Shift is let go goes on", MessageButtons::YesNoCancel,
         {shiftTab[0], Key(platform::VK_SHIFT, false), Key(VK_TAB), Key(VK_RETURN)}, MessageResult::No},
        {"Esc cancels", MessageButtons::YesNoCancel, {Key(VK_ESCAPE)}, MessageResult::Cancel},
        {"Esc after choosing No still cancels", MessageButtons::YesNoCancel, {Key(VK_RIGHT), Key(VK_ESCAPE)},
         MessageResult::Cancel},
        {"Esc of Yes/No is No", MessageButtons::YesNo, {Key(VK_ESCAPE)}, MessageResult::No},
        {"Right of Yes/No", MessageButtons::YesNo, {Key(VK_RIGHT), Key(VK_RETURN)}, MessageResult::No},
        {"Return of OK", MessageButtons::Ok, {Key(VK_RETURN)}, MessageResult::Ok},
        {"Esc of OK", MessageButtons::Ok, {Key(VK_ESCAPE)}, MessageResult::Ok},
        {"Tab of OK stays", MessageButtons::Ok, {Key(VK_TAB), Key(VK_RETURN)}, MessageResult::Ok},
        {"the close button cancels", MessageButtons::YesNoCancel, {Event{Event::Type::Close}}, MessageResult::Cancel},
        {"the close button of OK", MessageButtons::Ok, {Event{Event::Type::Close}}, MessageResult::Ok},
    };
    // Every case starts from a fresh prompt. Take must return false on each event but the last and
    // true on the last: for Right, Right, Return that is false, false, true.
    for (const Case& c : cases) {
        WindowPrompt prompt = Prompt(c.buttons);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(prompt.Take(c.keys[i]), i + 1 == c.keys.size()) << c.what << ", event " << i;
        EXPECT_TRUE(prompt.Answered()) << c.what;
        EXPECT_EQ(prompt.Answer(), c.answer) << c.what;
    }
}

TEST_F(WindowPromptTest, KeysThatAreNoAnswerLeaveItOpen)
{
    // A released Return, a letter, Up, a focus loss and mouse motion are all taken without
    // answering.
    WindowPrompt prompt = Prompt(MessageButtons::YesNoCancel);
    for (const Event& e : {Key(platform::VK_RETURN, false), Key(platform::VK_A), Key(platform::VK_UP),
                           Event{Event::Type::FocusLost}, Event{Event::Type::MouseMotion}})
        EXPECT_FALSE(prompt.Take(e));
    EXPECT_FALSE(prompt.Answered());
    // Unanswered, it gives what a box closed without an answer gives.
    EXPECT_EQ(prompt.Answer(), MessageResult::Cancel);
}

TEST_F(WindowPromptTest, AClickOnAButtonAnswersWithIt)
{
    // This prompt only supplies the button count and the answers; every click below uses a fresh
    // prompt, because one click answers it.
    WindowPrompt prompt = Prompt(MessageButtons::YesNoCancel);
    ASSERT_EQ(prompt.ButtonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        WindowPrompt p = Prompt(MessageButtons::YesNoCancel);
        const platform::Rect r = p.ButtonPlace(i);
        // The press and release points sit at opposite corners inside the button. Together with
        // the gap check in the next test, they show that left and top are inside and right is not.
        EXPECT_FALSE(p.Take(Mouse(r.left + 2, r.bottom - 2, true)));
        // A press moves the choice to the button under it without answering; only the matching
        // release answers.
        EXPECT_EQ(p.Chosen(), i);
        EXPECT_TRUE(p.Take(Mouse(r.right - 1, r.top, false)));
        EXPECT_EQ(p.Answer(), p.ButtonAnswer(i));
    }
    EXPECT_EQ(prompt.ButtonAnswer(0), MessageResult::Yes);
    EXPECT_EQ(prompt.ButtonAnswer(1), MessageResult::No);
    EXPECT_EQ(prompt.ButtonAnswer(2), MessageResult::Cancel);
}

TEST_F(WindowPromptTest, AClickAnswersOnlyWhenItBeginsAndEndsOnTheSameButton)
{
    WindowPrompt prompt = Prompt(MessageButtons::YesNoCancel);
    const platform::Rect yes = prompt.ButtonPlace(0), no = prompt.ButtonPlace(1);
    const platform::Rect box = prompt.Box();
    // Pressed on Yes, let go on No: no answer. Let go without a press, or with the right
    // button, or pressed beside the buttons: none either.
    EXPECT_FALSE(prompt.Take(Mouse(yes.left + 5, yes.top + 5, true)));
    // This release is on No after a press on Yes, so there is no answer. The next release has no
    // press before it at all.
    EXPECT_FALSE(prompt.Take(Mouse(no.left + 5, no.top + 5, false)));
    EXPECT_FALSE(prompt.Take(Mouse(no.left + 5, no.top + 5, false)));
    EXPECT_FALSE(prompt.Take(Mouse(no.left + 5, no.top + 5, true, 1)));
    EXPECT_FALSE(prompt.Take(Mouse(no.left + 5, no.top + 5, false, 1)));
    // A press inside the box but on no button does not arm the release that follows on No.
    EXPECT_FALSE(prompt.Take(Mouse(box.left + 3, box.top + 3, true)));
    EXPECT_FALSE(prompt.Take(Mouse(no.left + 5, no.top + 5, false)));
    EXPECT_FALSE(prompt.Take(Mouse(yes.right, yes.top + 5, true)));  // the gap after Yes
    EXPECT_FALSE(prompt.Take(Mouse(yes.right, yes.top + 5, false)));
    EXPECT_FALSE(prompt.Answered());
    // The answer comes only from a left press and release on No's very corner, after every earlier
    // attempt failed.
    EXPECT_FALSE(prompt.Take(Mouse(no.left, no.top, true)));
    EXPECT_TRUE(prompt.Take(Mouse(no.left, no.top, false)));
    EXPECT_EQ(prompt.Answer(), MessageResult::No);
}

TEST_F(WindowPromptTest, TheBoxSitsInTheMiddleWithItsButtonsInARow)
{
    for (const auto& [width, height] : {std::pair{576, 573}, {792, 573}, {800, 600}}) {
        WindowPrompt prompt =
            Prompt(MessageButtons::YesNoCancel, "Do you want to save changes?", Window(width, height));
        const platform::Rect box = prompt.Box();
        // The box is centred: left+right and top+bottom may differ from the window size by 1,
        // since 573 and similar sizes are odd.
        EXPECT_LE(std::abs((box.left + box.right) - width), 1) << width;
        EXPECT_LE(std::abs((box.top + box.bottom) - height), 1) << width;
        EXPECT_EQ(prompt.Lines(), std::vector<std::string>{"Do you want to save changes?"});
        for (int i = 0; i < 3; ++i) {
            const platform::Rect r = prompt.ButtonPlace(i);
            EXPECT_TRUE(r.left > box.left && r.right < box.right && r.top > box.top && r.bottom < box.bottom) << i;
            if (i > 0) {
                EXPECT_GT(r.left, prompt.ButtonPlace(i - 1).right);
                EXPECT_EQ(r.top, prompt.ButtonPlace(0).top);
            }
        }
        // Every prompt begins with the first button chosen.
        EXPECT_EQ(prompt.Chosen(), 0);
    }
}

TEST_F(WindowPromptTest, TextBreaksAtLineBreaksAndBetweenWordsToFitTheWindow)
{
    const std::string unsaved = "Unsaved changes will be destroyed when level is played!";
    // Measures text with the glyph widths the prompt itself uses, so line lengths compare with the
    // box in pixels.
    const auto width = [](const std::string& text) {
        int w = 0;
        for (char c : text)
            w += FontWidths[CScreen::CharToGlyph(static_cast<std::uint8_t>(c))];
        return w;
    };
    ASSERT_GT(width(unsaved), 576);

    // The two lines of the test play's prompt, each broken where a word no longer fits.
    WindowPrompt prompt =
        Prompt(MessageButtons::YesNoCancel, unsaved + "\r\nDo you want to save changes?", Window(576, 573));
    const std::vector<std::string> lines = prompt.Lines();
    // "\r\n" ends the first sentence; that sentence is too wide for 576, so it must take at least
    // two lines, and the question takes one more.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "Do you want to save changes?");
    std::string joined;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        joined += (i ? " " : "") + lines[i];
    // Joining the broken lines with single spaces gives back the sentence. So each break falls on
    // a space and drops it, without adding or losing text.
    EXPECT_EQ(joined, unsaved);
    for (const std::string& line : lines)
        EXPECT_LE(width(line), prompt.Box().Width() - 28) << line;
    EXPECT_LE(prompt.Box().right, 576);
    EXPECT_GE(prompt.Box().left, 0);

    // A word longer than a line (a path) is cut where the line is full; a lone line feed breaks
    // too, and a break at the end adds no empty line.
    const std::string path(80, 'W');
    WindowPrompt cut = Prompt(MessageButtons::Ok, "Cannot open file " + path + "\nsecond\n", Window(576, 573));
    std::string rest;
    for (const std::string& line : cut.Lines()) {
        EXPECT_LE(width(line), 576) << line;
        rest += line;
    }
    // The space before the long word is dropped at its break, and the word itself is cut with
    // nothing added. The trailing "\n" adds no empty last line.
    EXPECT_EQ(rest, "Cannot open file" + path + "second");
    EXPECT_EQ(cut.Lines().back(), "second");
}

TEST_F(WindowPromptTest, TextTooLongForTheWindowKeepsTheLinesThatFit)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Line\n";
    // Sixty one-word lines cannot fit in 300 pixels of height. The lines that fit are kept, and
    // the last kept one is marked with "...".
    WindowPrompt prompt = Prompt(MessageButtons::Ok, text, Window(576, 300));
    EXPECT_LT(prompt.Lines().size(), 60u);
    EXPECT_EQ(prompt.Lines().back(), "Line...");
    EXPECT_GE(prompt.Box().top, 0);
    EXPECT_LE(prompt.Box().bottom, 300);
    EXPECT_LE(prompt.ButtonPlace(0).bottom, 300);
}

TEST_F(WindowPromptTest, ThePictureShowsTheDimmedWindowTheCaptionTheTextAndTheButtons)
{
    const Pixel behind = platform::RGB565(200, 100, 40);
    WindowPrompt prompt = Prompt(MessageButtons::YesNoCancel, "Do you want to save changes?", Window(576, 573, behind));
    const Surface& picture = prompt.Picture();
    ASSERT_EQ(picture.Width(), 576);
    ASSERT_EQ(picture.Height(), 573);
    const platform::Rect box = prompt.Box();
    // Outside the box the window shows at half its brightness.
    const Pixel dimmed = static_cast<Pixel>((behind >> 1) & 0x7BEF);
    EXPECT_EQ(picture.GetPixel(0, 0), dimmed);
    // The box's left and top edges are inside it, while right and bottom are the first pixels
    // outside.
    EXPECT_EQ(picture.GetPixel(box.left - 1, box.top), dimmed);
    EXPECT_EQ(picture.GetPixel(box.right, box.bottom - 1), dimmed);
    EXPECT_NE(picture.GetPixel(box.left, box.top), dimmed);

    // The caption in its bar, the text below, each button's caption in the middle of it, the
    // chosen one (Yes, to begin with) in the bright face.
    EXPECT_EQ(TextOnRow(picture, box.top + 10), "QUORVIN");
    // The caption's first glyph starts 14 pixels in from the box's left edge.
    EXPECT_EQ(GlyphsOnRow(picture, box.top + 10).front().first, box.left + 14);
    EXPECT_EQ(TextOnRow(picture, box.top + 26 + 12 + 4), "DOYOUWANTTOSAVECHANGES?");  // a space has no ink
    const int buttonRow = prompt.ButtonPlace(0).top + 10;
    EXPECT_EQ(TextOnRow(picture, buttonRow, "fontbright"), "YES");
    EXPECT_EQ(TextOnRow(picture, buttonRow), "NOCANCEL");
    const auto yesGlyphs = GlyphsOnRow(picture, buttonRow, "fontbright");
    const platform::Rect yes = prompt.ButtonPlace(0);
    const int yesWidth = FontWidths[CScreen::CharToGlyph('Y')] + FontWidths[CScreen::CharToGlyph('E')] +
                         FontWidths[CScreen::CharToGlyph('S')];
    // Yes is centred in its button: the offset is (button width − text width) / 2, rounded down by
    // the integer division.
    EXPECT_EQ(yesGlyphs.front().first, yes.left + (yes.Width() - yesWidth) / 2);

    // Choosing another button moves the bright face and the frame to it.
    const Pixel yesEdge = picture.GetPixel(yes.left, yes.top);
    prompt.Take(Key(platform::VK_RIGHT));
    const Surface& after = prompt.Picture();
    EXPECT_EQ(TextOnRow(after, buttonRow, "fontbright"), "NO");
    EXPECT_EQ(TextOnRow(after, buttonRow), "YESCANCEL");
    EXPECT_EQ(after.GetPixel(prompt.ButtonPlace(1).left, prompt.ButtonPlace(1).top), yesEdge);
    EXPECT_NE(after.GetPixel(yes.left, yes.top), yesEdge);
}

TEST_F(WindowPromptTest, WithoutABrightFaceTheChosenButtonKeepsTheNormalOne)
{
    // With no bright face, the chosen button is drawn in the normal face, so the default "font"
    // reading still finds "OK".
    font.bright = nullptr;
    WindowPrompt prompt = Prompt(MessageButtons::Ok);
    EXPECT_EQ(TextOnRow(prompt.Picture(), prompt.ButtonPlace(0).top + 10), "OK");
}

}  // namespace
