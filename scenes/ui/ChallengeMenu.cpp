// The star challenge list: a banner for a new set, the scrolled list of rows and the home and
// play buttons. Rows are made from the row template when the screen starts, named Row1..RowN.
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "progression/Challenge.h"
#include "progression/ChallengeMenu.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

#include "foundation/views/Rotate.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

// The row at its own size; the list scales it by 2.96.
eng::GameObject* BuildChallengeRow() {
    using namespace palette;
    // Built without a parent because it serves as the template's source. At the list's scale of
    // 2.96 its 340 x 110 become about 1006 x 326, which fits the viewport's width of 1040.
    eng::GameObject* root = UiObject("Row", nullptr, {0, 0}, {340, 110});
    auto* row = root->AddComponent<ChallengeObject>();
    eng::Transform* t = &root->transform();
    eng::Image* left = UiPanel("Left", t, {-85, 0}, {170, 110}, kRed);
    row->_leftHalf = left;
    row->_button = left->gameObject()->AddComponent<eng::Button>();
    row->_rightHalf = UiPanel("Right", t, {85, 0}, {170, 110}, kPurple);
    eng::GameObject* bursts = UiObject("Starbursts", t, {-130, 0}, {60, 60});
    for (int i = 0; i < 2; ++i) {
        // Both bursts lie on the same spot, so where they overlap their 0.25 alpha adds up to
        // about 0.44. They are built before the number, which has the same centre and must stay
        // readable on top.
        eng::Image* burst = UiPanel("Burst" + std::to_string(i + 1), &bursts->transform(), {0, 0}, {56, 56}, {1, 1, 1, 0.25f});
        burst->gameObject()->AddComponent<Rotate>()->rotationSpeed = 0;  // the row sets its speed
    }
    row->_starburstsGameObject = bursts;
    row->_idText = UiLabel("Id", t, {-130, 0}, {60, 60}, "1", 36, eng::Color::White());
    row->_taskText = UiLabel("Task", t, {-40, 25}, {200, 40}, "", 20, eng::Color::White());
    eng::GameObject* starRow = UiObject("Stars", t, {-40, -25}, {200, 40});
    for (int i = 0; i < 5; ++i) {
        // The centres run from -72 to 72 in steps of 36, leaving 6 units between slots. With the
        // star row at x -40 the last slot ends at 47, over the right half, so the stars have to be
        // built after both halves.
        eng::Image* slot = UiPanel("Star" + std::to_string(i + 1), &starRow->transform(), {-72.0f + 36 * i, 0}, {30, 30}, kShade);
        UiPanel("Full", &slot->transform(), {0, 0}, {26, 26}, kGold);
    }
    row->_starsGameObject = starRow;
    eng::GameObject* pictures = UiObject("Rewards", t, {110, 15}, {60, 60});
    const eng::Color faces[] = {kGold, kGem, kBlue, kGreen, kPurple};
    const char* names[] = {"Coins", "Gems", "Shields", "Boosts", "MysteryBox"};
    // Stacked on one spot and paired with the colours by index; the row object receives the
    // parent, not the single pictures.
    for (int i = 0; i < 5; ++i) UiPanel(names[i], &pictures->transform(), {0, 0}, {50, 50}, faces[i]);
    row->_rewardSpritesGameObject = pictures;
    row->_rewardText = UiLabel("Reward", t, {110, -35}, {120, 36}, "", 24, eng::Color::White());
    // Covers y 55 to 61, so the strip lies just above the row's top edge at 55 and hides nothing
    // of it.
    eng::GameObject* selected = UiPanel("Selected", t, {0, 58}, {340, 6}, kGold)->gameObject();
    row->_selectedGameObjects = {selected};
    selected->SetActive(false);
    eng::GameObject* done = UiLabel("Done", t, {150, 40}, {40, 30}, "OK", 20, eng::Color::White())->gameObject();
    row->_completedGameObjects = {done};
    done->SetActive(false);
    // Built last so that it covers the whole row. Unlike the selected and done marks it is not
    // switched off here, so a fresh row looks locked until its cover is turned off.
    eng::Image* lock = UiPanel("Locked", t, {0, 0}, {340, 110}, {0.1f, 0.1f, 0.1f, 0.85f});
    row->_lockedText = UiLabel("Text", &lock->transform(), {0, 0}, {320, 100}, "", 22, eng::Color::White());
    row->_lockedGameObject = lock->gameObject();
    return root;
}

}  // namespace

ChallengeMenu* BuildChallengeMenu(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("ChallengeMenu", router, &panel);
    go->SetActive(false);  // the fields are in place before it wakes
    auto* menu = go->AddComponent<ChallengeMenu>();
    menu->panel = panel;
    menu->showTopBar = true;
    eng::Transform* p = &panel->transform();

    eng::Image* banner = UiPanel("NewSet", p, {0, 1300}, {1000, 140}, kGold);
    UiLabel("Text", &banner->transform(), {0, 0}, {980, 120}, "NEW CHALLENGES!", 64, kInk);
    // Hidden, the banner's lower edge is at 1230, well above the canvas's top at 960. Shown, it
    // covers y 630 to 770.
    menu->topPanelAnimation = UiSlide(banner->gameObject(), {0, 700}, {0, 1300});

    UIPopup* list = store::SlidingWindow(p, {1060, 1300}, "STAR CHALLENGES");
    // Resting at -20, the window 1300 high has its top edge at 630, exactly where the shown banner
    // ends. A change to either height or position needs the other adjusted.
    list->showPosition = {0, -20};
    menu->mainPanelAnimation = list;
    eng::Transform* w = &list->transform();
    eng::Image* viewport = UiPanel("Viewport", w, {0, -40}, {1040, 1100}, kShade);
    viewport->gameObject()->AddComponent<eng::Mask>();
    // Content starts at y 550, the top edge of the viewport 1100 high, and the mask cuts off what
    // moves beyond it.
    eng::GameObject* content = UiObject("Content", &viewport->transform(), {0, 550}, {1040, 100});
    menu->contentObject = content;
    // one page is three rows
    auto scroll = [content](float by) {
        auto* r = eng::RectTransform::Of(content);
        // A larger y moves the rows up and so scrolls down. 550 is the top of the list: one page
        // down gives 1600, one page up returns to 550, and another press up stays there.
        r->anchoredPosition.y = std::max(550.0f, r->anchoredPosition.y + by);
    };
    UiButton("ScrollUp", w, {470, 560}, {90, 90}, "^", kBlue)->onClick.AddListener([scroll] { scroll(-1050); });
    UiButton("ScrollDown", w, {470, -580}, {90, 90}, "v", kBlue)->onClick.AddListener([scroll] { scroll(1050); });

    // The row template and the challenge set must both be in place before the screen is switched
    // on below, since the rows are made when it starts.
    menu->challengeObject = eng::MakeTemplate("UI/ChallengeRow", [] { return BuildChallengeRow(); });
    menu->challenges = ChallengeMenu::AuthoredSet();

    eng::Image* bottom = UiPanel("Bottom", p, {0, -880}, {1080, 160}, kBar);
    // Starts shown, with the bar's lower edge on the canvas's bottom at -960. Hidden, its top edge
    // is at -1120, fully out of view.
    menu->bottomPanelAnimation = UiSlide(bottom->gameObject(), {0, -880}, {0, -1200}, 0.2f, true);
    menu->buttonHome = UiButton("Home", &bottom->transform(), {-300, 0}, {360, 130}, "HOME", kBlue);
    // Placed at its hidden position to the right and slid to 300, the mirror of Home at -300. As a
    // child of the bar it also follows the bar's own slide.
    eng::Button* play = UiButton("Play", &bottom->transform(), {700, 0}, {360, 130}, "PLAY", kGreen);
    menu->buttonPlay = play;
    menu->playButtonAnimation = UiSlide(play->gameObject(), {300, 0}, {700, 0}, 0.2f);
    go->SetActive(true);
    return menu;
}

}  // namespace scenes
