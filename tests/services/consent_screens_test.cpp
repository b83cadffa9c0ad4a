// The age gate and the consent form as the player meets them in the laid-out interface.
#include <gtest/gtest.h>

#include "foundation/TempData.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/input/input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/main_interface.h"
#include "services/AgeVerificationMenu.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

// Both panels are addressed by hierarchy path, and P() appends a child's name. Renaming an object
// in the scene breaks these lookups.
constexpr const char* kGate = "MenuManager/AgeVerificationMenu/Panel";
constexpr const char* kForm = "MenuManager/ConsentForm/Panel";

class ConsentScreensTest : public testsupport::ServicesTest {
protected:
    // Stored age, consent and game state that should shape the start are set before this call. The
    // router stays null until then, and the single frame lets the interface begin running.
    void Build() {
        router = scenes::BuildInterface();
        Frames(1);
    }
    static std::string P(const char* base, const char* rest) { return std::string(base) + "/" + rest; }
    // Works for hidden objects too, since the tests ask about inactive panels. The path must
    // exist, because the result is used without a null check.
    static bool Visible(const std::string& path) { return eng::FindByPath(path)->ActiveInHierarchy(); }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on after recording
    // the refusal.
    static void Press(const std::string& path) { ASSERT_EQ(eng::PressPath(path), "") << path; }
    // Moves the real slider component, so the gate hears of the value the way it does when a
    // player drags it.
    static void Slide(float v) { eng::FindByPath(P(kGate, "Slider"))->GetComponent<eng::Slider>()->SetValue(v); }
    static std::string AgeLabel() {
        return eng::FindByPath(P(kGate, "Age"))->GetComponent<eng::Label>()->text;
    }
    // Feeds press and release together, then runs two frames so that menus reading the key have
    // had their turn.
    void Back() {
        eng::Input::FeedKey(eng::KeyCode::Escape, true);
        eng::Input::FeedKey(eng::KeyCode::Escape, false);
        Frames(2);
    }
    MenuManager* router = nullptr;
};

TEST_F(ConsentScreensTest, ANewAdultAnswersTheGateThenTheFormOverTheTitle) {
    TempData::GameState = GameState::MainMenu;
    Build();
    EXPECT_TRUE(Visible(kGate));
    EXPECT_TRUE(router->MenuStack().empty()) << "the gate stands outside the stack";
    EXPECT_FALSE(Visible("MenuManager/MenuMain/Panel"));
    EXPECT_FALSE(Visible(P(kGate, "Continue"))) << "no age is stored before the slider moved";
    Back();
    EXPECT_FALSE(MessageBox::IsShowingDialog());

    // One press takes the label to 1, so the slider starts from 0. The top value, 65, is shown as
    // an open-ended age.
    Press(P(kGate, "Older"));
    EXPECT_EQ(AgeLabel(), "1");
    Slide(65);
    EXPECT_EQ(AgeLabel(), "65+");
    Slide(20);
    ASSERT_TRUE(Visible(P(kGate, "Continue")));
    Press(P(kGate, "Continue"));
    EXPECT_FALSE(Visible(kGate));
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    EXPECT_TRUE(ConsentForm::PersonalisedAdsAllowed()) << "outside the EEA as far as known";

    Frames(60);  // the display loop's pass
    ASSERT_TRUE(ConsentForm::Showing);
    EXPECT_TRUE(Visible(kForm));
    // Play still exists beneath the form, but a press on it has to be refused as blocked rather
    // than reach the title.
    EXPECT_EQ(eng::CheckPress(eng::FindByPath("MenuManager/MenuMain/Panel/Play")), eng::PressRefusal::Blocked);
    Back();
    EXPECT_FALSE(MessageBox::IsShowingDialog()) << "the title ignores its back key under the form";

    // Lets the form slide in before its button is pressed. After the answer, Showing drops at once
    // while the panel stays active until its slide out ends, hence the second wait before
    // visibility is checked.
    Frames(30);
    Press(P(kForm, "NoThanks"));
    EXPECT_FALSE(ConsentForm::Showing);
    EXPECT_TRUE(ConsentForm::HasPickedConsent());
    EXPECT_FALSE(ConsentForm::PersonalisedAdsAllowed());
    Frames(30);
    EXPECT_FALSE(Visible(kForm)) << "switched off once slid out";
    // a new player goes on from the answer as from the title's play button
    EXPECT_FALSE(Visible("MenuManager/MenuMain/Panel"));
    EXPECT_TRUE(Visible("MenuManager/TutorialPopup/Continue"));
}

TEST_F(ConsentScreensTest, InTheEeaTheGateOpensTheFormAtOnce) {
    Build();
    // The lookup's answer is applied before the gate is passed, so Continue itself opens the form:
    // Showing is checked right after the press, with no frames in between.
    ConsentForm::ApplyLookupAnswer(true);
    Slide(30);
    Press(P(kGate, "Continue"));
    EXPECT_TRUE(ConsentForm::Showing);
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    EXPECT_FALSE(ConsentForm::PersonalisedAdsAllowed());
    Frames(40);
    Press(P(kForm, "Accept"));
    EXPECT_TRUE(ConsentForm::PersonalisedAdsAllowed());
    EXPECT_TRUE(LogContains("GDPR | ACCEPTED"));
}

TEST_F(ConsentScreensTest, AFormHiddenBeforeItEverShowedStillSlidesInLater) {
    Build();
    Slide(10);  // under 13: the gate asks to hide the form that never showed
    Press(P(kGate, "Continue"));
    Frames(40);
    // The popup on the panel keeps its own showing state apart from the object being active, so
    // both are checked before and after the slide.
    auto* slide = eng::FindByPath(kForm)->GetComponent<UIPopup>();
    EXPECT_FALSE(Visible(kForm));
    EXPECT_FALSE(slide->IsShowing());

    // The earlier hide must not leave the popup believing it is placed or already shown; after the
    // slide it has to rest at height 0.
    router->DisplayConsentForm();
    Frames(40);
    EXPECT_TRUE(Visible(kForm));
    EXPECT_TRUE(slide->IsShowing());
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(slide->gameObject())->anchoredPosition.y, 0) << "in view";
}

TEST_F(ConsentScreensTest, AReturningPlayerStartsOnTheTitle) {
    // Age and choice are stored before the interface is built, so neither the gate nor, within the
    // 60 frames that bring up the form for a new player, the consent form appears.
    Adult(30);
    ConsentForm::SetHasPickedConsent(true);
    Build();
    EXPECT_FALSE(Visible(kGate));
    EXPECT_EQ(router->Top(), router->_menuMain.Get());
    Frames(60);
    EXPECT_FALSE(ConsentForm::Showing);
}

}  // namespace
