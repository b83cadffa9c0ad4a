// The screen router: its stack, the back key, the per-frame list and the focus rule.
#include <gtest/gtest.h>

#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MenuResurrection.h"
#include "menus/menus_fixture.h"
#include "platform/core/engine.h"

using namespace Vantrel::GameEngine;

namespace {

// A bare router with three recording screens and no real layout. Each screen writes its name with
// "+show" or "-hide" into the shared journal, so the tests can check the order of calls as well as
// the final stack.
class RouterTest : public testsupport::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        router = eng::CreateGameObject("MenuManager")->AddComponent<MenuManager>();
        a = Screen("A");
        b = Screen("B");
        c = Screen("C");
        Frames(1);  // the router starts; no title screen in this scene
        // Entries made while the scene was starting are dropped, so each test's journal begins
        // with its own calls.
        journal.clear();
    }
    // Copies the stack as raw pointers, bottom first, so that it compares directly with a plain
    // list; the last element is the top.
    std::vector<IMenu*> Stack() const {
        std::vector<IMenu*> s;
        for (auto& m : router->MenuStack()) s.push_back(m.Get());
        return s;
    }
    MenuManager* router = nullptr;
    testsupport::RecordingMenu *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(RouterTest, PushHidesTheTopAndShowsTheNewOne) {
    router->PushMenu(a);
    router->PushMenu(b);
    // The old top is hidden before the new one is shown, so two screens are not active together
    // during a push.
    EXPECT_EQ(journal, (std::vector<std::string>{"A+show", "A-hide", "B+show"}));
    EXPECT_FALSE(a->Active());
    EXPECT_TRUE(b->Active());

    // the top again: nothing but the sound
    journal.clear();
    router->PushMenu(b);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Stack().size(), 2u);

    // a lower screen again: a second entry
    router->PushMenu(a);
    EXPECT_EQ(Stack(), (std::vector<IMenu*>{a, b, a}));
    EXPECT_EQ(journal, (std::vector<std::string>{"B-hide", "A+show"}));
}

TEST_F(RouterTest, PopShowsTheScreenBelowOrQuitsOnTheLast) {
    router->PushMenu(a);
    router->PushMenu(b);
    journal.clear();
    // With false, the screen below stays on the stack but remains hidden. The default argument
    // shows it, as the next pop does.
    router->PopMenu(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"B-hide"}));
    EXPECT_FALSE(a->Active());  // popped without showing the next
    router->PushMenu(c);
    journal.clear();
    router->PopMenu();
    EXPECT_EQ(journal, (std::vector<std::string>{"C-hide", "A+show"}));
    EXPECT_FALSE(E().QuitRequested());
    // Removing the last entry leaves nothing to return to, so the router asks the engine to quit.
    router->PopMenu(true);
    EXPECT_TRUE(E().QuitRequested());
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RouterTest, EmptyStackOperationsOnlyLog) {
    // Popping an already empty stack is not the same as popping the last screen: even with true it
    // must not request a quit.
    router->PopMenu(true);
    EXPECT_TRUE(LogContains("MenuManager (Vantrel.GameEngine.MenuManager): Unable to pop menu."));
    EXPECT_FALSE(E().QuitRequested());
    router->HideAllMenus();
    EXPECT_TRUE(LogContains("MenuManager (Vantrel.GameEngine.MenuManager): Unable to hide all menus."));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RouterTest, HideAllHidesOnlyTheTop) {
    router->PushMenu(a);
    router->PushMenu(b);
    journal.clear();
    router->HideAllMenus();
    // A was already hidden when B was pushed, so only B gets a hide call although both entries go.
    EXPECT_EQ(journal, (std::vector<std::string>{"B-hide"}));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RouterTest, BackKeyReachesTheTopScreenOnlyThenThePerFrameList) {
    std::vector<std::string> order;
    router->onUpdate.AddListener([&] { order.push_back("onUpdate"); });
    Back();  // empty stack: the list still runs
    // Back steps two frames, one for the key going down and one for its release, and the list runs
    // once in each.
    EXPECT_EQ(order.size(), 2u);
    router->PushMenu(a);
    router->PushMenu(b);
    journal.clear();
    Back();  // base reaction: B closes and A shows again
    EXPECT_EQ(journal, (std::vector<std::string>{"B-hide", "A+show"}));
    EXPECT_TRUE(LogContains("B (Test.RecordingMenu): OnBackButtonPressed Not Implemented!"));
    journal.clear();
    // The P key acts as a back key too. Held over one frame and then released, it must close just
    // one screen.
    eng::Input::FeedKey(eng::KeyCode::P, true);
    Frames(1);
    eng::Input::FeedKey(eng::KeyCode::P, false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A-hide"}));
    EXPECT_TRUE(E().QuitRequested());  // the last screen closed
}

TEST_F(RouterTest, BackKeyIsIgnoredWhileTheConsentFormShows) {
    router->PushMenu(a);
    ConsentForm::Showing = true;
    journal.clear();
    Back();
    EXPECT_TRUE(journal.empty());
}

TEST_F(RouterTest, PerFrameListMembersMayLeaveWhileItRuns) {
    int first = 0, second = 0;
    // The token is declared first and captured by reference, because the second listener is added
    // only after the first.
    eng::UiEvent<>::Token t2 = 0;
    router->onUpdate.AddListener([&] {
        ++first;
        router->onUpdate.RemoveListener(t2);
    });
    t2 = router->onUpdate.AddListener([&] { ++second; });
    Frames(2);
    EXPECT_EQ(first, 2);
    // Removal takes effect within the same pass, so the second listener is not called even once.
    // In the second frame the first listener removes the same token again, which must do no harm.
    EXPECT_EQ(second, 0);
}

TEST_F(RouterTest, PauseAndResumeCyclesAddTwoEntriesEach) {
    auto* hud = Screen("HUD");
    auto* pause = Screen("Pause");
    router->_hudMenu = hud;
    router->_menuPause = pause;
    router->PushMenu(a);
    router->PlayGame();
    size_t start = Stack().size();
    for (int i = 0; i < 3; ++i) {
        router->DisplayPauseMenu();
        EXPECT_TRUE(TempData::IsPaused);
        router->DisplayPlayMenu();
        EXPECT_FALSE(TempData::IsPaused);
    }
    // Resuming pushes the HUD again and does not pop the pause screen. Three cycles of two pushes
    // therefore add six entries.
    EXPECT_EQ(Stack().size(), start + 6);
    EXPECT_EQ(Stack().back(), hud);
    EXPECT_TRUE(hud->Active());
    EXPECT_FALSE(pause->Active());
}

// A pause needs all of these at once: state Playing, not yet paused, and no save-me screen either
// showing or on top.
TEST_F(RouterTest, FocusLossPausesOnlyAPlayingUnpausedRun) {
    auto* pause = Screen("Pause");
    auto* saveMe = Screen("SaveMe");
    router->_menuPause = pause;
    router->_menuResurrection = saveMe;
    struct Case {
        const char* name;
        GameState state;
        bool paused, saveMeShowing, saveMeOnTop, expectPause;
    } cases[] = {
        {"playing", GameState::Playing, false, false, false, true},
        {"already paused", GameState::Playing, true, false, false, false},
        {"outside a run", GameState::MainMenu, false, false, false, false},
        {"save-me showing", GameState::Playing, false, true, false, false},
        {"save-me sliding out, still on top", GameState::Playing, false, false, true, false},
    };
    for (auto& cs : cases) {
        // Starts each case from an empty stack. In the first round the stack is already empty, so
        // this only logs.
        router->HideAllMenus();
        router->PushMenu(a);
        // Here IsShowing is already false while the screen is still on top, so the router has to
        // look at its stack as well as at the flag.
        if (cs.saveMeOnTop) router->PushMenu(saveMe);
        TempData::GameState = cs.state;
        TempData::IsPaused = cs.paused;
        MenuResurrection::IsShowing = cs.saveMeShowing;
        E().SetFocus(false);
        Frames(1);
        EXPECT_EQ(router->Top() == pause, cs.expectPause) << cs.name;
        E().SetFocus(true);
        Frames(1);
        EXPECT_FALSE(TempData::IsPaused) << cs.name;  // regaining focus clears the flag
    }
}

// The screen slots are left unset in this scene. Each call must leave the current top showing and
// must not push a null entry.
TEST_F(RouterTest, MissingScreensAreLoggedAndChangeNothing) {
    router->PushMenu(a);
    journal.clear();
    router->DisplayShopMenu();
    router->DisplayLevelEndMenu();
    router->DisplayChallengesMenu();  // optional: silently nothing
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Stack(), (std::vector<IMenu*>{a}));
    EXPECT_TRUE(LogContains("the screen MenuShop is not in the scene"));
}

TEST_F(RouterTest, DeathMenuPopsTheSaveMeEntryUnshown) {
    auto* hud = Screen("HUD");
    auto* saveMe = Screen("SaveMe");
    auto* death = Screen("Results");
    router->_hudMenu = hud;
    router->_menuResurrection = saveMe;
    router->_menuDeath = death;
    router->DisplayPlayMenu();
    router->OpenResurrectionMenu();
    journal.clear();
    router->OnDeathMenuShow();
    // the push hides the HUD below again (harmless: hiding is idempotent)
    EXPECT_EQ(journal, (std::vector<std::string>{"SaveMe-hide", "HUD-hide", "Results+show"}));
    // The save-me entry is gone from the middle, so closing the results leads back to the HUD and
    // not to an offer that has ended.
    EXPECT_EQ(Stack(), (std::vector<IMenu*>{hud, death}));
}

}  // namespace
