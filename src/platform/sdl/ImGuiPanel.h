#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace platform {

class Panel;
class EditBox;

// Draws a Panel's controls through Dear ImGui and turns what the user does with them into the
// controls' User* calls. Those run later, from the message loop (RunPending), never inside a
// frame's drawing: a handler may rebuild the display the panel is drawn on.
class ImGuiPanel {
public:
    explicit ImGuiPanel(SDL_Window* window);
    ~ImGuiPanel();
    ImGuiPanel(const ImGuiPanel&) = delete;
    ImGuiPanel& operator=(const ImGuiPanel&) = delete;

    void ProcessEvent(const SDL_Event& event);
    // One ImGui frame of the panel onto the renderer, after the frame's picture.
    void Draw(const Panel& panel, SDL_Renderer* renderer);
    // The renderer is about to go; the next Draw binds to the new one.
    void DropRenderer();
    // Runs the user's actions gathered by the frames since the last call.
    void RunPending();

private:
    struct EditState {
        std::string synced;  // the text the box and the widget agree on
        std::array<char, 256> buffer{};
    };
    void DrawEditBox(EditBox& box);

    SDL_Renderer* renderer_ = nullptr;
    std::vector<std::function<void()>> pending_;
    std::map<const EditBox*, EditState> edits_;
};

}  // namespace platform
