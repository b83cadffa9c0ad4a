// The missions screen, its mission rows and skips, the pause screen and the settings screen,
// over the main scene's own layout.
#include <gtest/gtest.h>

#include "economy/PurchasesPopup.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MenuPause.h"
#include "menus/MenuSettings.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "menus/menus_fixture.h"
#include "platform/device/os_bridge.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "progression/MenuMissions.h"
#include "progression/Mission.h"
#include "progression/MissionPanel.h"
#include "run/TutorialManager.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace {

// WordText upper-cases the word and splits it at the collected count: the letters found come first
// as plain text, and the rest go inside one colour tag.
TEST(MissionScreenTexts, WordProgressMailEscapingAndFigures) {
    struct Word {
        const char* word;
        int collected;
        const char* shown;
    };
    // With "cat" and 2, "CA" stays plain and "T" is tagged. A count past the end behaves like the
    // full length, so 9 gives the same text as 3, and the tag pair is still written around
    // nothing.
    for (const Word& c : {Word{"cat", 2, "CA<color=#A021A1A1>T</color>"}, Word{"cat", 3, "CAT<color=#A021A1A1></color>"},
                          Word{"cat", 9, "CAT<color=#A021A1A1></color>"}, Word{"Dream", 0, "<color=#A021A1A1>DREAM</color>"}})
        EXPECT_EQ(MenuPause::WordText(c.word, c.collected), c.shown) << c.word << c.collected;

    struct Escape {
        const char* text;
        const char* escaped;
    };
    // A space becomes %20 and not a plus sign, which is why a real plus must become %2B. Escaping
    // works byte by byte, so a two-byte UTF-8 letter gives two escapes, %C3%A9. Of the marks
    // tried, "-", "_", "." and "*" pass through while "~" does not.
    for (const Escape& c : {Escape{"What I think of Lane Runner", "What%20I%20think%20of%20Lane%20Runner"},
                            Escape{"a+b&c=d", "a%2Bb%26c%3Dd"}, Escape{"\nmodel:x", "%0Amodel%3Ax"},
                            Escape{"-_.*~", "-_.*%7E"}, Escape{"\xC3\xA9", "%C3%A9"}})
        EXPECT_EQ(MenuSettings::MyEscapeURL(c.text), c.escaped) << c.text;

    EXPECT_EQ(MissionPanel::ProgressText(1250, 10000), "1,250 / 10,000");
    // 2.6 shows as 3, so the fraction is not simply cut off.
    EXPECT_EQ(MissionPanel::ProgressText(2.6f, 5), "3 / 5");
}

// Each test drives the real layout: it opens a screen through the router, steps frames until the
// slides finish, presses buttons by scene path, then reads labels, the router's stack and the
// static game state. The three screen pointers are borrowed from the router's slots.
class MissionScreens : public testsupport::MenusTest {
protected:
    void SetUp() override {
        // The age and tutorial answers are stored before the interface is built, because the
        // router picks its first screen when it starts in the frame below. The casts are unchecked
        // and rely on the builder having put these classes in these slots.
        MenusTest::SetUp();
        ConsentForm::SetHasPickedAge(true);
        TutorialManager::SetCompletedTutorial(true);
        router = scenes::BuildInterface();
        Frames(1);
        missions = static_cast<MenuMissions*>(router->_menuMissions.Get());
        pause = static_cast<MenuPause*>(router->_menuPause.Get());
        settings = static_cast<MenuSettings*>(router->_menuSettings.Get());
    }
    void TearDown() override {
        // The opener is static and one test installs a lambda that holds a reference to a local
        // vector. Removing it here keeps a later call from reaching that vector after the test has
        // ended.
        eng::OsBridge::SetUrlOpener(nullptr);
        MenusTest::TearDown();
    }
    // Both lookups are used unchecked, so the path must name an existing object that carries a
    // Label.
    std::string Text(const std::string& path) { return eng::FindByPath(path)->GetComponent<eng::Label>()->Plain(); }
    bool Visible(const std::string& path) { return eng::FindByPath(path)->ActiveInHierarchy(); }
    // An empty string means the press reached the button; the screen may still ignore it. The
    // ASSERT leaves only this helper, so after a refused press the calling test carries on.
    void Press(const std::string& path) { ASSERT_EQ(eng::PressPath(path), "") << path; }
    // Thirty frames of a sixtieth make half a second, enough for a screen's slide to end.
    void Slide() { Frames(30, 1.0 / 60); }
    // a run paused from its HUD
    void Paused() {
        router->PlayGame();
        // The state is set by hand, with no frames stepped after PlayGame. DisplayPauseMenu then
        // turns it into Pause.
        TempData::GameState = GameState::Playing;
        router->DisplayPauseMenu();
        Slide();
    }
    MenuManager* router = nullptr;
    MenuMissions* missions = nullptr;
    MenuPause* pause = nullptr;
    MenuSettings* settings = nullptr;
    const std::string rows = "MenuManager/MenuMissions/Panel/Missions/MissionPanel/";
};

// The price must be strictly exceeded. With coins equal to the price the store popup opens and
// nothing is spent; with one more the mission completes and one coin is left.
TEST_F(MissionScreens, ASkipNeedsMoreCoinsThanThePrice) {
    const int price = Mission::At(0)->Cost();
    SaveData::SetCoins(price);
    router->DisplayMissionsMenu();
    Slide();
    Press(rows + "Mission1/SkipButton");
    Slide();
    EXPECT_EQ(SaveData::Coins(), price);
    EXPECT_FALSE(Mission::At(0)->IsComplete());
    EXPECT_EQ(router->Top(), router->_purchasesPopup.Get());
    router->PopMenu();  // the popup's close shows the missions screen again
    Slide();
    EXPECT_TRUE(Visible("MenuManager/MenuMissions/Panel"));

    SaveData::SetCoins(price + 1);
    Press(rows + "Mission1/SkipButton");
    EXPECT_EQ(SaveData::Coins(), 1);
    EXPECT_EQ(Text(rows + "Mission1/SkipButton/Label"), "COMPLETE");
    EXPECT_FALSE(Visible(rows + "Mission1/SkipButton"));
    EXPECT_FALSE(Visible(rows + "Mission1/Price"));
    EXPECT_TRUE(Visible(rows + "Mission1/Tick"));
    // A complete mission has no inset left on its bar.
    EXPECT_FLOAT_EQ(missions->missionPanel->MissionTabs[0].barInset, 0);
    Frames(2);  // the rank texts follow a frame later
    EXPECT_EQ(Text(rows + "ProgressToNext"), "1/3");
    // a complete mission's skip does nothing more
    SaveData::SetCoins(price + 1);
    // The handler is called directly because the button is now hidden and cannot be pressed
    // through the scene. The coins are topped up first, so an unwanted second charge would show.
    missions->missionPanel->FinishMissionAOnClick();
    EXPECT_EQ(SaveData::Coins(), price + 1);
}

// Missions come in sets of three. Completing the third moves the rows on at once, while the
// multiplier, set and progress texts are read only after further frames.
TEST_F(MissionScreens, SkippingTheThirdMissionShowsTheNextSetAndTheRankAFrameLater) {
    SaveData::SetCoins(100000);
    router->DisplayMissionsMenu();
    Slide();
    Press(rows + "Mission1/SkipButton");
    Press(rows + "Mission2/SkipButton");
    Frames(1);
    Press(rows + "Mission3/SkipButton");
    // The first row's index goes from 0 to 3, so that row now shows Mission::At(3) with its
    // progress back at 0.
    EXPECT_EQ(Mission::CurrentMissionA, 3);
    EXPECT_EQ(Text(rows + "Mission1/SkipButton/Label"), "SKIP");
    EXPECT_EQ(Text(rows + "Mission1/Progress"), "0 / " + std::to_string(Mission::At(3)->Goal()));
    Frames(2);
    EXPECT_EQ(Text(rows + "Multiplier"), "x2");
    EXPECT_EQ(Text(rows + "ProgressToNext"), "0/3");
    EXPECT_EQ(Text(rows + "SetText"), "Set 2 - Complete:");
    // the new rank is in the store at once, not only at the next run's end
    Mission::LoadRank();
    // LoadRank has just reread the stored rank, so this checks the saved value and not one left in
    // memory.
    EXPECT_EQ(Mission::CurrentRank, 2);
}

TEST_F(MissionScreens, PlaceholderRowsOfferNoSkipNorBar) {
    MissionTabObject& row = missions->missionPanel->MissionTabs[0];
    // A local Mission is handed straight to the row, so the real mission list need not be finished
    // first.
    Mission placeholder("Mission 61", MissionType::NoMoreMissions, 1, 0, false);
    row.UpdateWithMission(placeholder, true);
    // ActiveSelf reads each object's own flag. The missions screen is not opened here, so a check
    // through the hierarchy could be false whatever the row did.
    EXPECT_FALSE(row.SkipMissionButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(row.PriceHolder()->ActiveSelf());
    EXPECT_FALSE(row.barHolder->ActiveSelf());
    EXPECT_EQ(row.Description->text, "More Missions Coming Soon.");
}

TEST_F(MissionScreens, TabsShowOneContentAndTheLastChosenStaysAcrossShowings) {
    // Showing the screen clears this flag, so it is raised first to make the check below mean
    // something.
    SaveData::SetShowingNewDailyMissionTag(true);
    router->DisplayMissionsMenu();
    Slide();
    EXPECT_FALSE(SaveData::GetBoolSecure("ShowingNewDailyMissionTag", true));
    const std::string p = "MenuManager/MenuMissions/Panel/";
    EXPECT_TRUE(Visible(p + "Missions"));
    Press(p + "DailyWordTab");
    EXPECT_TRUE(Visible(p + "DailyTask/DailyTaskPanel"));
    EXPECT_FALSE(Visible(p + "Missions"));
    EXPECT_FALSE(Visible(p + "ShoppingList"));
    Press(p + "Bottom/Home");
    Press(p + "Bottom/Home");  // refused while sliding
    Slide();
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    // One entry proves the second Home press neither removed the title nor pushed it twice.
    EXPECT_EQ(router->MenuStack().size(), 1u);
    router->DisplayMissionsMenu();
    Slide();
    EXPECT_TRUE(Visible(p + "DailyTask/DailyTaskPanel"));
    Press(p + "ShoppingListTab");
    EXPECT_TRUE(Visible(p + "ShoppingList/Sheet/Item1"));
    EXPECT_FALSE(Visible(p + "DailyTask"));
}

TEST_F(MissionScreens, PauseResumesThroughTheCountdownAndItsSkipShortOfCoinsOpensTheStore) {
    Paused();
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    EXPECT_TRUE(Visible("MenuManager/MenuPause/Panel/Bottom/Home"));
    SaveData::SetCoins(0);
    Press("MenuManager/MenuPause/Panel/Main/MissionPanel/Mission1/SkipButton");
    Slide();
    EXPECT_EQ(router->Top(), router->_purchasesPopup.Get());
    router->PopMenu();
    Slide();
    EXPECT_EQ(router->Top(), pause);
    EXPECT_TRUE(Visible("MenuManager/MenuPause/Panel/Main"));

    TempData::InvincibilityTimeRemaining = 0;
    Back();
    Back();  // the second press comes during the slide-out and is ignored
    Slide();
    EXPECT_EQ(router->Top(), router->_hudMenu.Get());
    // The two signs of a pause part here: IsPaused drops as soon as the HUD returns, but GameState
    // stays Pause until the countdown ends. Code that asks whether the run is moving must not
    // treat them as equal.
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_EQ(TempData::GameState, GameState::Pause);  // still counting down
    // Four seconds of frames, long enough for the countdown to finish.
    Frames(240, 1.0 / 60);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
}

// Only Yes banks the run: 30 saved coins plus 120 collected make 150. After No the total must
// still be 30, otherwise the second visit would count the run twice.
TEST_F(MissionScreens, HomeAnsweredNoStaysAndYesBanksTheRunsCoins) {
    Paused();
    SaveData::SetCoins(30);
    TempData::CoinsCollectedOnRun = 120;
    // Both keys start non-zero so that the reset done by Yes can be seen.
    eng::Prefs::SetInt("Quitting", 1);
    eng::Prefs::SetInt("SavedCoins", 120);
    Press("MenuManager/MenuPause/Panel/Bottom/Home");
    Frames(30, 1.0 / 60);
    Press("MenuManager/MessageBox/Dialog/No");
    // The answer's callback runs when the dialog has slid out, so the result is checked only after
    // these frames.
    Frames(40, 1.0 / 60);
    EXPECT_EQ(router->Top(), pause);
    EXPECT_EQ(SaveData::Coins(), 30);
    Press("MenuManager/MenuPause/Panel/Bottom/Home");
    Frames(30, 1.0 / 60);
    Press("MenuManager/MessageBox/Dialog/Yes");
    Frames(60, 1.0 / 60);
    EXPECT_EQ(SaveData::Coins(), 150);
    // The fallback of -1 differs from 0, so the key must have been written as 0 and not merely
    // removed.
    EXPECT_EQ(eng::Prefs::GetInt("Quitting", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("SavedCoins", -1), 0);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    EXPECT_FALSE(Visible("MenuManager/MenuPause/Panel"));
}

TEST_F(MissionScreens, HomeIsHiddenUntilTheTutorialIsComplete) {
    // The flag changes after the layout was built, so the pause screen has to read it when it is
    // shown.
    TutorialManager::SetCompletedTutorial(false);
    Paused();
    EXPECT_FALSE(Visible("MenuManager/MenuPause/Panel/Bottom/Home"));
    EXPECT_TRUE(Visible("MenuManager/MenuPause/Panel/Bottom/Resume"));
}

TEST_F(MissionScreens, AgeButtonNeedsThirteenTheEeaAnswerAndNoPausedRun) {
    struct Case {
        int age;
        bool eea;
        GameState state;
        bool shown;
    };
    // Each refused case breaks one condition alone: 12 is a year short, the second lacks the EEA
    // answer, and the last has a paused run. The case with 13 passes, so the limit is inclusive.
    for (const Case& c : {Case{12, true, GameState::MainMenu, false}, Case{13, false, GameState::MainMenu, false},
                          Case{13, true, GameState::MainMenu, true}, Case{40, true, GameState::Pause, false}}) {
        ConsentForm::SetPlayerAge(c.age);
        ConsentForm::isInEEAOrUnknown = c.eea;
        TempData::GameState = c.state;
        EXPECT_EQ(MenuSettings::AgeButtonShown(), c.shown) << c.age << c.eea;
    }
    // This flag is static and outlives the screen, so the test puts it back.
    ConsentForm::isInEEAOrUnknown = false;
}

TEST_F(MissionScreens, SettingsSwitchLinksAndAReopenWithinTheSlide) {
    std::vector<std::string> opened;
    eng::OsBridge::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    router->DisplaySettingsMenu();
    Slide();
    const std::string w = "MenuManager/MenuSettings/Panel/Window/";
    EXPECT_EQ(Text(w + "Version"), "v " + settings->applicationVersion);
    Press(w + "Music");
    EXPECT_TRUE(AudioManager::MuteMusic());
    EXPECT_EQ(eng::Prefs::GetInt("AudioManager: Mute Music", 0), 1);
    Press(w + "Terms");
    Press(w + "Privacy");
    Press(w + "Feedback");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], settings->siteAddress + "/tos");
    EXPECT_EQ(opened[1], settings->siteAddress + "/privacy");
    // rfind with position 0 tests for a prefix, so whatever follows the two escaped line breaks in
    // the body is left open.
    EXPECT_EQ(opened[2].rfind("mailto:" + settings->supportAddress + "?subject=What%20I%20think%20of%20Lane%20Runner&body=%0A%0A", 0), 0u);

    // the back key does nothing while the consent form shows
    ConsentForm::Showing = true;
    Back();
    EXPECT_EQ(router->Top(), settings);
    ConsentForm::Showing = false;

    // closed, and opened again before its slide-out ends: it stays open
    Press(w + "Close");
    // The stack changes at once, while the panel itself is still sliding out.
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    Frames(5, 1.0 / 60);
    router->DisplaySettingsMenu();
    // A full second lets the interrupted slide-out reach its end too. Its exit event must not
    // switch off the screen that has been reopened meanwhile.
    Frames(60, 1.0 / 60);
    EXPECT_TRUE(Visible(w + "Close"));
    EXPECT_EQ(Text(w + "Music/Label"), "ON");
    EXPECT_TRUE(settings->mainPanelAnimation->IsShowing());
}

TEST_F(MissionScreens, SettingsShownAgainAfterTheAgeGateSlidesIn) {
    ConsentForm::SetPlayerAge(20);
    ConsentForm::isInEEAOrUnknown = true;
    router->DisplaySettingsMenu();
    Slide();
    Press("MenuManager/MenuSettings/Panel/Window/Age");
    Slide();
    // UIPopup ignores Show when it already counts as shown. If leaving for the age gate did not
    // reset the panel, the next visit to settings would not slide in.
    EXPECT_FALSE(settings->mainPanelAnimation->IsShowing());
    // the gate's way back shows the stack's top, then the title goes over it
    router->HideConsentForm();
    router->DisplayMainMenu();
    Slide();
    router->DisplaySettingsMenu();
    Slide();
    EXPECT_TRUE(settings->mainPanelAnimation->IsShowing());
    ConsentForm::isInEEAOrUnknown = false;
}

}  // namespace
