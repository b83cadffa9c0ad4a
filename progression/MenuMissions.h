#pragma once
// The missions screen: three tabs (the daily word, the missions, the shopping list), of which
// exactly one shows. It keeps the tab last chosen between showings. Home returns to the title
// with the stack emptied; the top bar's plus buttons and a skip short of coins slide it out and
// open the store popup, whose close shows this screen again.
#include <functional>

#include "menus/IMenu.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class DailyTaskPanel;
class MissionPanel;
class MenuShoppingList;

class MenuMissions : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuMissions")

    // ---- set in the scene
    eng::Color buttonUp{}, buttonPressed{};
    eng::Ref<eng::Button> buttonHome, buttonDailyWord, buttonMissions, buttonShoppingList;
    eng::Ref<UIPopup> mainPanelAnimation, bottomPanelAnimation;
    eng::Ref<eng::GameObject> dailyTaskMenu, missionMenu, shoppingListMenu;
    eng::Ref<DailyTaskPanel> dailyTaskPanel;
    eng::Ref<MissionPanel> missionPanel;
    // The shopping tab's rows, refreshed each time the router opens the screen.
    eng::Ref<MenuShoppingList> shoppingList;

    void Show() override;
    void GemClick() override { NotEnoughMoney(); }
    void CoinClick() override { NotEnoughMoney(); }

    void DailyTaskClick();
    void MissionClick();
    void ShoppingListClick();
    void HomeButtonOnClick();
    void NotEnoughMoney();
    void SetBottomPanel();

    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finishAction);
    void SelectTab(eng::GameObject* content, eng::Button* button, const char* name);

    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
