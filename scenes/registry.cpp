#include "scenes/registry.h"

#include "foundation/FoundationCommands.h"
#include "platform/gui/gui_commands.h"
#include "platform/scenes/scene.h"
#include "scenes/editor_scene.h"
#include "scenes/main_scene.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    manager.RegisterScene(kMainScene, BuildMainScene);
    manager.RegisterScene(kEditorScene, BuildEditorScene);
    RegisterCommands();
}

void RegisterCommands() {
    Vantrel::GameEngine::RegisterFoundationCommands();
    eng::gui::RegisterGuiCommands();
}

std::string FirstScene() { return kMainScene; }

}  // namespace scenes
