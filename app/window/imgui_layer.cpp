/*
 * Joins the engine's GUI to the window by running Dear ImGui's SDL2 and OpenGL 3 backends on the
 * GUI object's context. The constructor makes that object the engine's current GUI, events come in
 * through ProcessEvent, and Render draws the data of the last pass. Each method makes the context
 * current before it calls a backend, since the backends work on whichever one is current.
 */
#include "app/window/imgui_layer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/gui/imgui/imgui_gui.h"

namespace app {

namespace {
// Debian's fonts-dejavu-core; ImGui's own font when they are missing
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_GLContext gl)
    : gui_(std::make_unique<eng::gui::ImGuiGui>(kRegularFont, kBoldFont, 16.0f)) {
    ImGui::SetCurrentContext(gui_->Context());
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    gui_->beforeNewFrame = [] {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    };
    eng::gui::SetCurrent(gui_.get());
}

ImGuiLayer::~ImGuiLayer() {
    if (eng::gui::Current() == gui_.get()) eng::gui::SetCurrent(nullptr);
    ImGui::SetCurrentContext(gui_->Context());
    // The backends keep their state in the ImGui context, so they shut down while gui_ still
    // exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    gui_.reset();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& ev) {
    ImGui::SetCurrentContext(gui_->Context());
    ImGui_ImplSDL2_ProcessEvent(&ev);
}

void ImGuiLayer::Render() {
    ImGui::SetCurrentContext(gui_->Context());
    if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace app
