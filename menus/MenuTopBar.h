#pragma once
// The one coins-and-gems bar over the menus. Its plus buttons act on the screen that showed the
// bar last, also after that screen was hidden.
#include <vector>

#include "platform/core/component.h"

class UIPopup;
namespace eng {
class Label;
}

namespace Vantrel::GameEngine {

class IMenu;

class MenuTopBar : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MenuTopBar")

    eng::Ref<UIPopup> topBar;
    eng::Ref<eng::Label> coinsTxt;
    eng::Ref<eng::Label> gemsTxt;
    std::vector<eng::Ref<eng::GameObject>> plusBtns;  // 0: coins, 1: gems
    eng::Ref<eng::GameObject> gems;

    void SetShouldShow(bool showTopBar, bool showPlusBtns);
    // Slides the bar only when its state differs.
    void DisplayTopBar(bool value);
    void DisplayPlusButtons(bool value);
    // The gem display with the saved gem balance.
    void ShowGems();
    // The saved coin balance as plain decimal text; big balances shrink the label to fit.
    void UpdateCoins();
    void CoinClick();
    void GemClick();
    void SetMenu(IMenu* menu);
    IMenu* Menu() const;
    bool IsShowing() const;

protected:
    void Start() override;

private:
    eng::Ref<IMenu> _menu;
};

}  // namespace Vantrel::GameEngine
