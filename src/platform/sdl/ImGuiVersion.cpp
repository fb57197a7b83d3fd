#include "platform/sdl/ImGuiVersion.h"

#include <SDL.h>
#include <imgui_internal.h>  // the default font
// The build finds which of the two names the package gives the SDL2 platform backend's header.
#if QUORVIN_IMGUI_IMPL_SDL2
#include <imgui_impl_sdl2.h>
#else
#include <imgui_impl_sdl.h>
#endif

#include <cstddef>
#include <cstdint>

namespace platform::imguiversion {

namespace {

bool Either(const std::array<bool, 512>& keys, SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; }

// 1.87 brought the toolkit's own names of keys (ImGuiKey_*) and its queue of input events; 1.86
// reads the application's own key indices, the SDL scancodes here, from io.KeysDown.
#if IMGUI_VERSION_NUM >= 18700
// The toolkit's key at the place of the SDL scancode, as the panel has always named keys by
// their place: Ctrl+A is the key where A is on a US keyboard.
ImGuiKey KeyOf(int scancode)
{
    const auto offset = [](ImGuiKey first, int from) { return static_cast<ImGuiKey>(first + from); };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(ImGuiKey_A, scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(ImGuiKey_1, scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(ImGuiKey_F1, scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return offset(ImGuiKey_Keypad1, scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return ImGuiKey_0;
    case SDL_SCANCODE_KP_0: return ImGuiKey_Keypad0;
    case SDL_SCANCODE_RETURN: return ImGuiKey_Enter;
    case SDL_SCANCODE_ESCAPE: return ImGuiKey_Escape;
    case SDL_SCANCODE_BACKSPACE: return ImGuiKey_Backspace;
    case SDL_SCANCODE_TAB: return ImGuiKey_Tab;
    case SDL_SCANCODE_SPACE: return ImGuiKey_Space;
    case SDL_SCANCODE_MINUS: return ImGuiKey_Minus;
    case SDL_SCANCODE_EQUALS: return ImGuiKey_Equal;
    case SDL_SCANCODE_LEFTBRACKET: return ImGuiKey_LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return ImGuiKey_RightBracket;
    case SDL_SCANCODE_BACKSLASH: return ImGuiKey_Backslash;
    case SDL_SCANCODE_SEMICOLON: return ImGuiKey_Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return ImGuiKey_Apostrophe;
    case SDL_SCANCODE_GRAVE: return ImGuiKey_GraveAccent;
    case SDL_SCANCODE_COMMA: return ImGuiKey_Comma;
    case SDL_SCANCODE_PERIOD: return ImGuiKey_Period;
    case SDL_SCANCODE_SLASH: return ImGuiKey_Slash;
    case SDL_SCANCODE_CAPSLOCK: return ImGuiKey_CapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return ImGuiKey_PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return ImGuiKey_ScrollLock;
    case SDL_SCANCODE_PAUSE: return ImGuiKey_Pause;
    case SDL_SCANCODE_INSERT: return ImGuiKey_Insert;
    case SDL_SCANCODE_HOME: return ImGuiKey_Home;
    case SDL_SCANCODE_PAGEUP: return ImGuiKey_PageUp;
    case SDL_SCANCODE_DELETE: return ImGuiKey_Delete;
    case SDL_SCANCODE_END: return ImGuiKey_End;
    case SDL_SCANCODE_PAGEDOWN: return ImGuiKey_PageDown;
    case SDL_SCANCODE_RIGHT: return ImGuiKey_RightArrow;
    case SDL_SCANCODE_LEFT: return ImGuiKey_LeftArrow;
    case SDL_SCANCODE_DOWN: return ImGuiKey_DownArrow;
    case SDL_SCANCODE_UP: return ImGuiKey_UpArrow;
    case SDL_SCANCODE_NUMLOCKCLEAR: return ImGuiKey_NumLock;
    case SDL_SCANCODE_KP_DIVIDE: return ImGuiKey_KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return ImGuiKey_KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return ImGuiKey_KeypadSubtract;
    case SDL_SCANCODE_KP_PLUS: return ImGuiKey_KeypadAdd;
    case SDL_SCANCODE_KP_ENTER: return ImGuiKey_KeypadEnter;
    case SDL_SCANCODE_KP_PERIOD: return ImGuiKey_KeypadDecimal;
    case SDL_SCANCODE_KP_EQUALS: return ImGuiKey_KeypadEqual;
    case SDL_SCANCODE_APPLICATION: return ImGuiKey_Menu;
    case SDL_SCANCODE_LCTRL: return ImGuiKey_LeftCtrl;
    case SDL_SCANCODE_LSHIFT: return ImGuiKey_LeftShift;
    case SDL_SCANCODE_LALT: return ImGuiKey_LeftAlt;
    case SDL_SCANCODE_LGUI: return ImGuiKey_LeftSuper;
    case SDL_SCANCODE_RCTRL: return ImGuiKey_RightCtrl;
    case SDL_SCANCODE_RSHIFT: return ImGuiKey_RightShift;
    case SDL_SCANCODE_RALT: return ImGuiKey_RightAlt;
    case SDL_SCANCODE_RGUI: return ImGuiKey_RightSuper;
    default: return ImGuiKey_None;
    }
}
#endif

}  // namespace

void StartSdlBackend(SDL_Window* window)
{
#if IMGUI_VERSION_NUM >= 18700
    // Given no renderer, the backend takes the display's size from the window itself.
    ImGui_ImplSDL2_InitForSDLRenderer(window, nullptr);
#else
    ImGui_ImplSDL2_InitForSDLRenderer(window);
#endif
}

void StopSdlBackend() { ImGui_ImplSDL2_Shutdown(); }

void SdlBackendNewFrame() { ImGui_ImplSDL2_NewFrame(); }

void SdlBackendEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

void SetUpInput()
{
#if IMGUI_VERSION_NUM >= 18700
    // The toolkit's own spreading of quick changes over frames splits only a key's or button's
    // second change; the panel's queue also keeps a chord's modifiers to its key's frame and
    // holds typing for a box the program is setting. What it hands a frame is one change per
    // key and button already: the toolkit takes it whole, as 1.86 did.
    ImGui::GetIO().ConfigInputTrickleEventQueue = false;
#endif
}

void HandInput(const InputState& now, const InputState& before)
{
    ImGuiIO& io = ImGui::GetIO();
    const bool ctrl = Either(now.keys, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    const bool shift = Either(now.keys, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    const bool alt = Either(now.keys, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    const bool super = Either(now.keys, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI);
#if IMGUI_VERSION_NUM >= 18700
    // Only the changes, as events: the toolkit keeps the state.
    for (std::size_t k = 0; k < now.keys.size(); ++k)
        if (now.keys[k] != before.keys[k])
            if (const ImGuiKey key = KeyOf(static_cast<int>(k)); key != ImGuiKey_None)
                io.AddKeyEvent(key, now.keys[k]);
#if IMGUI_VERSION_NUM >= 18900
    const ImGuiKey mods[] = {ImGuiMod_Ctrl, ImGuiMod_Shift, ImGuiMod_Alt, ImGuiMod_Super};
#else
    const ImGuiKey mods[] = {ImGuiKey_ModCtrl, ImGuiKey_ModShift, ImGuiKey_ModAlt, ImGuiKey_ModSuper};
#endif
    const bool held[] = {ctrl, shift, alt, super};
    const bool heldBefore[] = {Either(before.keys, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL),
                               Either(before.keys, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT),
                               Either(before.keys, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT),
                               Either(before.keys, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI)};
    for (int m = 0; m < 4; ++m)
        if (held[m] != heldBefore[m])
            io.AddKeyEvent(mods[m], held[m]);
    // The place first, so that a button's change lands where the mouse is.
    if (now.x != before.x || now.y != before.y)
        io.AddMousePosEvent(now.x, now.y);
    for (int b = 0; b < 3; ++b)
        if (now.buttons[b] != before.buttons[b])
            io.AddMouseButtonEvent(b, now.buttons[b]);
#else
    // The whole state, every frame: the backend's NewFrame has just written its own mouse state.
    (void)before;
    for (std::size_t k = 0; k < now.keys.size(); ++k)
        io.KeysDown[k] = now.keys[k];
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    io.KeyAlt = alt;
    io.KeySuper = super;
    io.MousePos = ImVec2(now.x, now.y);
    for (int b = 0; b < 3; ++b)
        io.MouseDown[b] = now.buttons[b];
#endif
}

bool KeyPressed(int scancode, bool repeat)
{
#if IMGUI_VERSION_NUM >= 18700
    const ImGuiKey key = KeyOf(scancode);
    return key != ImGuiKey_None && ImGui::IsKeyPressed(key, repeat);
#else
    return ImGui::IsKeyPressed(scancode, repeat);
#endif
}

void PushFont(ImFont* font)
{
#if IMGUI_VERSION_NUM >= 19198
    // Fonts have no size of their own since 1.92: each is pushed with one.
    ImFont* f = font ? font : ImGui::GetDefaultFont();
    ImGui::PushFont(f, f->LegacySize);
#else
    ImGui::PushFont(font);
#endif
}

ImTextureID TextureId(SDL_Texture* texture)
{
#if IMGUI_VERSION_NUM >= 19140
    // A 64-bit integer since 1.91.4.
    return static_cast<ImTextureID>(reinterpret_cast<std::uintptr_t>(texture));
#else
    return texture;
#endif
}

SDL_Texture* TextureOf(ImTextureID id)
{
#if IMGUI_VERSION_NUM >= 19140
    return reinterpret_cast<SDL_Texture*>(static_cast<std::uintptr_t>(id));
#else
    return static_cast<SDL_Texture*>(id);
#endif
}

}  // namespace platform::imguiversion
