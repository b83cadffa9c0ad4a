// The missions screen's layout: three tab buttons over the tab's content (the daily word's
// panel, the mission rows, the shopping list), and the home button at the bottom. The mission
// rows are built here for the pause screen too.
#include "economy/MenuShoppingList.h"
#include "economy/ShoppingItem.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "progression/DailyTaskPanel.h"
#include "progression/MenuMissions.h"
#include "progression/MissionPanel.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
// Builds the missions screen as a tree of UI objects and hands the parts that change later to the
// components' fields, so the components work through those pointers instead of searching the tree.
// BuildMenuMissions makes one content object per tab, all at the same spot, and leaves one of them
// on. The middle tab's content comes from BuildMissionPanel, which knows nothing about the screen
// it is placed in. The caller links the returned panel to its own menu. The finished screen is
// switched off as a whole and waits to be shown.
constexpr eng::Color kSheet{0.97f, 0.95f, 0.90f, 1};
constexpr eng::Color kRow{0.90f, 0.86f, 0.78f, 1};
constexpr eng::Color kTrack{0.35f, 0.32f, 0.30f, 1};
constexpr eng::Color kFill{0.40f, 0.80f, 0.35f, 1};
constexpr eng::Color kTabUp{0.55f, 0.60f, 0.75f, 1};
constexpr eng::Color kTabPressed{0.20f, 0.45f, 0.85f, 1};
}  // namespace

// Fills a MissionPanel while its object is off and switches it on at the end. The link back to the
// owning screen, missionsMenu or pauseMenu, is set by the caller after this returns, so it is
// still unset when the panel is switched on here.
MissionPanel* BuildMissionPanel(eng::Transform* parent, eng::Vector2 pos) {
    using namespace palette;
    eng::GameObject* go = UiObject("MissionPanel", parent, pos, {1040, 1000});
    go->SetActive(false);  // the rows are wired when the panel wakes, with its fields in place
    auto* panel = go->AddComponent<MissionPanel>();
    eng::Transform* t = &go->transform();
    panel->MissionSetText = UiLabel("SetText", t, {-200, 430}, {600, 80}, "", 50, kInk);
    panel->ProgressToNext = UiLabel("ProgressToNext", t, {180, 430}, {160, 80}, "", 50, kInk);
    panel->CurrentMultiplier = UiLabel("Multiplier", t, {420, 430}, {160, 80}, "", 60, kPurple);
    for (int i = 0; i < 3; ++i) {
        MissionTabObject& row = panel->MissionTabs[static_cast<size_t>(i)];
        // Rows are 260 high and step down by 280, which leaves a gap of 20: their centres are at
        // 220, -60 and -340. The last one ends at -470, inside the panel's lower edge at -500.
        eng::Image* rowImg = UiPanel("Mission" + std::to_string(i + 1), t, {0, 220.0f - 280.0f * i}, {1040, 260}, kRow);
        eng::Transform* r = &rowImg->transform();
        row.ParentObject = rowImg->gameObject();
        row.Stars.emplace_back(UiPanel("Star", r, {-470, 60}, {50, 50}, kGold)->gameObject());
        row.Description = UiLabel("Description", r, {-110, 60}, {700, 90}, "", 40, kInk);
        // Scaled to 0.7, the 1000 units come to 700, from x -460 to 240, in line with the texts
        // above and below. Only x is scaled, so the height stays 40. Code that sizes the fill
        // works in the unscaled 1000 units.
        eng::GameObject* holder = UiObject("BarHolder", r, {-110, -30}, {MissionTabObject::kBarWidth, 40});
        row.barHolder = holder;
        // the track and its fill are drawn at 0.7 of the bar's 1000 units
        holder->transform().SetLocalScale({0.7f, 1, 1});
        UiPanel("Track", &holder->transform(), {0, 0}, {MissionTabObject::kBarWidth, 40}, kTrack);
        eng::Image* fill = UiPanel("Bar", &holder->transform(), {0, 0}, {MissionTabObject::kBarWidth, 40}, kFill);
        fill->gameObject()->AddComponent<eng::Mask>();
        // Only the fill's rectangle is handed over. The track is kept in no field and so stays at
        // full length behind it.
        row.progressBar = eng::RectTransform::Of(fill->gameObject());
        row.Progress = UiLabel("Progress", r, {-110, -90}, {700, 60}, "", 36, kInk);
        eng::Button* skip = UiButton("SkipButton", r, {400, 40}, {200, 100}, "SKIP", kGreen);
        row.SkipMissionButton = skip;
        // The caption is found by the child name "Label", which UiButton gives it. If that name
        // changes, this lookup has to change with it.
        row.Skip = skip->transform().Find("Label")->gameObject()->GetComponent<eng::Label>();
        eng::GameObject* price = UiObject("Price", r, {400, -70}, {200, 70});
        UiPanel("CoinIcon", &price->transform(), {-70, 0}, {50, 50}, kGold);
        row.costTxt = UiLabel("Cost", &price->transform(), {30, 0}, {140, 70}, "", 40, kInk);
        // The tick sits in the same column as the skip button and the price, so it starts off and
        // they have the place to themselves until the mission is complete.
        eng::Image* tick = UiPanel("Tick", r, {400, 0}, {100, 100}, kGreen);
        UiLabel("Text", &tick->transform(), {0, 0}, {100, 100}, "OK", 40);
        row.completeTick = tick->gameObject();
        tick->gameObject()->SetActive(false);
    }
    go->SetActive(true);
    return panel;
}

// The MenuMissions component sits on the outer object, which stays on. Only the inner panel is
// switched off at the end, so hiding the screen does not switch off the component that has to show
// it again.
MenuMissions* BuildMenuMissions(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* go = UiObject("MenuMissions", router, {0, 0}, {1080, 1920});
    auto* menu = go->AddComponent<MenuMissions>();
    menu->showTopBar = true;
    menu->showPlusButtons = true;
    menu->showBanner = true;
    // The tab buttons below are made with these same two colours. Missions starts as the pressed
    // one, to match the tab content left on at the end.
    menu->buttonUp = kTabUp;
    menu->buttonPressed = kTabPressed;
    eng::GameObject* panel = UiObject("Panel", &go->transform(), {0, 0}, {1080, 1920});
    menu->panel = panel;
    // The hidden position has to clear the whole screen: 2000 down puts the panel's top edge at
    // -1040, below the screen's bottom edge at -960.
    menu->mainPanelAnimation = UiSlide(panel, {0, 0}, {0, -2000}, 0.3f);
    eng::Transform* p = &panel->transform();
    menu->buttonDailyWord = UiButton("DailyWordTab", p, {-340, 720}, {320, 110}, "DAILY WORD", kTabUp);
    menu->buttonMissions = UiButton("MissionsTab", p, {0, 720}, {320, 110}, "MISSIONS", kTabPressed);
    menu->buttonShoppingList = UiButton("ShoppingListTab", p, {340, 720}, {320, 110}, "SHOPPING", kTabUp);

    // the daily word's panel lives in its tab; its own close button is the screen's home here
    eng::GameObject* daily = UiObject("DailyTask", p, {0, -20}, {1080, 1400});
    DailyTaskPanel* word = BuildDailyTaskPanel(&daily->transform());
    // A panel without a child named "Close" is accepted and simply has nothing to hide.
    if (eng::Transform* close = word->transform().Find("Close")) close->gameObject()->SetActive(false);
    // The panel itself is kept on, so that the tab's object around it alone decides whether the
    // daily word shows.
    word->gameObject()->SetActive(true);
    menu->dailyTaskPanel = word;
    menu->dailyTaskMenu = daily;

    eng::GameObject* missions = UiObject("Missions", p, {0, -20}, {1080, 1400});
    UiPanel("Sheet", &missions->transform(), {0, 0}, {1060, 1300}, kSheet);
    MissionPanel* rows = BuildMissionPanel(&missions->transform(), {0, 50});
    rows->missionsMenu = menu;
    menu->missionPanel = rows;
    menu->missionMenu = missions;

    eng::GameObject* shopping = UiObject("ShoppingList", p, {0, -20}, {1080, 1400});
    eng::Image* sheet = UiPanel("Sheet", &shopping->transform(), {0, 0}, {1000, 1200}, kSheet);
    auto* list = sheet->gameObject()->AddComponent<MenuShoppingList>();
    list->defaultItemTotals = {5, 8, 10, 12};
    eng::Transform* s = &sheet->transform();
    UiLabel("Title", s, {0, 500}, {900, 120}, "SHOPPING LIST", 72, kInk);
    constexpr float kListBar = 560;
    for (int id = 0; id < MenuShoppingList::kItems; ++id) {
        eng::Image* rowImg = UiPanel("Item" + std::to_string(id + 1), s, {0, 300.0f - 220.0f * id}, {940, 200}, kRow);
        auto* row = rowImg->gameObject()->AddComponent<ShoppingItem>();
        // The id is also the row's slot in shoppingItemObjects below, so the two must stay equal.
        row->id = id;
        eng::Transform* r = &rowImg->transform();
        row->ingredientImage = UiPanel("Picture", r, {-380, 0}, {140, 140}, eng::Color::White());
        row->descText = UiLabel("Description", r, {60, 50}, {700, 70}, "", 44, kInk);
        UiPanel("Bar", r, {20, -40}, {kListBar, 44}, kTrack);
        eng::Image* fill = UiPanel("Fill", r, {20, -40}, {kListBar, 44}, kFill);
        row->progressBar = eng::RectTransform::Of(fill->gameObject());
        // The item is told the same width the track and fill are drawn with, so a full bar ends
        // exactly where its track does.
        row->progressBarWidth = kListBar;
        row->progressText = UiLabel("Progress", r, {380, -40}, {160, 60}, "", 40, kInk);
        list->shoppingItemObjects[static_cast<size_t>(id)] = row;
    }
    menu->shoppingList = list;
    menu->shoppingListMenu = shopping;
    // the missions tab is the one showing the first time
    daily->SetActive(false);
    shopping->SetActive(false);

    menu->bottomPanelAnimation = UiBottomPanel("Bottom", p, {1080, 200}, 370);
    // The button is a child of the bottom panel, so it moves with that panel's slide and its
    // position is relative to it.
    menu->buttonHome = UiButton("Home", &menu->bottomPanelAnimation->transform(), {0, 130}, {420, 140}, "HOME", kRed);
    // This leaves the tabs' own on and off states as they were set above, ready for when the panel
    // is switched on.
    panel->SetActive(false);
    return menu;
}

}  // namespace scenes
