#pragma once
#include <SDL.h>

#include <cstdlib>
#include <string>

// Synthetic SDL events, as the window would deliver them, for tests of the real SDL layer. The
// tests run on SDL's dummy video driver and software renderer: no window appears anywhere.
namespace sdltest {

inline void UseDummyDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

// SDL 2's interface over SDL 3 (its patch levels begin at 50) fails on a pushed text event: the
// tests hand their events to the backend there (platform::DeliverEventForTests).
inline bool QueueTakesEveryEvent()
{
    SDL_version v;
    SDL_GetVersion(&v);
    return v.patch < 50;
}

inline SDL_Event Key(SDL_Scancode code, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return e;
}

inline SDL_Event Text(char c)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.text[0] = c;
    return e;
}

inline SDL_Event Motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event Button(int x, int y, bool down, int button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Scancode ScancodeOf(char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= '1' && c <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    if (c == '0')
        return SDL_SCANCODE_0;
    return SDL_SCANCODE_SPACE;
}

// Calls send(event) for each event of a quick tap of a printable key: down, the typed
// character, up, as SDL reports a key pressed and released between two frames.
template <typename Send>
void TapCharacter(Send&& send, char c)
{
    send(Key(ScancodeOf(c), true));
    send(Text(c));
    send(Key(ScancodeOf(c), false));
}

template <typename Send>
void TapKey(Send&& send, SDL_Scancode code)
{
    send(Key(code, true));
    send(Key(code, false));
}

}  // namespace sdltest
