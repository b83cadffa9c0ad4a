#include "menus/MenuManager.h"

#include "menus/MenuMain.h"
#include "menus/MenuTopBar.h"

namespace Vantrel::GameEngine {

void MenuManager::Awake() {
    instance = this;
    MenuTopBar = gameObject()->GetComponentInChildren<GameEngine::MenuTopBar>(true);
    MenuMain = gameObject()->GetComponentInChildren<GameEngine::MenuMain>(true);
}

}  // namespace Vantrel::GameEngine
