#pragma once
#include <cstdint>
#include <functional>

#include "platform/Backend.h"
#include "platform/FrameFit.h"

union SDL_Event;

namespace platform {

// The window's events as the program reads them: one translation of SDL's events for the game,
// the drawn prompt and the tests, and the pump they come from.

// Maps an SDL key to the virtual-key code the game reads; 0 for keys the game has no code for.
int VirtualKeyFromSdl(int sdlKeycode);

// Where a pointer position in the window lands in the frame.
using WindowToFrame = std::function<Point(Point window)>;

// The program's event for SDL's; false for events that have none (a key without a code, a
// button past the fourth, the window's own changes). SDL_QUIT, which SDL makes of SIGTERM and
// SIGINT, is a Quit: the window's close button alone is a Close. Every absolute pointer position
// goes through toFrame.
bool TranslateSdlEvent(const SDL_Event& e, Event& out, const WindowToFrame& toFrame);

// The next event: SDL's own, else one a test handed in.
bool NextSdlEvent(SDL_Event& e);
// Waits until an event arrives or timeoutMs has passed; at once when a test's event waits.
void WaitForSdlEvent(std::uint32_t timeoutMs);

// For tests: an event as the window would deliver it, read once SDL's own queue is empty, in the
// order handed in. SDL's queue itself takes pushed events too, but not on every SDL: SDL 2's
// interface over SDL 3 fails on a pushed text event.
void DeliverEventForTests(const SDL_Event& event);

}  // namespace platform
