#pragma once
// The character select screen. So far only what the character manager relies on: the screen
// registers itself with the manager the first time it shows.
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class MenuCharacterSelect : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuCharacterSelect")

    virtual void Show();

private:
    bool _registered = false;
};

}  // namespace Vantrel::GameEngine
