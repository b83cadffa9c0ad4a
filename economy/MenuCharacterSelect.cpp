#include "economy/MenuCharacterSelect.h"

#include "foundation/CharacterManager.h"

namespace Vantrel::GameEngine {

void MenuCharacterSelect::Show() {
    if (_registered) return;
    if (CharacterManager* m = CharacterManager::Instance()) {
        m->characterSelectionMenu = this;
        _registered = true;
    }
}

}  // namespace Vantrel::GameEngine
