#pragma once
#include <memory>

#include "platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class ImGuiPanel;

// The real machine: an SDL window with a streaming RGB565 texture, SDL_mixer for sound.
class SdlBackend : public Backend {
public:
    SdlBackend();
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
    void ShowErrorBox(const std::string& caption, const std::string& message) override;
    MessageResult ShowMessageBox(const std::string& caption, const std::string& text,
                                 MessageButtons buttons) override;
    std::unique_ptr<Mixer> OpenMixer() override;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    // The editor's panel, when the window hosts one: drawn right of the display's picture and
    // fed the window's events. A window without a panel works as before.
    ImGuiPanel* PanelUi();
    // The frame scaled up by the largest whole multiple that fits the output; nullptr when it
    // cannot be made or the output shows the frame as it is.
    SDL_Texture* ScaledFrame();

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
};

// Maps an SDL key to the virtual-key code the game reads; 0 for keys the game has no code for.
int VirtualKeyFromSdl(int sdlKeycode);

}  // namespace platform
