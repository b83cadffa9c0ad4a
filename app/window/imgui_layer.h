#pragma once
// The editor's immediate-mode GUI in the window: Dear ImGui with its SDL2 and OpenGL 3 backends.
// The engine runs the GUI pass inside its frame; the window feeds ImGui its events and draws
// the pass over the scene.
#include <memory>

#include <SDL.h>

namespace eng::gui {
class ImGuiGui;
}

namespace app {

class ImGuiLayer {
public:
    ImGuiLayer(SDL_Window* window, SDL_GLContext gl);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void ProcessEvent(const SDL_Event& ev);
    // Draws the last finished pass; call after the scene and the canvas are drawn.
    void Render();

private:
    std::unique_ptr<eng::gui::ImGuiGui> gui_;
};

}  // namespace app
