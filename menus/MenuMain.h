#pragma once
// The title screen. So far its shield counter, which the player data keeps in step, and its
// place in the router's stack.
#include <string>

#include "menus/IMenu.h"

namespace Vantrel::GameEngine {

class MenuMain : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuMain")

    // The text of the shield counter.
    std::string shieldText;

    std::string DumpText() const override { return shieldText; }

    // Asks before quitting; nothing while a dialog or the consent form shows.
    void OnBackButtonPressed() override;

protected:
    void Start() override;
};

}  // namespace Vantrel::GameEngine
