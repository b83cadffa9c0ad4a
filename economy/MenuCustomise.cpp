#include "economy/MenuCustomise.h"

#include "foundation/CharacterManager.h"

namespace Vantrel::GameEngine {

void MenuCustomise::Show() {
    if (_registered) return;
    if (CharacterManager* m = CharacterManager::Instance()) {
        m->characterCustomisationMenu = this;
        _registered = true;
    }
}

}  // namespace Vantrel::GameEngine
