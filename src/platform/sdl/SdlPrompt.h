#pragma once
#include <functional>

#include "platform/Surface.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class WindowPrompt;
enum class MessageResult;

// Runs a prompt shown inside the window the way SDL runs its own box: a loop of its own over
// the window's events until the prompt is answered, the pointer shown and free meanwhile and
// held again afterwards. `show` presents a picture of the whole window; it runs at the start
// and after each batch of events. Nothing else sees the events the prompt takes, except a
// change of the window's focus, which is handed on once the prompt is answered.
MessageResult RunSdlPrompt(WindowPrompt& prompt, const std::function<void(const Surface&)>& show);

// What the renderer's window shows, width x height: the frame's texture (frameWidth x
// frameHeight) at the top-left and then whatever `drawOver` draws, on black. Black alone when
// the renderer cannot draw into a texture.
Surface ReadBackWindow(SDL_Renderer* renderer, SDL_Texture* frame, int frameWidth, int frameHeight, int width,
                       int height, const std::function<void()>& drawOver);

}  // namespace platform
