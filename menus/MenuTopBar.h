#pragma once
// The bar over the menus with the coin and gem balances.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class MenuTopBar : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuTopBar")

    // The coin balance as plain decimal text; big balances shrink the label to fit.
    void UpdateCoins();
    // Shows the gem display with the gem balance.
    void ShowGems();

    // What the bar's labels show.
    std::string coinText;
    eng::Vector2 coinTextScale{1, 1};
    bool gemsShown = false;
    std::string gemText;

    std::string DumpText() const override { return coinText; }
};

}  // namespace Vantrel::GameEngine
