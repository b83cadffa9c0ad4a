#include "menus/MenuTopBar.h"

#include "foundation/SaveData.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

void MenuTopBar::UpdateCoins() {
    int coins = SaveData::Coins();
    coinText = eng::Format("{0}", coins);
    float s = coins > 1000000 ? 0.9f : 1.0f;
    coinTextScale = {s, s};
}

void MenuTopBar::ShowGems() {
    gemsShown = true;
    gemText = eng::Format("{0}", SaveData::Gems());
}

}  // namespace Vantrel::GameEngine
