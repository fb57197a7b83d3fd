#pragma once
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "platform/Backend.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class ImGuiPanel;

// The real machine: an SDL window with a streaming RGB565 texture, SDL_mixer for sound.
class SdlBackend : public Backend {
public:
    // appId names the program to the desktop: the window class and app id that its desktop entry
    // matches (none when empty).
    explicit SdlBackend(const std::string& appId = {});
    ~SdlBackend() override;

    void CreateWindow(const std::string& caption, int clientWidth, int clientHeight) override;
    void SetCaption(const std::string& caption) override;
    void SetBorderStyle(BorderStyle style) override;
    void SetClientSize(int width, int height) override;
    void DestroyWindow() override;
    void OpenDisplay(bool fullScreen, int width, int height) override;
    void CloseDisplay() override;
    void Present(const Surface& frame) override;
    void SetCursorVisible(bool visible) override;
    void SetRelativeMouse(bool on) override;
    bool PollEvent(Event& event) override;
    void WaitEvent(std::uint32_t timeoutMs) override;
    bool MakeWindowSeen() override;
    void ShowErrorBox(const std::string& caption, const std::string& message) override;
    MessageResult ShowMessageBox(const std::string& caption, const std::string& text,
                                 MessageButtons buttons) override;
    std::unique_ptr<Mixer> OpenMixer() override;
    void PrepareSound(std::span<const unsigned char> wave) override;

    // Samples in the output's format (44100 Hz, 16 bits, stereo), allocated by SDL; none when
    // the conversion failed.
    struct Samples {
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
    };
    // A sound being converted ahead of its load, on a thread of its own: the bytes it comes
    // from and the samples to come.
    struct PreparedSound {
        std::span<const unsigned char> wave;
        std::future<Samples> samples;
    };
    // The samples of a WAVE converted to the output's format as SDL_mixer converts them when it
    // loads one; none when the bytes are no usable WAVE. Needs no SDL subsystem.
    static Samples ConvertWave(std::span<const unsigned char> wave);

    // False: message and error boxes skip the system's box and show inside the window, as they
    // do where the system's box cannot show. For tests.
    bool systemBoxes = true;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    // The editor's panel, when the window hosts one: drawn right of the display's picture and
    // fed the window's events. A window without a panel works as before.
    ImGuiPanel* PanelUi();
    // Draws the frame's texture, as the window's size is now, and presents it.
    void ShowFrame();
    // The frame scaled up by the whole multiple `factor`, to be scaled smoothly to its place of
    // placeWidth x placeHeight; nullptr when it cannot be made, the frame shows as it is, or the
    // frame's texture is scaled smoothly itself.
    SDL_Texture* ScaledFrame(int factor, int placeWidth, int placeHeight);
    // Shows the ground alone: black, with the panel's face beside the display in a window with
    // a panel.
    void ShowGround();
    // Shows the last frame again (or the ground, before the display's first frame), after the
    // window changed its size or was uncovered, as no frames run while another window has the
    // focus or a state change pauses them.
    void ShowAgain();
    // Asks for full screen again where the window manager took the window out of it.
    void RegainFullScreen();
    // Whether a full-screen window's size may be the screen's while the window shows smaller.
    static bool SizeMayBeStale();
    // Follows a full-screen window's size: whether it filled the screen and shrank since.
    void NoteWindowSize(int width, int height);
    // Holds the window at its client size, which window managers that tile take as a window to
    // float.
    void KeepClientSize(int width, int height);
    // Waits for the display's next refresh, where the renderer does not wait for it itself.
    void PaceLikeVBlank();
    // Whether the system's box is tried first.
    bool SystemBoxes() const;
    // The message box inside the window, where the system's box cannot show.
    MessageResult PromptInWindow(const std::string& caption, const std::string& text, MessageButtons buttons);

    std::unique_ptr<ImGuiPanel> panelUi_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int scaledFactor_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool fullScreen_ = false;
    bool relative_ = false;
    bool bordered_ = true;
    bool placeWindow_ = false;  // a place was asked for the window
    int windowedLeft_ = 0, windowedTop_ = 0;
    bool softwareRenderer_ = false;
    bool shownOnce_ = false;              // the window has shown a picture
    bool showAgain_ = false;              // the window needs its picture again
    bool frameInTexture_ = false;         // the display's texture holds a frame
    bool focusLostInFullScreen_ = false;  // another window took the focus while full screen
    bool filledScreen_ = false;           // the full-screen window had the screen's size
    bool shrankFromScreen_ = false;       // and has a smaller one now
    bool frameSmooth_ = false;  // the frame's texture itself is scaled smoothly
    // Nonzero when the presents are paced here: the renderer accepts the wait for the vertical
    // blank but does not wait.
    std::chrono::steady_clock::duration refreshPeriod_{};
    std::chrono::steady_clock::time_point nextRefresh_{};
    std::vector<PreparedSound> prepared_;  // handed to the mixer when it opens
};

// Maps an SDL key to the virtual-key code the game reads; 0 for keys the game has no code for.
int VirtualKeyFromSdl(int sdlKeycode);

// For tests: an event as the window would deliver it, read once SDL's own queue is empty, in the
// order handed in. SDL's queue itself takes pushed events too, but not on every SDL: SDL 2's
// interface over SDL 3 fails on a pushed text event.
void DeliverEventForTests(const SDL_Event& event);

}  // namespace platform
