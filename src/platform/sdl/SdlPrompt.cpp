#include "platform/sdl/SdlPrompt.h"

#include <SDL.h>

#include <vector>

#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {

namespace {

// The window's event as the prompt reads it; false for events it has no use for.
bool PromptEvent(const SDL_Event& e, Event& out)
{
    switch (e.type) {
    case SDL_QUIT:
        out = {Event::Type::Close};
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_CLOSE)
            return false;
        out = {Event::Type::Close};
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A key still held from before the prompt (the Return that pressed Test Play, the Esc
        // that ended the play) repeats: its repeats are no answer.
        if (e.key.repeat)
            return false;
        out = {e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp,
               VirtualKeyFromSdl(e.key.keysym.sym)};
        return out.key != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT)
            return false;
        out = {Event::Type::MouseButton};
        out.button = 0;
        out.down = e.type == SDL_MOUSEBUTTONDOWN;
        out.x = e.button.x;
        out.y = e.button.y;
        return true;
    default:
        return false;
    }
}

// What the program must still learn once the prompt is answered: a change of the focus, and a
// sound device that went away meanwhile.
bool KeptForAfter(const SDL_Event& e)
{
    return (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) ||
           e.type == SDL_AUDIODEVICEREMOVED;
}

}  // namespace

MessageResult RunSdlPrompt(WindowPrompt& prompt, const std::function<void(const Surface&)>& show)
{
    // During play the pointer is hidden and held; the prompt wants it for its buttons.
    const SDL_bool relativeWas = SDL_GetRelativeMouseMode();
    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);

    std::vector<SDL_Event> kept;
    show(prompt.Picture());
    SDL_Event e;
    while (!prompt.Answered() && SDL_WaitEvent(&e)) {
        // Everything that has come is taken before the next picture, so that a stream of
        // pointer motion never waits for a present each.
        do {
            Event event;
            if (KeptForAfter(e))
                kept.push_back(e);
            else if (PromptEvent(e, event) && prompt.Take(event))
                break;
        } while (SDL_PollEvent(&e));
        show(prompt.Picture());
    }

    SDL_ShowCursor(cursorWas);
    SDL_SetRelativeMouseMode(relativeWas);
    for (SDL_Event& later : kept)
        SDL_PushEvent(&later);
    return prompt.Answer();
}

Surface ReadBackWindow(SDL_Renderer* renderer, SDL_Texture* frame, int frameWidth, int frameHeight, int width,
                       int height, const std::function<void()>& drawOver)
{
    Surface picture(width, height);
    picture.Fill(0);
    SDL_Texture* target =
        SDL_RenderTargetSupported(renderer)
            ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height)
            : nullptr;
    if (!target)
        return picture;
    // What a window showed cannot be read once presented: the same picture is drawn again
    // into a texture, and read from there.
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (frame) {
        const SDL_Rect place{0, 0, frameWidth, frameHeight};
        SDL_RenderCopy(renderer, frame, nullptr, &place);
    }
    if (drawOver)
        drawOver();
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, picture.Data(),
                             width * static_cast<int>(sizeof(Pixel))) != 0)
        picture.Fill(0);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return picture;
}

}  // namespace platform
