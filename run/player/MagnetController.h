#pragma once
// The magnet helmet on a character model: shown while the magnet runs. A model without one
// still has the magnet's pull, only nothing to show it.
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class MagnetController : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MagnetController")

    eng::Ref<eng::GameObject> MagnetHelmet;
    bool isActive = false;
    bool isMagnetActive = false;

    // Keeps the helmet, puts it on the character's head and hides it until a magnet is taken.
    void Setup(eng::GameObject* helmet, eng::Transform& character);
    void ShowMagnetHelmet();
    void HideMagnetHelmet();
    void HideHelmet() { isActive = false; }
    bool IsActive() const { return isActive; }
    bool IsMagnetActive() const { return isMagnetActive; }
};

}  // namespace Vantrel::GameEngine
