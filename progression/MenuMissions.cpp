/*
 * Runs the missions screen: Show refreshes the daily word and mission panels and slides the screen
 * in, the tab buttons go through SelectTab, and leaving goes through AnimatedHide, which waits for
 * the slide before running the caller's next step. The _animating flag is shared by both slides
 * and makes the exits ignore presses while one is under way.
 */
#include "progression/MenuMissions.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progression/DailyTaskManager.h"
#include "progression/DailyTaskPanel.h"
#include "progression/MissionPanel.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }
}  // namespace

void MenuMissions::Start() {
    auto bind = [this](const eng::Ref<eng::Button>& b, void (MenuMissions::*handler)()) {
        if (auto* button = b.Get()) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(buttonHome, &MenuMissions::HomeButtonOnClick);
    bind(buttonDailyWord, &MenuMissions::DailyTaskClick);
    bind(buttonMissions, &MenuMissions::MissionClick);
    bind(buttonShoppingList, &MenuMissions::ShoppingListClick);
}

void MenuMissions::Show() {
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("MenuMissions");
    if (DailyTaskPanel* p = dailyTaskPanel.Get()) {
        // Tabs first: UpdateTabs fills the list this builds, and on the first showing it would
        // otherwise find no days to draw.
        p->InitialiseDays();
        p->UpdateLetters();
        p->UpdateTabs();
    }
    if (MissionPanel* p = missionPanel.Get()) p->Show();
    if (DailyTaskManager* m = DailyTaskManager::Manager.Get()) m->CheckForWordReset();
    SaveData::SetShowingNewDailyMissionTag(false);
    StartCoroutine(AnimatedShow());
}

void MenuMissions::SelectTab(eng::GameObject* content, eng::Button* button, const char* name) {
    // Comparing each tab with the chosen one hides the others in the same pass, so two cannot stay
    // open together. Unset references are skipped, and the buttons are tinted by the same
    // comparison.
    for (auto* tab : {dailyTaskMenu.Get(), missionMenu.Get(), shoppingListMenu.Get()})
        if (tab) tab->SetActive(tab == content);
    for (auto* b : {buttonDailyWord.Get(), buttonMissions.Get(), buttonShoppingList.Get()})
        if (b)
            if (auto* img = b->GetComponent<eng::Image>()) img->color = b == button ? buttonPressed : buttonUp;
    AnalyticsLogger::LogEvent("MenuMissions", "ButtonClicked", name);
    AnalyticsLogger::LogScreenEvent(name);
}

void MenuMissions::DailyTaskClick() { SelectTab(dailyTaskMenu.Get(), buttonDailyWord.Get(), "DailyTask"); }
void MenuMissions::MissionClick() { SelectTab(missionMenu.Get(), buttonMissions.Get(), "Missions"); }
void MenuMissions::ShoppingListClick() { SelectTab(shoppingListMenu.Get(), buttonShoppingList.Get(), "ShoppingList"); }

void MenuMissions::HomeButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([this] {
        if (auto* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (auto* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (MenuManager* r = Router()) {
            r->HideAllMenus();
            r->DisplayMainMenu();
        }
    }));
}

void MenuMissions::NotEnoughMoney() {
    if (_animating) return;
    StartCoroutine(AnimatedHide([] {
        if (MenuManager* r = Router()) r->DisplayPurchasesPopup();
    }));
}

void MenuMissions::SetBottomPanel() {
    ShowBottomPanelAboveBanner(bottomPanelAnimation.Get());
}

// Slides are shown and hidden, not toggled: a screen covered while its slide was out (the age
// gate's way back to the title) must not come back toggled out of view.
eng::Routine MenuMissions::AnimatedShow() {
    // This function has no co_await, so it is not a coroutine itself: the bottom panel is placed
    // at the call, before the returned slide routine is started.
    SetBottomPanel();
    return SlideScreenPanel(mainPanelAnimation, &_animating, true, nullptr);
}

eng::Routine MenuMissions::AnimatedHide(std::function<void()> finishAction) {
    AudioManager::PlaySound("Menu Back");
    // finishAction is taken by value so that it lives in the coroutine's frame and is still there
    // after the wait.
    _animating = true;
    double wait = 0;
    if (auto* s = mainPanelAnimation.Get()) {
        s->Hide();
        // The wait lasts as long as the main panel's speed value; without a main panel it stays 0.
        wait = s->speed;
    }
    if (auto* s = bottomPanelAnimation.Get()) s->Hide();
    co_await eng::WaitForSeconds(wait);
    // Cleared before the callback, so that whatever it opens does not find this screen still
    // marked as moving.
    _animating = false;
    if (finishAction) finishAction();
}

}  // namespace Vantrel::GameEngine
