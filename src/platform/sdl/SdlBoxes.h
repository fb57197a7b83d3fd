#pragma once
#include <string>

#include "platform/Backend.h"

namespace platform {

class SdlWindow;
class SdlPicture;

// Where SDL's own message box serves: over a window it stays above and takes the keyboard. Over
// a full-screen window it does not (it opens behind it on Wayland, and gets no keyboard focus
// on XWayland), nor over the editor's window on XWayland, which a click raises over it.
struct BoxPlace {
    bool systemBoxesAllowed = true;  // false: the tests' and smoke tests' seam
    bool fullScreen = false;
    bool editorWindow = false;  // a window with the editor's panel
    bool xwayland = false;
    // A box asked for before the program has a window opens one of its own only where the
    // video driver shows it.
    bool videoShows = true;
};
bool SystemBoxServes(const BoxPlace& place);

// The program's message and error boxes: SDL's own where it serves, given the window as its
// parent, else the game's drawn prompt inside the window, in the game's font. While either
// waits, SIGTERM and SIGINT answer it as its close button does and end the program.
class SdlBoxes {
public:
    SdlBoxes(SdlWindow& window, SdlPicture& picture) : window_(window), picture_(picture) {}

    void ShowError(const std::string& caption, const std::string& message, const BoxPlace& place);
    MessageResult Ask(const std::string& caption, const std::string& text, MessageButtons buttons,
                      const BoxPlace& place);

private:
    // The box inside the window; the answer of a box closed without one where it cannot show.
    MessageResult Drawn(const std::string& caption, const std::string& text, MessageButtons buttons,
                        const BoxPlace& place);

    SdlWindow& window_;
    SdlPicture& picture_;
};

}  // namespace platform
