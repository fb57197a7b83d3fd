#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

namespace platform {

class Picture;

// The game's bitmap font as a prompt writes with it: glyph cells of a picture, the glyph of
// each character and the advance width of each glyph. The platform has no font of its own: the
// program hands its font down once its pictures are loaded, and takes it back before they go.
struct PromptFont {
    const Picture* face = nullptr;
    const Picture* bright = nullptr;  // the chosen button's caption; the normal face when missing
    std::function<int(unsigned char)> glyphOf;
    std::span<const std::int8_t> advances;

    bool Usable() const { return face && glyphOf && !advances.empty(); }
};
void SetPromptFont(PromptFont font);
const PromptFont& GetPromptFont();

// A message box drawn inside the program's own window, for a machine whose system box cannot
// show. It answers as the system box does: Return or Space presses the chosen button (Yes, or
// OK, to begin with), Left and Right, Tab and Shift+Tab choose, a click presses a button, and
// Esc or the window's close button give the answer of a box closed without one. The backend
// runs the modal loop: it hands over the window's events and shows Picture() after them.
class WindowPrompt {
public:
    // `window` is what the window shows now, in its own pixels; the prompt lies over it.
    WindowPrompt(const PromptFont& font, std::string caption, const std::string& text, MessageButtons buttons,
                 Surface window);

    // Takes one event of the window; true once the prompt is answered.
    bool Take(const Event& event);
    bool Answered() const { return answered_; }
    // The button pressed, or the answer of a box closed without one.
    MessageResult Answer() const { return answered_ ? answer_ : Dismissal(buttons_); }
    // The window with the prompt over it.
    const Surface& Picture();

    // What Esc and the window's close button answer: Cancel, No of Yes/No, OK of OK alone.
    static MessageResult Dismissal(MessageButtons buttons);

    // The layout, in the window's pixels.
    Rect Box() const { return box_; }
    int ButtonCount() const { return static_cast<int>(buttonList_.size()); }
    Rect ButtonPlace(int index) const { return buttonList_[index].place; }
    MessageResult ButtonAnswer(int index) const { return buttonList_[index].answer; }
    int Chosen() const { return chosen_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    struct PromptButton {
        std::string caption;
        MessageResult answer;
        Rect place;
    };
    int TextWidth(const std::string& text) const;
    void DrawText(Surface& dst, const std::string& text, int x, int y, bool bright) const;
    // The text broken into lines no wider than `width`: at its line breaks, then between words,
    // and inside a word that is wider alone.
    std::vector<std::string> Wrap(const std::string& text, int width) const;
    void Layout(const std::string& text);
    int ButtonAt(int x, int y) const;
    void Press(int index);

    const PromptFont& font_;
    std::string caption_;
    MessageButtons buttons_;
    std::vector<PromptButton> buttonList_;
    std::vector<std::string> lines_;
    Rect box_;
    Surface backdrop_;  // the window dimmed
    Surface picture_;
    bool drawn_ = false;
    int chosen_ = 0;
    int pressed_ = -1;  // the button under a left press still held
    bool shift_ = false;
    bool answered_ = false;
    MessageResult answer_ = MessageResult::Cancel;
};

}  // namespace platform
