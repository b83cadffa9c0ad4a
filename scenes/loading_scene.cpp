/*
 * Builds the start-up scene in code: the two managers first, as objects of their own outside the
 * screen, then the loading screen's canvas. The screen's pieces are made bottom to top, and the
 * three that change while loading are handed to LoadGame.
 */
#include "scenes/loading_scene.h"

#include "foundation/CharacterManager.h"
#include "foundation/CrashReporter.h"
#include "foundation/GameProfile.h"
#include "foundation/LoadGame.h"
#include "platform/core/engine.h"
#include "platform/scenes/scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

void BuildLoadingScene(eng::Scene& scene) {
    (void)scene;
    auto* characters = eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
    characters->gameProfile = GameProfile::LoadEdition();
    eng::CreateGameObject("CrashReporter")->AddComponent<CrashReporter>();

    // Kept inactive until the end, so LoadGame wakes with its background, bar and hint already
    // set.
    eng::GameObject* root = eng::CreateGameObject("LoadingScreen");
    root->SetActive(false);
    root->AddComponent<eng::Canvas>()->referenceSize = {1080, 1920};
    eng::Transform* t = &root->transform();
    eng::Image* background = UiPanel("Background", t, {0, 0}, {1080, 1920}, eng::Color::White());
    UiPanel("LoadingBar", t, {0, -700}, {800, 48}, {0.08f, 0.08f, 0.12f, 0.85f});
    // Smaller than the bar behind it, leaving a rim of 10 units at the sides and 8 above and
    // below.
    eng::Image* fill = UiPanel("LoadingBarFill", t, {0, -700}, {780, 32}, {0.98f, 0.78f, 0.18f, 1});
    fill->filled = true;
    fill->SetFillAmount(0);
    eng::Image* hintBack = UiPanel("HintPanel", t, {0, -800}, {1000, 120}, {0, 0, 0, 0.55f});
    eng::Label* hint = UiLabel("Hint", &hintBack->transform(), {0, 0}, {960, 110}, "", 48);
    auto* loader = root->AddComponent<LoadGame>();
    loader->background = background;
    loader->loadingBarFill = fill;
    loader->hintText = hint;
    root->SetActive(true);
}

}  // namespace scenes
