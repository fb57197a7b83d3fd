#pragma once
#include <array>
#include <cstdint>
#include <cfloat>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/ImGuiVersion.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class Panel;
class Control;
class EditBox;

// The face of the panel and its buttons: the grey of a classic dialog.
struct PanelColour {
    unsigned char red, green, blue;
};
inline constexpr PanelColour PanelFace{212, 208, 200};

// Draws a Panel's controls through Dear ImGui and turns what the user does with them into the
// controls' User* calls. Those run later, from the message loop (RunPending), never inside a
// frame's drawing: a handler may rebuild the display the panel is drawn on.
class ImGuiPanel {
public:
    explicit ImGuiPanel(SDL_Window* window);
    ~ImGuiPanel();
    ImGuiPanel(const ImGuiPanel&) = delete;
    ImGuiPanel& operator=(const ImGuiPanel&) = delete;

    // Takes the window's event for the panel's toolkit. True when the event is the panel's alone:
    // a mouse press that closes an open list or lands on the panel, or comes while a button
    // pressed there is still held, and the release of such a press. Nothing else should see it.
    bool ProcessEvent(const SDL_Event& event);
    // One ImGui frame of the panel onto the renderer, after the frame's picture: the one Build
    // made, if it has not been drawn yet, else a new one.
    void Draw(const Panel& panel, SDL_Renderer* renderer);
    // Makes the panel's next ImGui frame, for the renderer, without drawing it; true when it
    // draws something else than the frame drawn last. `left` is where its draws may reach
    // (left of the panel when a list is open over the picture).
    bool Build(const Panel& panel, SDL_Renderer* renderer, float* left = nullptr);
    // The renderer is about to go; the next Draw binds to the new one.
    void DropRenderer();
    // Runs the user's actions gathered by the frames since the last call.
    void RunPending();

private:
    struct EditState {
        std::string synced;  // the text the box and the widget agree on
        std::array<char, 256> buffer{};
    };
    void DrawEditBox(EditBox& box);
    // Hands the queued input to the toolkit for one frame; typing and key presses wait while
    // holdTyping.
    void FeedInput(bool holdTyping);
    // Tab and Shift+Tab over the enabled tab stops (given in their tab order), Space and Return
    // on a focused button, Up and Down in a focused list: the keys of this frame.
    void FocusKeys(const std::vector<Control*>& order);
    bool TabPressed();
    void MoveFocus(const std::vector<Control*>& order, int step);
    // After a control's drawing: a control the toolkit made active (a click, a box reached by
    // Tab) has the focus.
    void TakeFocusIfActive(Control& control, unsigned id);

    // Keys, buttons, moves and typed text in the order they came. The toolkit reads key and
    // button state once a frame, so each change waits for a frame of its own: a tap shorter
    // than a frame is still seen pressed for one frame, then released. A key is seen with the
    // modifiers held at its press.
    struct Input {
        enum class Kind { Key, Button, Move, Text };
        Input(Kind kind, int code, bool down, float x = 0, float y = 0, std::string text = {})
            : kind(kind), code(code), down(down), x(x), y(y), text(std::move(text))
        {
        }
        Kind kind;
        int code;  // scancode or button
        bool down;
        float x, y;
        std::string text;
    };
    std::deque<Input> input_;
    std::array<bool, 512> keys_{};  // by scancode, Tab with them
    bool tabWentDown_ = false;  // in this frame's input
    float tabHeldFor_ = 0;  // seconds of the toolkit's frames
    std::uint32_t lastTick_ = 0;  // the program's clock at the last frame
    bool ticked_ = false;
    imguiversion::InputState handed_;  // as the toolkit has it
    std::array<bool, 3> buttons_{};
    float mouseX_ = -FLT_MAX, mouseY_ = -FLT_MAX;  // off the window
    std::array<bool, 3> heldByPanel_{};  // a press the panel took, until its release
    int panelLeft_ = 0, panelTop_ = 0, panelRight_ = 0, panelBottom_ = 0;  // where it was last drawn

    // The keyboard focus: Tab moves it over every enabled control with a tab stop, which the
    // toolkit's own tabbing (edit boxes only) cannot. Null until Tab or a click gives it.
    Control* focus_ = nullptr;
    // A box that Tab reached, until the toolkit edits it: typing waits for it meanwhile.
    const EditBox* focusRequest_ = nullptr;
    int focusRequestFrames_ = 0;

    SDL_Renderer* renderer_ = nullptr;
    bool built_ = false;  // a frame made by Build waits to be drawn
    unsigned long long drawnDigest_ = 0;
    std::vector<std::function<void()>> pending_;
    std::map<const EditBox*, EditState> edits_;
};

}  // namespace platform
