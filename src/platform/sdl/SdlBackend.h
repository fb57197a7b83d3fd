#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/Backend.h"
#include "platform/FrameFit.h"
#include "platform/sdl/SdlBoxes.h"
#include "platform/sdl/SdlPicture.h"
#include "platform/sdl/SdlRasteriser.h"
#include "platform/sdl/SdlSound.h"
#include "platform/sdl/SdlWindow.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class ImGuiPanel;

// The real machine, in rooms: the window (SdlWindow) and its picture (SdlPicture), sound
// (SdlSound), the window's events (SdlInput), the message boxes (SdlBoxes), and what differs
// between SDL versions (SdlVersion). This class only joins them into a Backend.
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

    // False: message and error boxes skip the system's box and show inside the window, as they
    // do where the system's box cannot show. For tests.
    bool systemBoxes = true;
    // True: a box before the window opens one of its own on a video driver that shows nothing,
    // where a test pushes its answer. For tests.
    bool showsOnBlindVideo = false;

    SDL_Window* Window() const { return window_.Get(); }
    // Whether the frame is drawn into the window's surface here, not by SDL's renderer.
    bool PresentsOnWindowSurface() const { return picture_.OnWindowSurface(); }
    SDL_Renderer* Renderer() const { return picture_.Renderer(); }
    // Where a frame pixel's middle shows in the window, and back: the fit of the frame and its
    // inverse, through which every pointer position passes.
    Point FrameToWindow(Point frame) const { return picture_.FrameToWindow(frame); }
    Point WindowToFrame(Point window) const { return picture_.WindowToFrame(window); }

private:
    // The editor's panel, when the window hosts one: drawn right of the display's picture and
    // fed the window's events. A window without a panel works as before.
    ImGuiPanel* PanelUi();
    bool PanelBeside() const;
    // Where the boxes show now.
    BoxPlace PlaceOfBoxes() const;

    RendererProbe probe_;
    std::unique_ptr<ImGuiPanel> panelUi_;
    SdlWindow window_;
    SdlPicture picture_{window_};
    SdlBoxes boxes_{window_, picture_};
    SdlSound sound_;
};

}  // namespace platform
