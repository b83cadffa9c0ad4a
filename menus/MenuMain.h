#pragma once
// The main menu. So far only its shield counter, which the player data keeps in step.
#include <string>

#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class MenuMain : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuMain")

    // The text of the shield counter.
    std::string shieldText;

    std::string DumpText() const override { return shieldText; }
};

}  // namespace Vantrel::GameEngine
