// The base screen's slides, highlights and top bar, and the message box, over the main scene's
// own layout builders.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SaveData.h"
#include "foundation/views/Rotate.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIEffects.h"
#include "menus/UIPopup.h"
#include "menus/menus_fixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageDispatch.h"
#include "platform/ui/Press.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace {

// ---------------------------------------------------------------- slides

class PopupTest : public testsupport::MenusTest {
protected:
    // The popup starts at its hidden place, 600 units below the shown one. Each of the four events
    // appends its name to one list, which therefore records order and repeats.
    void SetUp() override {
        MenusTest::SetUp();
        auto* go = eng::CreateGameObject("Slide");
        popup = go->AddComponent<UIPopup>();
        popup->showPosition = {0, 0};
        popup->hidePosition = {0, -600};
        // Despite its name this is a duration: a slide takes half a second.
        popup->speed = 0.5f;
        // The position is set by hand so that the first slide starts from the hidden place.
        eng::RectTransform::Of(go)->anchoredPosition = popup->hidePosition;
        popup->onShowExit.AddListener([this] { events.push_back("showExit"); });
        popup->onHideExit.AddListener([this] { events.push_back("hideExit"); });
        popup->onShowEnter.AddListener([this] { events.push_back("showEnter"); });
        popup->onHideEnter.AddListener([this] { events.push_back("hideEnter"); });
    }
    float Y() const { return eng::RectTransform::Of(popup->gameObject())->anchoredPosition.y; }
    UIPopup* popup = nullptr;
    std::vector<std::string> events;
};

TEST_F(PopupTest, SlideIsLinearAndLandsOnTheTarget) {
    popup->Show();
    Frames(15, 1.0 / 60);  // a quarter second: half way
    // After 0.25 of 0.5 seconds the popup has covered half of 600, so it goes from -600 to -300.
    EXPECT_NEAR(Y(), -300, 1e-3);
    Frames(20, 1.0 / 60);
    // The frames now add up to about 0.58 seconds, past the end of the slide, and the position
    // must stop exactly on the target without overshooting.
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"showEnter", "showExit"}));
    popup->Show();  // already shown: nothing
    popup->SetActive(true);
    Frames(40);
    EXPECT_EQ(events.size(), 2u);
}

// The second toggle does not cancel the first slide. Both run to their end, and each then fires
// the exit event that fits the state at that moment. That gives hideExit twice and no showExit, so
// hideExit listeners must bear being called again.
TEST_F(PopupTest, TwoTogglesWithinASlideBothEndWithTheFinalStatesEvent) {
    popup->Popup();
    Frames(6);
    popup->Popup();  // back out while still sliding in
    Frames(60);
    EXPECT_FLOAT_EQ(Y(), -600);
    EXPECT_EQ(events, (std::vector<std::string>{"showEnter", "hideEnter", "hideExit", "hideExit"}));
}

TEST_F(PopupTest, ResetsSnapAndStopSlidesAndDelaysWithoutEvents) {
    popup->Show();
    popup->DelayedHide(0.2f);
    Frames(3);
    // A slide is under way and a delayed hide is pending; the reset has to drop both. A slide that
    // lived on would move the popup again or fire an exit event.
    popup->ResetToHide();
    Frames(60);
    EXPECT_FLOAT_EQ(Y(), -600);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"showEnter"}));
}

TEST_F(PopupTest, ZeroDurationFiresTheExitAtOnceWithoutMoving) {
    // With no duration, showExit fires inside Show itself, before a frame has passed. The position
    // is left alone, so a zero duration is no way to jump to the shown place; the resets do that.
    popup->speed = 0;
    popup->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"showEnter", "showExit"}));
    EXPECT_FLOAT_EQ(Y(), -600);
}

TEST_F(PopupTest, DelayedToggleIsCancelledByALaterOne) {
    // Only one delayed toggle can be pending. The later call replaces the earlier one even though
    // it asks for the opposite state and is due sooner.
    popup->DelayedShow(0.2f);
    popup->DelayedHide(0.1f);  // cancels the show; hiding a hidden popup does nothing
    Frames(30);
    EXPECT_TRUE(events.empty());
    popup->DelayedShow(0.1f);
    Frames(10);
    EXPECT_TRUE(popup->IsShowing());
}

// The value repeats every 2: it rises with the input up to 1, then falls as 2 minus the input, so
// 1.5 gives 0.5.
TEST(PingPong, RisesAndFalls) {
    EXPECT_FLOAT_EQ(PingPong01(0), 0);
    EXPECT_FLOAT_EQ(PingPong01(0.25), 0.25f);
    EXPECT_FLOAT_EQ(PingPong01(1), 1);
    EXPECT_FLOAT_EQ(PingPong01(1.5), 0.5f);
    EXPECT_FLOAT_EQ(PingPong01(2), 0);
}

// ---------------------------------------------------------------- the interface as laid out

class InterfaceTest : public testsupport::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        ConsentForm::SetHasPickedAge(true);  // a returning player: the title shows at start
        router = scenes::BuildInterface();
        // Fetched after the build because the message box is part of that layout.
        box = MessageBox::Instance();
        Frames(1);
    }
    std::string Text(const char* path) { return eng::FindByPath(path)->GetComponent<eng::Label>()->Plain(); }
    bool Visible(const char* path) { return eng::FindByPath(path)->ActiveInHierarchy(); }
    // The ASSERT returns from this helper alone, so the test goes on after a refused press.
    void Press(const char* path) { ASSERT_EQ(eng::PressPath(path), "") << path; }
    MenuManager* router = nullptr;
    MessageBox* box = nullptr;
};

TEST_F(InterfaceTest, TitleShowsWithTheTopBarAndItsCountersFollowThePlayerData) {
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    EXPECT_TRUE(Visible("MenuManager/MenuMain/Panel/Play"));
    EXPECT_TRUE(MenuManager::MenuTopBar->IsShowing());
    EXPECT_EQ(Text("MenuManager/TopBar/Gems/GemsText"), "5");
    // The counters are read with no frame in between, so the change must reach the label during
    // the setter call. The coin text shrinks to 0.9 only above a million; exactly 1000000 keeps
    // full size.
    SaveData::SetCoins(1000000);
    EXPECT_EQ(Text("MenuManager/TopBar/Coins"), "1000000");
    EXPECT_FLOAT_EQ(eng::FindByPath("MenuManager/TopBar/Coins")->transform().LocalScale().x, 1);
    SaveData::SetCoins(1000001);
    EXPECT_FLOAT_EQ(eng::FindByPath("MenuManager/TopBar/Coins")->transform().LocalScale().x, 0.9f);
    SaveData::SetGems(12);
    EXPECT_EQ(Text("MenuManager/TopBar/Gems/GemsText"), "12");
}

// The bar remembers the screen that last showed it and sends plus presses there. Hiding that
// screen does not give up the role; another screen has to show the bar first.
TEST_F(InterfaceTest, PlusButtonsActOnTheScreenThatShowedTheBarLast) {
    auto* shop = Screen("Shop", &router->transform());
    shop->showTopBar = true;
    shop->showPlusButtons = true;
    router->PushMenu(shop);
    router->PopMenu();  // the title shows again, and owns the bar again
    router->PushMenu(shop);
    shop->Hide();  // hidden, but still the bar's owner
    Press("MenuManager/TopBar/CoinPlus");
    Press("MenuManager/TopBar/GemPlus");
    // The gem press came last, so it ends the journal, with the coin press just before it.
    EXPECT_EQ(journal.back(), "Shop$gem");
    EXPECT_EQ(journal[journal.size() - 2], "Shop$coin");
}

TEST_F(InterfaceTest, DialogsShowOneAtATimeInOrder) {
    std::vector<std::string> answers;
    // Each callback copies the pointer t, which is valid for good because it points to a string
    // literal. Only the answers list is held by reference.
    for (const char* t : {"first", "second", "third"})
        MessageBox::Show("Title", t, MsgBoxType::OK, [&answers, t](MsgBoxResponse) { answers.push_back(t); });
    // Show only queues the request; the first dialog is taken from the queue in the next frame.
    Frames(1);
    EXPECT_TRUE(MessageBox::IsShowingDialog());
    EXPECT_EQ(Text("MenuManager/MessageBox/Dialog/Text"), "first");
    EXPECT_FALSE(Visible("MenuManager/MessageBox/Dialog/Yes"));
    // the title screen is under the dialog's shade
    EXPECT_EQ(eng::CheckPress(eng::FindByPath("MenuManager/MenuMain/Panel/Play")), eng::PressRefusal::Blocked);
    for (const char* expect : {"first", "second", "third"}) {
        EXPECT_EQ(Text("MenuManager/MessageBox/Dialog/Text"), expect);
        Press("MenuManager/MessageBox/Dialog/Ok");
        // These frames also bring up the next queued dialog, whose text is checked at the top of
        // the loop.
        Frames(30);  // slides out (0.3 s); the callback runs at its end
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second", "third"}));
    Frames(2);
    EXPECT_FALSE(MessageBox::IsShowingDialog());
    EXPECT_FALSE(Visible("MenuManager/MessageBox/Dialog"));
}

// The back key gives the answer that agrees to nothing: NO where there is a choice, OK where there
// is only one button. Two dialogs are queued so that both kinds are covered in one run.
TEST_F(InterfaceTest, BackKeyAnswersNoOrOkAndTheTitleScreenIgnoresIt) {
    std::vector<MsgBoxResponse> got;
    MessageBox::Show("Quit", "Leave?", MsgBoxType::YES_NO, [&](MsgBoxResponse r) { got.push_back(r); });
    MessageBox::Show("Note", "Done", MsgBoxType::OK, [&](MsgBoxResponse r) { got.push_back(r); });
    Frames(1);
    EXPECT_TRUE(Visible("MenuManager/MessageBox/Dialog/Yes"));
    EXPECT_FALSE(Visible("MenuManager/MessageBox/Dialog/Ok"));
    Back();
    Frames(30);
    Back();
    Frames(30);
    EXPECT_EQ(got, (std::vector<MsgBoxResponse>{MsgBoxResponse::NO, MsgBoxResponse::OK}));
    EXPECT_FALSE(MessageBox::IsShowingDialog());  // the title asked nothing while they showed
    EXPECT_FALSE(E().QuitRequested());
}

// The quit request is made from the Yes callback, so it appears only after the dialog has slid
// out.
TEST_F(InterfaceTest, TitleBackKeyAsksBeforeQuitting) {
    Back();
    Frames(1);
    EXPECT_EQ(Text("MenuManager/MessageBox/Dialog/Text"), "Are you sure you want to quit?");
    Press("MenuManager/MessageBox/Dialog/No");
    Frames(30);
    EXPECT_FALSE(E().QuitRequested());
    Back();
    Frames(1);
    Press("MenuManager/MessageBox/Dialog/Yes");
    Frames(30);
    EXPECT_TRUE(E().QuitRequested());
}

// The first answer wins. Once the box is Closing, another button, the back key and Hide must
// change nothing, or the callback would run twice or the box would slide back in.
TEST_F(InterfaceTest, AnswersDuringTheSlideOutAreIgnored) {
    int calls = 0;
    std::vector<MsgBoxResponse> got;
    MessageBox::Show("Q", "Sure?", MsgBoxType::YES_NO, [&](MsgBoxResponse r) {
        ++calls;
        got.push_back(r);
    });
    Frames(1);
    Press("MenuManager/MessageBox/Dialog/Yes");
    EXPECT_EQ(box->CurrentState(), MessageBox::State::Closing);
    Frames(3);
    Press("MenuManager/MessageBox/Dialog/No");  // still on screen while sliding out
    Back();
    MessageBox::Hide();
    EXPECT_TRUE(MessageBox::IsShowingDialog());  // until the callback has run
    Frames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got[0], MsgBoxResponse::YES);
    EXPECT_FALSE(MessageBox::IsShowingDialog());
    float y = eng::RectTransform::Of(box->messageBox.Get())->anchoredPosition.y;
    EXPECT_FLOAT_EQ(y, -2200);  // slid out once, not back in
}

TEST_F(InterfaceTest, HideClosesWithoutAnAnswerAndIdleHideDoesNothing) {
    MessageBox::Hide();  // idle
    int calls = 0;
    MessageBox::Show("A", "one", MsgBoxType::OK, [&](MsgBoxResponse) { ++calls; });
    MessageBox::Show("B", "two", MsgBoxType::OK);
    Frames(1);
    // Hide closes the current dialog and drops its callback, but keeps the queue, so the second
    // dialog follows by itself.
    MessageBox::Hide();
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Text("MenuManager/MessageBox/Dialog/Text"), "two");
}

TEST_F(InterfaceTest, ExternalRequestsQueueAnOkDialog) {
    struct Case {
        const char* request;
        bool shows;
        const char* text;
    } cases[] = {{"Title#Hello", true, "Hello"}, {"a#", true, ""}, {"a#b#c", true, "b"}, {"no hash", false, ""}};
    for (auto& c : cases) {
        // The target is found by object name and method name as strings, so renaming either one
        // breaks this route without a compile error.
        eng::Messages::Send("MessageBox", "ShowOkDialogFromExternalRequest", c.request);
        EXPECT_EQ(box->QueuedCount(), c.shows ? 1u : 0u) << c.request;
        if (!c.shows) continue;
        Frames(1);
        EXPECT_EQ(Text("MenuManager/MessageBox/Dialog/Text"), c.text) << c.request;
        EXPECT_TRUE(Visible("MenuManager/MessageBox/Dialog/Ok"));
        Press("MenuManager/MessageBox/Dialog/Ok");
        Frames(30);
    }
}

// Uses the base fixture without the main layout, because that layout would bring a complete
// message box with it.
class IncompleteBoxTest : public testsupport::MenusTest {};

TEST_F(IncompleteBoxTest, NoBoxLogsAndABoxMissingAFieldAnswersAtOnce) {
    int calls = 0;
    // With no box at all the request is only logged, and the callback is not called.
    MessageBox::Show("T", "m", MsgBoxType::OK, [&](MsgBoxResponse) { ++calls; });
    EXPECT_TRUE(LogContains("VTMsgBox: Show() - _Instance is null!!!"));
    EXPECT_EQ(calls, 0);

    auto* go = eng::CreateGameObject("Box");
    auto* box = go->AddComponent<MessageBox>();
    // Only the dialog object is assigned; the labels and buttons stay unset.
    box->messageBox = eng::CreateGameObject("Dialog", &go->transform());
    Frames(1);
    std::vector<MsgBoxResponse> got;
    MessageBox::Show("T", "m", MsgBoxType::YES_NO, [&](MsgBoxResponse r) { got.push_back(r); });
    MessageBox::Show("T", "m", MsgBoxType::OK, [&](MsgBoxResponse r) { got.push_back(r); });
    MessageBox::Show("T", "m", MsgBoxType::OK);
    // Both answers arrive inside Show, with no frame stepped. An incomplete box answers a yes/no
    // question with YES, so the caller's action goes ahead unasked. The third call has no callback
    // and must pass quietly.
    EXPECT_EQ(got, (std::vector<MsgBoxResponse>{MsgBoxResponse::YES, MsgBoxResponse::OK}));
    EXPECT_TRUE(LogContains("Box (Vantrel.GameEngine.MessageBox): MainTextLabel is null"));
    EXPECT_TRUE(LogContains("VTMsgBox: Show() - Could not show message box so invoking function"));
    EXPECT_EQ(box->QueuedCount(), 0u);
}

}  // namespace

namespace {

// Nothing in the test turns the bursts itself: selecting the row is enough, and the router's
// onUpdate list then rotates them in every frame.
TEST_F(InterfaceTest, TheStarChallengeRowsBurstsSpinOnTheRoutersListAgainstEachOther) {
    router->DisplayChallengesMenu();
    Frames(30);
    Press("MenuManager/ChallengeMenu/Panel/Window/Viewport/Content/Row1/Left");  // selected: its bursts spin
    Frames(1);
    const std::string row = "MenuManager/ChallengeMenu/Panel/Window/Viewport/Content/Row1/Starbursts/";
    eng::GameObject* first = eng::FindByPath(row + "Burst1");
    eng::GameObject* second = eng::FindByPath(row + "Burst2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* spinner = first->GetComponent<Rotate>();
    ASSERT_NE(spinner, nullptr);
    // Must stop here when the speed is zero, since zero equals minus zero and the comparison below
    // would pass without proving anything.
    ASSERT_NE(spinner->rotationSpeed, 0) << "the row set its burst speed";
    EXPECT_EQ(second->GetComponent<Rotate>()->rotationSpeed, -spinner->rotationSpeed);
    const float before = first->transform().LocalEulerAngles().z;
    Frames(6);
    // Adding 720 before fmod keeps the difference positive across the wrap at 360. Going from 350
    // to 10 gives 380, which reduces to a turn of 20 degrees.
    const float turned = std::fmod(first->transform().LocalEulerAngles().z - before + 720.0f, 360.0f);
    EXPECT_GT(turned, 0.01f) << "turned by the router's per-frame list";
}

}  // namespace
