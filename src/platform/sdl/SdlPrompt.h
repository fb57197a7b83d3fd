#pragma once
#include <functional>

#include "platform/Surface.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

class WindowPrompt;
enum class MessageResult;

// Runs a prompt shown inside the window the way SDL runs its own box: a loop of its own over
// the window's events until the prompt is answered, the pointer shown and free meanwhile and
// held again afterwards. `show` presents the prompt's picture; it runs at the start and after
// each batch of events; pointer positions reach the prompt through toPicture. Nothing else sees
// the events the prompt takes, except a change of the window's focus and the system's request to
// quit, which are handed on once the prompt is answered: a quit answers it as its close button
// does, and then ends the program.
MessageResult RunSdlPrompt(WindowPrompt& prompt, const std::function<void(const Surface&)>& show,
                           const WindowToFrame& toPicture);

}  // namespace platform
