/*
 * Hangs a helmet on the character, hidden at first, and switches it on and off; showing and hiding
 * do nothing without a helmet.
 */
#include "run/player/MagnetController.h"

#include "platform/core/gameobject.h"

namespace Vantrel::GameEngine {

void MagnetController::Setup(eng::GameObject* helmet, eng::Transform& character) {
    MagnetHelmet = helmet;
    if (!helmet) return;
    helmet->transform().SetParent(&character);
    // Set after the parenting, because the offset is meant relative to the character.
    helmet->transform().SetLocalPosition({0, 0.25f, -0.1f});
    helmet->SetActive(false);
}

void MagnetController::ShowMagnetHelmet() {
    eng::GameObject* h = MagnetHelmet.Get();
    if (!h) return;
    isActive = true;
    isMagnetActive = true;
    h->SetActive(true);
}

void MagnetController::HideMagnetHelmet() {
    eng::GameObject* h = MagnetHelmet.Get();
    if (!h) return;
    isMagnetActive = false;
    h->SetActive(false);
}

}  // namespace Vantrel::GameEngine
