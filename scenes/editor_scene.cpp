/*
 * Fills the scene with two objects: a camera tagged MainCamera, 30 units up and 30 back with a far
 * plane of 2000, and the holder of TKMain.
 */
#include "scenes/editor_scene.h"

#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene.h"

namespace scenes {

void BuildEditorScene(eng::Scene&) {
    eng::GameObject* cameraObject = eng::CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->farClipPlane = 2000;
    cameraObject->transform().SetPosition({0, 30, -30});
    eng::CreateGameObject("Editor")->AddComponent<TKMain>();
}

}  // namespace scenes
