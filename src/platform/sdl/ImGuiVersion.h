#pragma once
#include <imgui.h>

#include <array>

union SDL_Event;
struct SDL_Window;
struct SDL_Texture;

// Where the Dear ImGui releases the panel is built with differ (Debian's 1.86, 1.90 and 1.92):
// the SDL platform backend's header and start, how keys, buttons and the mouse reach the toolkit,
// how a texture is named in its draw lists, how a font is pushed. The panel and its renderer go
// through these and read the same for every release; nothing else tests IMGUI_VERSION_NUM.
namespace platform::imguiversion {

// The toolkit's SDL platform backend for the window, with no renderer of its own: the panel
// draws through whatever renderer the window has at the time, which may be replaced.
void StartSdlBackend(SDL_Window* window);
void StopSdlBackend();
void SdlBackendNewFrame();
// The backend only ever sees the window's other events (window changes, the wheel): keys,
// buttons, moves and typed text reach the toolkit from the panel alone (HandInput).
void SdlBackendEvent(const SDL_Event& event);

// What the toolkit is to see in a frame: each key by SDL scancode (the modifiers follow from
// the keys), each button, the mouse's place.
struct InputState {
    std::array<bool, 512> keys{};
    std::array<bool, 3> buttons{};
    float x = 0, y = 0;
};
// Sets up the toolkit for HandInput. The panel hands each frame's changes itself, one per key
// and button a frame, with the modifiers of a key's press; the toolkit is to take them as they
// are handed.
void SetUpInput();
// Before the frame: the state the toolkit is to see, after `before`, the state handed last.
// Typed text goes to ImGuiIO::AddInputCharactersUTF8, the same in every release.
void HandInput(const InputState& now, const InputState& before);
// Whether the key of the SDL scancode went down this frame (or repeats, held, with `repeat`).
bool KeyPressed(int scancode, bool repeat);

// The font at the size it was added with; null for the default font.
void PushFont(ImFont* font);

// A texture as the toolkit's draw lists name it, and back.
ImTextureID TextureId(SDL_Texture* texture);
SDL_Texture* TextureOf(ImTextureID id);

}  // namespace platform::imguiversion
