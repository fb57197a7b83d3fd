#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/GameError.h"
#include "platform/Panel.h"
#include "platform/sdl/ImGuiPanel.h"
#include "platform/sdl/SdlDrivers.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVersion.h"

namespace platform {

SdlBackend::SdlBackend(const std::string& appId)
{
    PrepareSdl(appId);
    // Before SDL's video starts here, while this process has no other thread.
    const char* video = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    probe_.Start(video && VideoDriverShowsNothing(video));
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const VideoSession session{Sdl().overSdl3, named("WAYLAND_DISPLAY"), named("DISPLAY"), named("SDL_VIDEODRIVER")};
    // A graphics context takes a third of a second at most in the probe; a probe that hangs in a
    // driver leaves the session's own choice.
    if (session.WorthAsking() && probe_.WaitDone(2000) && PreferXWayland(session, probe_.Report()))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's close button is one close request: SDL would follow it with a quit event of
    // its own, which asks a second time once the editor's save prompt has been cancelled.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The ball steers by the mouse's own counts: motion is not divided by the display's scale,
    // or it would be weaker on every larger monitor.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        throw EGameError(std::string("The video system could not start: ") + SDL_GetError());
    DecideSdlFacts();
    // X11 would put a window's surface on a texture of an OpenGL renderer of its own, which
    // without a graphics driver is Mesa's rasteriser again; its own surface is sent as it is. A
    // setting from the environment stays.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    picture_.probe = &probe_;
    picture_.panelBeside = [this] { return PanelBeside(); };
    picture_.drawPanel = [this](SDL_Renderer* renderer) {
        if (HostedPanel()->visible && PanelUi())
            panelUi_->Draw(*HostedPanel(), renderer);
    };
    picture_.preparePanel = [this](SDL_Renderer* renderer) {
        SdlPicture::PanelNext next;
        float left = 0;
        if (HostedPanel()->visible && PanelUi()) {
            next.changed = panelUi_->Build(*HostedPanel(), renderer, &left);
            next.overFrame = left < static_cast<float>(HostedPanel()->left);
        }
        return next;
    };
    picture_.dropRenderer = [this] {
        if (panelUi_)
            panelUi_->DropRenderer();
    };
}

SdlBackend::~SdlBackend()
{
    DestroyWindow();
    SDL_Quit();
}

void SdlBackend::CreateWindow(const std::string& caption, int w, int h)
{
    window_.Create(caption, w, h);
    picture_.NewWindow();
}

ImGuiPanel* SdlBackend::PanelUi()
{
    if (!panelUi_ && window_.Get() && HostedPanel())
        panelUi_ = std::make_unique<ImGuiPanel>(window_.Get());
    return panelUi_.get();
}

bool SdlBackend::PanelBeside() const { return !window_.FullScreen() && HostedPanel(); }

void SdlBackend::SetCaption(const std::string& caption) { window_.SetCaption(caption); }

void SdlBackend::SetBorderStyle(BorderStyle style) { window_.SetBordered(style != BorderStyle::None); }

void SdlBackend::SetClientSize(int width, int height) { window_.SetClientSize(width, height); }

void SdlBackend::DestroyWindow()
{
    CloseDisplay();
    panelUi_.reset();
    window_.Destroy();
}

void SdlBackend::OpenDisplay(bool fullScreen, int width, int height)
{
    if (!window_.Get())
        throw EGameError("The display has no window");
    CloseDisplay();
    if (fullScreen)
        window_.EnterFullScreen();
    else
        window_.LeaveFullScreen();
    picture_.Open(width, height, waitVBlank);
}

void SdlBackend::CloseDisplay() { picture_.Close(); }

void SdlBackend::Present(const Surface& frame) { picture_.Present(frame); }

bool SdlBackend::MakeWindowSeen() { return picture_.MakeSeen(); }

void SdlBackend::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::SetRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

bool SdlBackend::PollEvent(Event& out)
{
    // The panel's clicks and edits of the frames drawn so far run now, between frames.
    if (panelUi_)
        panelUi_->RunPending();
    SDL_Event e;
    while (NextSdlEvent(e)) {
        ImGuiPanel* ui = HostedPanel() && HostedPanel()->visible ? PanelUi() : nullptr;
        // A key let go while the panel is hidden (a key that started test play) is let go there too.
        if (!ui && e.type == SDL_KEYUP)
            ui = panelUi_.get();
        if (ui && ui->ProcessEvent(e))
            continue;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: window_.FocusGained(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: window_.FocusLost(); break;
            // No frames run while another window has the focus: the picture is drawn here for
            // the window's new size, or where it was covered, once the queue is empty.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                window_.Sized(e.window.data1, e.window.data2);
                picture_.ShowAgainLater();
                break;
            case SDL_WINDOWEVENT_EXPOSED: picture_.Exposed(); break;
            default: break;
            }
        }
        if (TranslateSdlEvent(e, out, [this](Point p) { return picture_.WindowToFrame(p); }))
            return true;
    }
    picture_.ShowAgainIfAsked();
    return false;
}

void SdlBackend::WaitEvent(std::uint32_t timeoutMs) { WaitForSdlEvent(timeoutMs); }

BoxPlace SdlBackend::PlaceOfBoxes() const
{
    // The smoke tests' seam: the real program with its boxes inside the window, as where the
    // system's box cannot show.
    const char* none = std::getenv("QUORVIN_TEST_NO_SYSTEM_BOX");
    BoxPlace place;
    place.systemBoxesAllowed = systemBoxes && !(none && *none && std::strcmp(none, "0") != 0);
    place.fullScreen = window_.FullScreen();
    place.editorWindow = HostedPanel() != nullptr;
    place.xwayland = Sdl().xwayland;
    place.videoShows = !Sdl().videoShowsNothing || showsOnBlindVideo;
    return place;
}

void SdlBackend::ShowErrorBox(const std::string& caption, const std::string& message)
{
    boxes_.ShowError(caption, message, PlaceOfBoxes());
}

MessageResult SdlBackend::ShowMessageBox(const std::string& caption, const std::string& text,
                                         MessageButtons buttons)
{
    return boxes_.Ask(caption, text, buttons, PlaceOfBoxes());
}

std::unique_ptr<Mixer> SdlBackend::OpenMixer() { return sound_.Open(); }

void SdlBackend::PrepareSound(std::span<const unsigned char> wave) { sound_.Prepare(wave); }

}  // namespace platform
