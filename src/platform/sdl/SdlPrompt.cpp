#include "platform/sdl/SdlPrompt.h"

#include <SDL.h>

#include <vector>

#include "platform/WindowPrompt.h"

namespace platform {

namespace {

// What the program must still learn once the prompt is answered: a change of the focus, and the
// system's request to quit.
bool KeptForAfter(const SDL_Event& e)
{
    return (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) ||
           e.type == SDL_QUIT;
}

}  // namespace

MessageResult RunSdlPrompt(WindowPrompt& prompt, const std::function<void(const Surface&)>& show,
                           const WindowToFrame& toPicture)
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
            if (KeptForAfter(e))
                kept.push_back(e);
            Event event;
            // A key still held from before the prompt (the Return that pressed Test Play, the
            // Esc that ended the play) repeats: its repeats are no answer.
            if (TranslateSdlEvent(e, event, toPicture) && !event.repeat && prompt.Take(event))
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

}  // namespace platform
