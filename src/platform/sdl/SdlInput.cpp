/*
 * Turns SDL's events into the program's Event values and gives the event pump a second, test-fed
 * queue. VirtualKeyFromSdl turns SDL keycodes into the virtual-key codes the game reads, and
 * TranslateSdlEvent drops any key for which it returns 0. NextSdlEvent reads SDL's own queue first
 * and the test queue only when SDL's is empty. WaitForSdlEvent and DeliverEventForTests share that
 * same test queue.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <deque>

#include "platform/VirtualKeys.h"

namespace platform {

namespace {
// Test events in arrival order, taken from the front by NextSdlEvent and filled at the back by
// DeliverEventForTests.
std::deque<SDL_Event> deliveredForTests;
}  // namespace

int VirtualKeyFromSdl(int k)
{
    // Contiguous ranges map by offset: SDLK_c is SDLK_a + 2, so it gives VK_A + 2.
    if (k >= SDLK_a && k <= SDLK_z)
        return VK_A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return VK_0 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + (k - SDLK_F1);
    // The range starts at KP_1 because KP_0 is handled in the switch; SDLK_KP_5 gives VK_NUMPAD0 +
    // 1 + 4.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    // Punctuation keys get fixed numeric codes.
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

bool TranslateSdlEvent(const SDL_Event& e, Event& out, const WindowToFrame& toFrame)
{
    // Applies toFrame only to absolute positions, and only when it is set; otherwise the window
    // position passes through unchanged.
    auto place = [&](int x, int y) {
        const Point p = toFrame ? toFrame({x, y}) : Point{x, y};
        out.x = p.x;
        out.y = p.y;
    };
    switch (e.type) {
    case SDL_QUIT:
        out = {Event::Type::Quit};
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out = {Event::Type::Close}; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out = {Event::Type::FocusGained}; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out = {Event::Type::FocusLost}; return true;
        // Other window changes, such as size or exposure, yield no event.
        default: return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int vk = VirtualKeyFromSdl(e.key.keysym.sym);
        // A key with no virtual code produces no event.
        if (vk == 0)
            return false;
        out = {e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp, vk};
        out.repeat = e.key.repeat != 0;
        return true;
    }
    case SDL_MOUSEMOTION:
        out = {Event::Type::MouseMotion};
        // Relative motion stays in window units and is not mapped through toFrame.
        out.dx = e.motion.xrel;
        out.dy = e.motion.yrel;
        place(e.motion.x, e.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Left, right, middle and X1 become 0 to 3; any other button gives -1 and is dropped.
        const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                      : e.button.button == SDL_BUTTON_RIGHT  ? 1
                      : e.button.button == SDL_BUTTON_MIDDLE ? 2
                      : e.button.button == SDL_BUTTON_X1     ? 3
                                                             : -1;
        if (b < 0)
            return false;
        out = {Event::Type::MouseButton};
        out.button = b;
        out.down = e.type == SDL_MOUSEBUTTONDOWN;
        place(e.button.x, e.button.y);
        return true;
    }
    default:
        return false;
    }
}

bool NextSdlEvent(SDL_Event& e)
{
    if (SDL_PollEvent(&e))
        return true;
    // Test events come out only once SDL's queue is empty.
    if (deliveredForTests.empty())
        return false;
    e = deliveredForTests.front();
    deliveredForTests.pop_front();
    return true;
}

void WaitForSdlEvent(std::uint32_t timeoutMs)
{
    // A queued test event means no wait, so the next NextSdlEvent returns it at once.
    if (deliveredForTests.empty())
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

void DeliverEventForTests(const SDL_Event& event) { deliveredForTests.push_back(event); }

}  // namespace platform
