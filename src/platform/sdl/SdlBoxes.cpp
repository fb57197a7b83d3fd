#include "platform/sdl/SdlBoxes.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/GameError.h"
#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlPicture.h"
#include "platform/sdl/SdlPrompt.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

namespace {

// SDL's own box runs a loop of its own that never reads SDL's queue, where SDL leaves the quit it
// makes of SIGTERM and SIGINT: while it waits, the two signals end the program here instead, as
// a quit after the box's close button would. The handler only writes to a pipe; a thread beside
// the box reads it.
class SignalsEndTheProgram {
public:
    SignalsEndTheProgram()
    {
        if (::pipe(fds_) != 0)
            return;
        writeEnd = fds_[1];
        struct sigaction action {};
        action.sa_handler = &SignalsEndTheProgram::Note;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i)
            sigaction(Signals[i], &action, &before_[i]);
        watch_ = std::thread([this] { Watch(); });
    }
    ~SignalsEndTheProgram()
    {
        if (!watch_.joinable())
            return;
        for (int i = 0; i < 2; ++i)
            sigaction(Signals[i], &before_[i], nullptr);
        writeEnd = -1;
        const char stop = 's';
        (void)!::write(fds_[1], &stop, 1);
        watch_.join();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    SignalsEndTheProgram(const SignalsEndTheProgram&) = delete;
    SignalsEndTheProgram& operator=(const SignalsEndTheProgram&) = delete;

private:
    static constexpr int Signals[2] = {SIGTERM, SIGINT};
    static inline std::atomic<int> writeEnd{-1};
    static void Note(int)
    {
        const int saved = errno;
        const char signalled = 'q';
        if (const int fd = writeEnd.load(); fd >= 0)
            (void)!::write(fd, &signalled, 1);
        errno = saved;
    }
    void Watch()
    {
        char got = 0;
        while (::read(fds_[0], &got, 1) < 0 && errno == EINTR) {
        }
        if (got == 'q')
            std::quick_exit(GetApplication().StatusOnQuit());
    }
    int fds_[2] = {-1, -1};
    struct sigaction before_[2] {};
    std::thread watch_;
};

}  // namespace

bool SystemBoxServes(const BoxPlace& place)
{
    return place.systemBoxesAllowed && !place.fullScreen && !(place.xwayland && place.editorWindow);
}

void SdlBoxes::ShowError(const std::string& caption, const std::string& message, const BoxPlace& place)
{
    if (SystemBoxServes(place)) {
        SignalsEndTheProgram signals;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), window_.Get()) == 0)
            return;
    }
    // SDL's box needs a helper program on some desktops (zenity on Wayland): where it cannot
    // show, the same box shows inside the window.
    Drawn(caption, message, MessageButtons::Ok, place);
}

MessageResult SdlBoxes::Ask(const std::string& caption, const std::string& text, MessageButtons buttons,
                            const BoxPlace& place)
{
    if (SystemBoxServes(place)) {
        std::vector<SDL_MessageBoxButtonData> list;
        const int enterDefault = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        const int escDefault = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        switch (buttons) {
        case MessageButtons::Ok:
            list = {{enterDefault | escDefault, static_cast<int>(MessageResult::Ok), "OK"}};
            break;
        case MessageButtons::YesNo:
            list = {{enterDefault, static_cast<int>(MessageResult::Yes), "Yes"},
                    {escDefault, static_cast<int>(MessageResult::No), "No"}};
            break;
        case MessageButtons::YesNoCancel:
            list = {{enterDefault, static_cast<int>(MessageResult::Yes), "Yes"},
                    {0, static_cast<int>(MessageResult::No), "No"},
                    {escDefault, static_cast<int>(MessageResult::Cancel), "Cancel"}};
            break;
        }
        SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window_.Get(), caption.c_str(), text.c_str(),
                                static_cast<int>(list.size()), list.data(), nullptr};
        int pressed = -1;
        SignalsEndTheProgram signals;
        if (SDL_ShowMessageBox(&data, &pressed) == 0)
            return pressed < 0 ? WindowPrompt::Dismissal(buttons) : static_cast<MessageResult>(pressed);
    }
    return Drawn(caption, text, buttons, place);
}

MessageResult SdlBoxes::Drawn(const std::string& caption, const std::string& text, MessageButtons buttons,
                              const BoxPlace& place)
{
    const PromptFont& font = GetPromptFont();
    if (!font.Usable())
        return WindowPrompt::Dismissal(buttons);
    // An error before the program's window (no place for the player's data) shows in a window
    // of its own, for as long as it waits.
    const bool ownWindow = !window_.Get();
    if (ownWindow && !place.videoShows)
        return WindowPrompt::Dismissal(buttons);
    if (ownWindow) {
        try {
            window_.Create(caption, 800, 600);
        } catch (const EGameError&) {
            return WindowPrompt::Dismissal(buttons);
        }
        picture_.NewWindow();
    }
    // A box before the display is open (an error at start-up) opens one for as long as it
    // shows, in the window's size.
    const bool ownDisplay = !picture_.Open();
    if (ownDisplay) {
        int w = 0, h = 0;
        window_.Size(w, h);
        try {
            picture_.Open(w, h, true);
        } catch (const EGameError&) {
            picture_.Close();
            if (ownWindow)
                window_.Destroy();
            return WindowPrompt::Dismissal(buttons);
        }
    }
    // The box lies over the frame, or over the whole editor's window, panel and all, which
    // takes no input meanwhile.
    int width = 0, height = 0;
    Surface behind = picture_.ReadBack(width, height);
    WindowPrompt prompt(font, caption, text, buttons, std::move(behind));
    const MessageResult answer = RunSdlPrompt(
        prompt, [&](const Surface& picture) { picture_.ShowWhole(picture); },
        [&](Point window) { return picture_.WindowToFrame(window); });
    if (ownDisplay)
        picture_.Close();
    if (ownWindow)
        window_.Destroy();
    return answer;
}

}  // namespace platform
