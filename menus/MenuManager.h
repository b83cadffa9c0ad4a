#pragma once
// The screen router of the main scene. So far only the registration that the player data's
// refreshes look for: the router and the screens it collected when it was created.
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class MenuTopBar;
class MenuMain;

class MenuManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuManager")

    // The registered router; none outside the main scene.
    static inline eng::Ref<GameEngine::MenuManager> instance;
    static inline eng::Ref<GameEngine::MenuTopBar> MenuTopBar;
    static inline eng::Ref<GameEngine::MenuMain> MenuMain;

protected:
    void Awake() override;
};

}  // namespace Vantrel::GameEngine
