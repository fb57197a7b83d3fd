/*
 * Draws a message box over a dimmed copy of the window and turns the window's events into the
 * box's answer. The constructor fills the button list from the kind of box, dims the backdrop and
 * then runs Layout, which needs the buttons' captions to size them. Layout wraps and trims the
 * text, then places the box and its buttons. Take changes the chosen, pressed and answered state
 * and marks the picture stale, and Picture redraws from the backdrop only when it is stale. The
 * font lives in one function-local object: SetPromptFont replaces it, and a prompt reads it by
 * reference.
 */
#include "platform/WindowPrompt.h"

#include <algorithm>

#include "platform/Picture.h"
#include "platform/VirtualKeys.h"

namespace platform {

namespace {

PromptFont& Font()
{
    // Constructed on first call. SetPromptFont and GetPromptFont reach this same object, and a
    // prompt built with GetPromptFont() keeps a reference to it.
    static PromptFont font;
    return font;
}

// Measures of the box, in the window's pixels. The font's glyphs are 18 pixels high.
constexpr int Margin = 8;          // kept free at the window's edges
constexpr int Padding = 14;        // between the box's edge and what it holds
constexpr int CaptionHeight = 26;  // the caption's bar
constexpr int LineHeight = 22;
constexpr int ButtonHeight = 28;
constexpr int ButtonMinWidth = 84;
constexpr int ButtonGap = 14;
constexpr int MinBoxWidth = 240;

constexpr Pixel BoxFill = RGB565(18, 24, 44);
constexpr Pixel CaptionFill = RGB565(44, 60, 112);
constexpr Pixel Edge = RGB565(120, 136, 190);
constexpr Pixel ButtonFill = RGB565(34, 46, 84);
constexpr Pixel ButtonPressedFill = RGB565(62, 82, 144);
constexpr Pixel ChosenEdge = RGB565(235, 235, 255);

// Paints the four edges as strips lying inside r, so the frame never grows the rectangle; each
// corner is painted twice.
void Frame(Surface& dst, const Rect& r, int thickness, Pixel colour)
{
    dst.FillRect({r.left, r.top, r.right, r.top + thickness}, colour);
    dst.FillRect({r.left, r.bottom - thickness, r.right, r.bottom}, colour);
    dst.FillRect({r.left, r.top, r.left + thickness, r.bottom}, colour);
    dst.FillRect({r.right - thickness, r.top, r.right, r.bottom}, colour);
}

// Each colour at half its brightness: the window behind a prompt takes no input.
void Dim(Surface& s)
{
    // Shifting a 5-6-5 pixel right halves each field, but it carries each field's lowest bit into
    // the top of the field below; the mask clears those carried bits. This runs once, in the
    // constructor, on the backdrop.
    for (int y = 0; y < s.Height(); ++y) {
        Pixel* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x)
            row[x] = static_cast<Pixel>((row[x] >> 1) & 0x7BEF);
    }
}

}  // namespace

void SetPromptFont(PromptFont font) { Font() = std::move(font); }
const PromptFont& GetPromptFont() { return Font(); }

// Yes/No has no Cancel, so closing the box counts as No. Yes/No/Cancel, and any value outside the
// listed cases, fall through to Cancel.
MessageResult WindowPrompt::Dismissal(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::YesNo: return MessageResult::No;
    case MessageButtons::YesNoCancel: break;
    }
    return MessageResult::Cancel;
}

// Each button starts with an empty place, which Layout, run last, fills in. The backdrop is dimmed
// once here, and every redraw starts from it.
WindowPrompt::WindowPrompt(const PromptFont& font, std::string caption, const std::string& text,
                           MessageButtons buttons, Surface window)
    : font_(font), caption_(std::move(caption)), buttons_(buttons), backdrop_(std::move(window))
{
    switch (buttons) {
    case MessageButtons::Ok: buttonList_ = {{"OK", MessageResult::Ok, {}}}; break;
    case MessageButtons::YesNo:
        buttonList_ = {{"Yes", MessageResult::Yes, {}}, {"No", MessageResult::No, {}}};
        break;
    case MessageButtons::YesNoCancel:
        buttonList_ = {{"Yes", MessageResult::Yes, {}},
                       {"No", MessageResult::No, {}},
                       {"Cancel", MessageResult::Cancel, {}}};
        break;
    }
    Dim(backdrop_);
    Layout(text);
}

// Sums the advance widths. A character with no glyph, or with a glyph beyond the advance table,
// adds nothing, just as DrawText skips it, so measured and drawn widths agree.
int WindowPrompt::TextWidth(const std::string& text) const
{
    int width = 0;
    for (char c : text) {
        const int glyph = font_.glyphOf(static_cast<unsigned char>(c));
        if (glyph >= 0 && glyph < static_cast<int>(font_.advances.size()))
            width += font_.advances[glyph];
    }
    return width;
}

void WindowPrompt::DrawText(Surface& dst, const std::string& text, int x, int y, bool bright) const
{
    // The chosen button's caption uses the bright face only when the font has one.
    const platform::Picture* face = bright && font_.bright ? font_.bright : font_.face;
    for (char c : text) {
        const int glyph = font_.glyphOf(static_cast<unsigned char>(c));
        if (glyph < 0 || glyph >= static_cast<int>(font_.advances.size()))
            continue;
        face->Draw(dst, x, y, glyph);
        x += font_.advances[glyph];
    }
}

std::vector<std::string> WindowPrompt::Wrap(const std::string& text, int width) const
{
    std::vector<std::string> lines;
    std::string paragraph;
    auto wrapParagraph = [&] {
        std::string line;
        std::size_t at = 0;
        // Running up to at == size handles the last word, which has no space after it. An empty
        // paragraph yields one empty word and so one empty line.
        while (at <= paragraph.size()) {
            std::size_t end = paragraph.find(' ', at);
            if (end == std::string::npos)
                end = paragraph.size();
            std::string word = paragraph.substr(at, end - at);
            at = end + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (TextWidth(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty())
                lines.push_back(line);
            // A word wider than a line alone (a long path) is cut where the line is full.
            while (TextWidth(word) > width) {
                // Starting at one character keeps each cut making progress, even when a single
                // glyph is wider than the line. Example with 10-pixel glyphs and width 50:
                // "abcdefghij" gives "abcde", and the rest, "fghij", fits and becomes the new
                // line.
                std::size_t fits = 1;
                while (fits < word.size() && TextWidth(word.substr(0, fits + 1)) <= width)
                    ++fits;
                lines.push_back(word.substr(0, fits));
                word.erase(0, fits);
            }
            line = word;
        }
        lines.push_back(line);
        paragraph.clear();
    };
    // A line break ends a paragraph. "\r\n" counts as one break, and a lone "\r" or "\n" as one
    // break each.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            wrapParagraph();
        } else {
            paragraph += text[i];
        }
    }
    wrapParagraph();
    // A text ending in line breaks would leave empty lines at the end; these are dropped, but one
    // line always stays, so empty text gives one empty line.
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

void WindowPrompt::Layout(const std::string& text)
{
    const int windowWidth = backdrop_.Width(), windowHeight = backdrop_.Height();
    // The widest a line may be is the window less its margins and the box's padding, e.g. 640 - 16
    // - 28 = 596; it is never negative.
    const int widest = std::max(0, windowWidth - 2 * Margin - 2 * Padding);
    lines_ = Wrap(text, widest);

    int rowWidth = 0;
    for (PromptButton& b : buttonList_) {
        // Until the buttons are placed, place.right holds each button's width: the caption's width
        // plus 24, and at least ButtonMinWidth. Three 84-pixel buttons make a row of 84 + 98 + 98
        // = 280.
        b.place.right = std::max(ButtonMinWidth, TextWidth(b.caption) + 24);
        rowWidth += b.place.right + (rowWidth ? ButtonGap : 0);
    }
    // A text too long for the window keeps the lines that fit, the last of them cut short.
    const int fixedHeight = CaptionHeight + 12 + 10 + ButtonHeight + Padding;
    const int fitting = std::max(1, (windowHeight - 2 * Margin - fixedHeight) / LineHeight);
    if (static_cast<int>(lines_.size()) > fitting) {
        lines_.resize(fitting);
        lines_.back() += "...";
    }
    int contentWidth = std::max(rowWidth, TextWidth(caption_));
    for (const std::string& line : lines_)
        contentWidth = std::max(contentWidth, TextWidth(line));
    // The box is at least MinBoxWidth wide, but never wider than the window less its margins. A
    // 200-pixel window gives min(240, 184) = 184, and left = (200 - 184) / 2 = 8.
    const int width = std::min(std::max(MinBoxWidth, contentWidth + 2 * Padding), windowWidth - 2 * Margin);
    const int height = fixedHeight + static_cast<int>(lines_.size()) * LineHeight;
    box_.left = (windowWidth - width) / 2;
    // A box taller than the window, possible because one line is always kept, starts at the
    // window's top.
    box_.top = std::max(0, (windowHeight - height) / 2);
    box_.right = box_.left + width;
    box_.bottom = box_.top + height;

    // The row of buttons is centred in the box, on a line Padding above the box's bottom.
    int x = box_.left + (width - rowWidth) / 2;
    const int top = box_.bottom - Padding - ButtonHeight;
    for (PromptButton& b : buttonList_) {
        // The width is read before place is overwritten.
        const int w = b.place.right;
        b.place = {x, top, x + w, top + ButtonHeight};
        x += w + ButtonGap;
    }
}

// Cached until Take marks it stale. Each redraw starts from a fresh copy of the dimmed backdrop,
// so nothing of an earlier state is left behind.
const Surface& WindowPrompt::Picture()
{
    if (drawn_)
        return picture_;
    picture_ = backdrop_;
    Surface& s = picture_;
    s.FillRect(box_, BoxFill);
    s.FillRect({box_.left, box_.top, box_.right, box_.top + CaptionHeight}, CaptionFill);
    Frame(s, box_, 2, Edge);
    // A two-pixel line across the bottom of the caption bar.
    s.FillRect({box_.left, box_.top + CaptionHeight - 1, box_.right, box_.top + CaptionHeight + 1}, Edge);
    DrawText(s, caption_, box_.left + Padding, box_.top + 5, false);
    int y = box_.top + CaptionHeight + 12;
    for (const std::string& line : lines_) {
        DrawText(s, line, box_.left + Padding, y, false);
        y += LineHeight;
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        const PromptButton& b = buttonList_[i];
        const bool chosen = i == chosen_;
        // The button under a held left press takes the pressed fill; the chosen one gets a
        // thicker, lighter edge and the bright caption.
        s.FillRect(b.place, i == pressed_ ? ButtonPressedFill : ButtonFill);
        Frame(s, b.place, chosen ? 2 : 1, chosen ? ChosenEdge : Edge);
        // Layout made each button at least 24 pixels wider than its caption, so the caption sits
        // at least 12 pixels in from each side.
        const int textX = b.place.left + (b.place.Width() - TextWidth(b.caption)) / 2;
        DrawText(s, b.caption, textX, b.place.top + 6, chosen);
    }
    drawn_ = true;
    return picture_;
}

// Rectangles are half-open, so right and bottom edges belong to no button; the result is -1 when
// no button is under the point.
int WindowPrompt::ButtonAt(int x, int y) const
{
    for (int i = 0; i < ButtonCount(); ++i) {
        const Rect& r = buttonList_[i].place;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

void WindowPrompt::Press(int index)
{
    // The index is a valid button: Take passes chosen_, which stays within the list, or a pressed_
    // that is not negative.
    answer_ = buttonList_[index].answer;
    answered_ = true;
}

bool WindowPrompt::Take(const Event& e)
{
    // Once the prompt is answered, events change nothing and the picture stays as drawn.
    if (answered_)
        return true;
    const int count = ButtonCount();
    switch (e.type) {
    case Event::Type::KeyDown:
        switch (e.key) {
        case VK_RETURN:
        // chosen_ starts at 0, the first button, which is OK or Yes.
        case VK_SPACE: Press(chosen_); break;
        case VK_ESCAPE:
            answer_ = Dismissal(buttons_);
            answered_ = true;
            break;
        case VK_LEFT: chosen_ = std::max(0, chosen_ - 1); break;
        case VK_RIGHT: chosen_ = std::min(count - 1, chosen_ + 1); break;
        // Tab wraps around, and Shift+Tab adds count - 1, one step back modulo count. With 3
        // buttons and button 0 chosen, (0 + 2) % 3 = 2.
        case VK_TAB: chosen_ = (chosen_ + (shift_ ? count - 1 : 1)) % count; break;
        // Shift is tracked from its own down and up events.
        case VK_SHIFT: shift_ = true; break;
        default: break;
        }
        break;
    case Event::Type::KeyUp:
        if (e.key == VK_SHIFT)
            shift_ = false;
        break;
    case Event::Type::MouseButton:
        // Only the left button (0) works the prompt.
        if (e.button != 0)
            break;
        if (e.down) {
            // A press off every button gives -1, so its release answers nothing.
            pressed_ = ButtonAt(e.x, e.y);
            if (pressed_ >= 0)
                chosen_ = pressed_;
        } else {
            // A button answers when the press that began on it also ends on it.
            if (pressed_ >= 0 && ButtonAt(e.x, e.y) == pressed_)
                Press(pressed_);
            // Wherever it is released, the press ends; released off its own button, it answers
            // nothing.
            pressed_ = -1;
        }
        break;
    case Event::Type::Close:
    case Event::Type::Quit:
        answer_ = Dismissal(buttons_);
        answered_ = true;
        break;
    case Event::Type::MouseMotion:
    case Event::Type::FocusGained:
    // These events leave the picture as it is, so the cached one is reused.
    case Event::Type::FocusLost: return answered_;
    }
    // Any other event, even a key that changed nothing, makes Picture redraw.
    drawn_ = false;
    return answered_;
}

}  // namespace platform
