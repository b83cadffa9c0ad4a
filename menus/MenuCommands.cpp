#include "menus/MenuCommands.h"

#include <nlohmann/json.hpp>

#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/host/dump.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/ui/Image.h"

namespace Vantrel::GameEngine {

namespace {

// Whether a world point lies inside the main camera's view, in front of it.
bool InView(eng::Vector3 world) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return false;
    eng::Vector3 v = camera->WorldToViewportPoint(world);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The title's preview model as the player would see it: which character stands there, whether
// the menu camera sees it, whether it plays its idle clip, and the characters button's portrait.
nlohmann::ordered_json DumpTitle() {
    nlohmann::ordered_json t;
    auto* title = dynamic_cast<MenuMain*>(MenuManager::MenuMain.Get());
    eng::GameObject* model = title ? title->previewedCharacter.Get() : nullptr;
    t["character"] = model ? model->Name() : std::string();
    // the model's middle, a little above its feet
    t["inView"] = model && InView(model->transform().Position() + eng::Vector3{0, 0.75f, 0});
    eng::Animation* clips = model ? model->GetComponent<eng::Animation>() : nullptr;
    t["idle"] = clips && clips->IsPlaying("Idle");
    eng::Image* portrait = title ? title->characterSelectionImage.Get() : nullptr;
    t["portrait"] = portrait ? portrait->sprite : std::string();
    // what the title is seen through: the main camera's place, turn and lens
    nlohmann::ordered_json cam;
    if (eng::Camera* camera = eng::Camera::Main()) {
        const eng::Vector3 p = camera->transform().Position(), r = camera->transform().EulerAngles();
        cam["position"] = {p.x, p.y, p.z};
        cam["rotation"] = {r.x, r.y, r.z};
        cam["fieldOfView"] = camera->fieldOfView;
    }
    t["camera"] = cam;
    return t;
}

}  // namespace

void RegisterMenuCommands() { eng::RegisterDumpSection("title", DumpTitle); }

}  // namespace Vantrel::GameEngine
