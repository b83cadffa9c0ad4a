// The end of a run on the real interface: the save-me offer's answers, the results screen's
// claim and exits, and the rate-us question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/economy_fixture.h"
#include "economy/VIPPopup.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/LoadGame.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/HUDMenu.h"
#include "menus/MenuMain.h"
#include "menus/MenuDeath.h"
#include "menus/MenuResurrection.h"
#include "menus/RateUsQuestion.h"
#include "menus/UIPopup.h"
#include "platform/device/os_bridge.h"
#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/GameManager.h"
#include "services/PluginInterface.h"
#include "platform/render/texture.h"
#include "services/HouseAdManager.h"
#include "run/TutorialManager.h"
#include "support/calendar.h"

using namespace Vantrel::GameEngine;
using eng::ads::AdService;
using eng::ads::RewardedShowScript;

namespace {

// Takes a run from its crash to the title screen through the real menu router: the offer's answer
// leads back to the HUD or on to the results, where a button banks the coins or leaves. Crash()
// opens the offer, and Results(int) builds on it by declining, so tests reach a screen by the same
// steps a player takes. Time moves only with Frames, at 60 a second. Outcomes are read from the
// router's stack, the static SaveData and TempData, and the analytics events. Because that state
// is static, the table tests run TearDown and SetUp again before each case.
constexpr const char* kSaveMe = "MenuManager/MenuResurrection/Panel/Window/";
constexpr const char* kResults = "MenuManager/MenuDeath/Panel/";

// Both roots end in a slash, so the rest starts with a child's name: kResults with "Bottom/Play"
// gives "MenuManager/MenuDeath/Panel/Bottom/Play".
std::string P(const char* root, const std::string& rest) { return std::string(root) + rest; }

// Answers as a feed that has already arrived and ignores any fetch, so the choice of a house
// advert does not wait for a download.
struct Feed final : GameManager::HouseAdFeed {
    bool downloaded() const override { return true; }
    bool requestInFlight() const override { return false; }
    bool hasAddress() const override { return true; }
    void GetXMLFromServer(bool) override {}
};

class EndScreensTest : public testsupport::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // With the tutorial completed the offer has a price and a countdown. The tutorial test
        // turns this off again before its crash.
        TutorialManager::SetCompletedTutorial(true);
        testsupport::ClaimTodaysCalendar();  // back at the title after a run, not at the calendar
        // The flag is static, so a test that ends with the offer open would pass it on to the next
        // one.
        MenuResurrection::IsShowing = false;
        eng::Analytics::ClearEvents();
    }
    void TearDown() override {
        // Both hooks are static. The rate-us test's opener captures a local vector by reference,
        // so it must not stay installed for a later test.
        GameManager::houseAdFeed = nullptr;
        eng::OsBridge::SetUrlOpener(nullptr);
        EconomyTest::TearDown();
    }
    // Looked up on every call instead of being kept, so a table test does not hold a pointer from
    // before its TearDown and SetUp.
    MenuResurrection* SaveMe() const { return router->gameObject()->GetComponentInChildren<MenuResurrection>(true); }
    MenuDeath* Results() const { return router->gameObject()->GetComponentInChildren<MenuDeath>(true); }
    IMenu* Hud() const { return MenuManager::HUDMenu.Get(); }
    IMenu* SaveMeMenu() const { return SaveMe(); }

    // A crash during a run: the HUD, then the offer over it once its slide-in has ended.
    void Crash() {
        TempData::GameState = GameState::Playing;
        // A revive leaves the HUD on top, so a second crash in the same test does not show it
        // again.
        if (router->Top() != Hud()) router->DisplayPlayMenu();
        router->OpenResurrectionMenu();
        // A failed ASSERT returns from this helper only. The calling test carries on with its next
        // line.
        ASSERT_EQ(router->Top(), SaveMe());
        ASSERT_TRUE(MenuResurrection::IsShowing);
        Frames(40);  // the slide (0.3 s) and the pause before the countdown (0.3 s)
        ASSERT_FALSE(SaveMe()->Animating());
    }
    // The results screen of a run that collected `coins`, its claim button usable.
    void Results(int coins) {
        Crash();
        // Must be set before the decline, because the results screen uses the count as it opens:
        // in the VIP test 120 has already become 240 when this helper returns.
        TempData::CoinsCollectedOnRun = coins;
        Press(P(kSaveMe, "NoThanks"));
        Frames(30);
        ASSERT_EQ(router->Top(), Results());
        Frames(90);  // the claim button fades in after 1.25 s
        ASSERT_TRUE(eng::FindByPath(P(kResults, "Window/Claim"))->GetComponent<eng::Button>()->interactable);
    }
    // An empty param counts events by name alone, and an empty value accepts any value of that
    // param.
    int EventCount(const std::string& name, const std::string& param = "", const std::string& value = "") const {
        int n = 0;
        for (auto& e : eng::Analytics::Events()) {
            if (e.name != name) continue;
            bool ok = param.empty();
            // One matching pair is enough, and an event adds at most one to the count however many
            // of its pairs match.
            for (auto& [k, v] : e.params) ok |= k == param && (value.empty() || v == value);
            n += ok ? 1 : 0;
        }
        return n;
    }
};

// ---------------------------------------------------------------- save-me

TEST_F(EndScreensTest, EveryAnswerOfTheOfferEndsWhereItShould) {
    enum class Answer { Gem, VideoReward, VideoFailure, Decline, Countdown };
    struct Case {
        const char* name;
        Answer answer;
        bool revived;
        // Taken from a balance of 3, so the gem answer must leave 2 and the others 3.
        int gemsSpent;
    };
    const Case cases[] = {
        {"gem", Answer::Gem, true, 1},
        {"video with its reward", Answer::VideoReward, true, 0},
        {"video without reward, then the countdown", Answer::VideoFailure, false, 0},
        {"decline", Answer::Decline, false, 0},
        {"countdown end", Answer::Countdown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp before the body and runs TearDown after it. Each case
        // therefore closes the standing set-up and opens a new one, and the last is left for the
        // framework to close.
        TearDown();
        SetUp();
        SaveData::SetGems(3);
        if (c.answer == Answer::VideoReward || c.answer == Answer::VideoFailure) {
            CreateAds();
            // Without a script the show pays its reward, which is what the VideoReward case relies
            // on, so only the failure needs one.
            if (c.answer == Answer::VideoFailure) AdService::ScriptRewardedShow({false, 1, 3, RewardedShowScript::kNoReward});
        }
        Crash();
        switch (c.answer) {
            case Answer::Gem: Press(P(kSaveMe, "GemRevive")); break;
            case Answer::VideoReward:
            case Answer::VideoFailure:
                Press(P(kSaveMe, "VideoRevive"));
                EXPECT_TRUE(SaveMe()->WatchingVideo());
                Frames(60);  // the video plays for a few frames; the countdown holds meanwhile
                // One second on, the rewarded video has already put the HUD back, while the failed
                // one still has the offer on top.
                EXPECT_EQ(router->Top() == SaveMe(), !c.revived);
                if (c.answer == Answer::VideoFailure) {
                    // the failure dialog holds the countdown; once it is answered, 1.5 s after
                    // the failure the countdown runs again
                    Press("MenuManager/MessageBox/Dialog/Ok");
                    Frames(60);
                    EXPECT_FALSE(SaveMe()->WatchingVideo());
                }
                break;
            case Answer::Decline: Press(P(kSaveMe, "NoThanks")); break;
            case Answer::Countdown: break;
        }
        Frames(300);  // past the countdown (3 s) and every slide-out
        EXPECT_FALSE(MenuResurrection::IsShowing);
        EXPECT_EQ(SaveData::Gems(), 3 - c.gemsSpent);
        if (c.revived) {
            EXPECT_EQ(router->Top(), Hud()) << "back to the run";
            EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
        } else {
            EXPECT_EQ(router->Top(), Results()) << "the run ends on the results";
            // The next line indexes size() - 2, which would wrap round to a huge unsigned number
            // on a stack of one.
            ASSERT_GE(router->MenuStack().size(), 2u);
            // The results must replace the offer, not cover it, or the offer would still be in the
            // stack beneath them.
            EXPECT_NE(router->MenuStack()[router->MenuStack().size() - 2].Get(), SaveMe());
        }
        EXPECT_FALSE(TempData::IsInvincible) << "cleared a second after the slide-out";
    }
}

TEST_F(EndScreensTest, AVideoThatCannotStartLetsTheOfferGoOn) {
    SaveData::SetGems(3);
    Crash();  // no adverts created: no video is ready
    Press(P(kSaveMe, "VideoRevive"));
    // A watched video holds the countdown, so the flag has to stay false when no video starts.
    EXPECT_FALSE(SaveMe()->WatchingVideo());
    Frames(30);
    EXPECT_TRUE(MessageBox::IsShowingDialog()) << "the player is told";
    Press("MenuManager/MessageBox/Dialog/Ok");
    // Four seconds, which is longer than the whole 3 s countdown.
    Frames(240);
    EXPECT_EQ(router->Top(), Results()) << "the countdown was not held for good";
}

TEST_F(EndScreensTest, BeforeTheTutorialTheReviveIsFreeAndWaitsWithoutCountdown) {
    TutorialManager::SetCompletedTutorial(false);
    // With an empty balance the revive can only succeed if it costs nothing.
    SaveData::SetGems(0);
    Crash();
    EXPECT_EQ(SaveMe()->ResurrectionCost(), 0);
    EXPECT_TRUE(eng::FindByPath(P(kSaveMe, "FreeRevive"))->ActiveSelf());
    EXPECT_FALSE(eng::FindByPath(P(kSaveMe, "GemRevive"))->ActiveSelf());
    EXPECT_FALSE(eng::FindByPath(P(kSaveMe, "Ring"))->ActiveSelf());
    // Ten seconds, more than three times the normal countdown.
    Frames(600);
    EXPECT_EQ(router->Top(), SaveMe()) << "no countdown before the tutorial";
    Press(P(kSaveMe, "FreeRevive"));
    Frames(30);
    EXPECT_EQ(router->Top(), Hud());
    EXPECT_EQ(SaveData::Gems(), 0);
    EXPECT_EQ(EventCount("revive", "reason", "gems_0"), 1);
    EXPECT_TRUE(TutorialManager::CompletedResTutorial());
}

TEST_F(EndScreensTest, GemsBoughtInsideTheStorePopupReviveWithoutTheOfferComingBack) {
    SaveData::SetGems(0);
    Crash();
    // With no gems to pay, the button opens the store popup in place of reviving.
    Press(P(kSaveMe, "GemRevive"));
    Frames(30);
    ASSERT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::PurchasesPopup.Get()));
    Frames(300);  // the countdown holds behind the popup
    EXPECT_TRUE(MenuResurrection::IsShowing);
    // No button is pressed after this. The waiting offer has to notice the new balance, close the
    // popup and take its price, leaving 5 - 1 = 4.
    SaveData::SetGems(5);  // a pack bought in the popup
    Frames(30);
    EXPECT_EQ(router->Top(), Hud());
    EXPECT_FALSE(MenuManager::PurchasesPopup->Active());
    EXPECT_EQ(SaveData::Gems(), 4);
    // Long enough for a countdown left running to reach its end and decline the run.
    Frames(400);
    EXPECT_EQ(router->Top(), Hud()) << "no second offer declines the revived run";
}

TEST_F(EndScreensTest, ClosingTheStorePopupBringsTheOfferBackAndItsCountdownDeclines) {
    SaveData::SetGems(0);
    Crash();
    Frames(60);  // a second of the countdown
    Press(P(kSaveMe, "GemRevive"));
    Frames(30);
    Press("MenuManager/PurchasesPopup/Panel/Window/Back");
    Frames(30);
    EXPECT_EQ(router->Top(), SaveMe());
    EXPECT_TRUE(MenuResurrection::IsShowing);
    // Four seconds cover a full 3 s countdown, so the check holds whether it goes on from where it
    // stopped or starts afresh.
    Frames(240);
    EXPECT_EQ(router->Top(), Results());
    EXPECT_EQ(SaveData::Gems(), 0);
}

TEST_F(EndScreensTest, TheBackKeyDuringTheSlideInAndADialogBothHoldTheOffer) {
    SaveData::SetGems(3);
    // Opens the offer by hand, because Crash() waits out the slide-in that the back key has to
    // fall into.
    TempData::GameState = GameState::Playing;
    router->DisplayPlayMenu();
    router->OpenResurrectionMenu();
    SaveMe()->OnBackButtonPressed();  // during the slide-in
    Frames(40);
    EXPECT_EQ(router->Top(), SaveMe());
    MessageBox::Show("Notice", "Something else", MsgBoxType::OK);
    // More than six seconds, twice the countdown, so only a hold can keep the offer on top.
    Frames(400);
    EXPECT_EQ(router->Top(), SaveMe()) << "the dialog holds the countdown";
    Press("MenuManager/MessageBox/Dialog/Ok");
    Frames(240);
    EXPECT_EQ(router->Top(), Results());
}

TEST_F(EndScreensTest, ReviveCrashAgainDeclineAndADoubledClaimBankTheRunOnce) {
    CreateAds();
    SaveData::SetGems(2);
    SaveData::SetCoins(100);
    Crash();
    Press(P(kSaveMe, "GemRevive"));
    // Kept short so that the protection, which lasts about a second beyond the slide-out, is still
    // on at the check below. The 60 frames after it outlast the protection.
    Frames(20);
    EXPECT_EQ(SaveData::Gems(), 1);
    EXPECT_EQ(router->Top(), Hud());
    EXPECT_TRUE(TempData::IsInvincible) << "protected while getting up";
    Frames(60);
    EXPECT_FALSE(TempData::IsInvincible);

    Crash();
    // The rewarded video doubles 75 to 150, which takes the 100 coins to 250.
    TempData::CoinsCollectedOnRun = 75;
    Press(P(kSaveMe, "NoThanks"));
    Frames(120);
    ASSERT_EQ(router->Top(), Results());
    AdService::ScriptRewardedShow({false, 1, 5, -1});
    Press(P(kResults, "Window/Double"));
    Frames(120);
    EXPECT_EQ(SaveData::Coins(), 100 + 150);
    EXPECT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::MenuMain.Get()));
    // The balance shows the sum and the log shows the number of bankings, so the two together rule
    // out a second credit.
    EXPECT_EQ(LogCount("MenuDeath: banked 150 coins"), 1);
    // A start after a finished claim must find nothing left to credit, or the balance would rise
    // above 250.
    Restart();
    LoadGame::CreditInterruptedRun();
    EXPECT_EQ(SaveData::Coins(), 250);
    EXPECT_EQ(SaveData::Gems(), 1);
}

// ---------------------------------------------------------------- results

TEST_F(EndScreensTest, ClaimBanksTheRunsCoinsOnceWithOrWithoutAVideo) {
    struct Case {
        const char* name;
        const char* button;
        bool ads;
        int rewardOffset;
        // What the 120 coins of the run come to: 240 only when the reward is paid, and 120 when a
        // double falls back to a plain claim.
        int banked;
    };
    const Case cases[] = {
        {"claim", "Claim", false, 0, 120},
        {"double with a watched video", "Double", true, -1, 240},
        {"double with a reward that lands late", "Double", true, 8, 240},
        {"double with a video closed early", "Double", true, RewardedShowScript::kNoReward, 120},
        {"double with no video to show", "Double", false, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.ads) {
            CreateAds();
            // Scripted before the results open, so it is in place when the button asks for a show.
            AdService::ScriptRewardedShow({false, 1, 40, c.rewardOffset});
        }
        SaveData::SetCoins(1000);
        // The check is on the growth of the weekly total, so its starting value does not matter.
        const int week = SaveData::CoinsThisWeek();
        Results(120);
        Press(P(kResults, std::string("Window/") + c.button));
        // A dialog can be up straight after the press or appear during the wait, so it is answered
        // at both points. Cases without one pass through.
        if (MessageBox::IsShowingDialog()) Press("MenuManager/MessageBox/Dialog/Ok");
        Frames(120);
        if (MessageBox::IsShowingDialog()) Press("MenuManager/MessageBox/Dialog/Ok");
        Frames(60);
        EXPECT_EQ(SaveData::Coins(), 1000 + c.banked);
        EXPECT_EQ(SaveData::CoinsThisWeek(), week + c.banked);
        EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
        EXPECT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::MenuMain.Get()));
        EXPECT_EQ(TempData::GameState, GameState::MainMenu);
        // The event names the button pressed and the sum really banked: a double without its
        // reward reports DoubleButton with 120, not 240.
        EXPECT_EQ(EventCount("DeathMenu", std::string(c.button) + "Button", std::to_string(c.banked)), 1);
    }
}

TEST_F(EndScreensTest, AFocusLossDuringTheClaimCreditsTheCoinsOnceAfterARestart) {
    CreateAds();
    AdService::ScriptRewardedShow({false, 1, 20, -1});
    SaveData::SetCoins(500);
    Results(120);
    Press(P(kResults, "Window/Double"));
    // Stops partway through the claim, before its coins are banked.
    Frames(5);
    // the video takes the focus: the run controller writes the unsaved coins
    eng::Prefs::SetInt("Quitting", 1);
    // Writes whatever count stands at this moment, as an interrupted run would leave it. The claim
    // then finishes normally and banks 240 on top of 500.
    eng::Prefs::SetInt("SavedCoins", TempData::CoinsCollectedOnRun);
    Frames(120);
    EXPECT_EQ(SaveData::Coins(), 740);
    // The default of -1 tells a stored 0 from a missing key, so the claim has to write zeros to
    // both records. Left as they were, they would credit the run again at the next start.
    EXPECT_EQ(eng::Prefs::GetInt("Quitting", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("SavedCoins", -1), 0);
    Restart();
    LoadGame::CreditInterruptedRun();
    EXPECT_EQ(SaveData::Coins(), 740) << "credited once";
}

TEST_F(EndScreensTest, ExitsAreRefusedWhileAClaimRuns) {
    struct Exit {
        const char* name;
        // The handlers are called directly, so a hidden button can be tested in the same way as a
        // visible one.
        void (MenuDeath::*handler)();
    };
    // the characters exit is hidden while the scene has no character screen; its handler still
    // answers to the scene's bindings
    const Exit exits[] = {{"home", &MenuDeath::HomeButtonOnClick},
                          {"play", &MenuDeath::PlayButtonOnClick},
                          {"characters", &MenuDeath::CharactersButtonOnClick},
                          {"shop", &MenuDeath::ShopButtonOnClick},
                          {"store popup", &MenuDeath::CoinClick}};
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.name);
        TearDown();
        SetUp();
        SaveData::SetCoins(0);
        Results(50);
        Press(P(kResults, "Window/Claim"));
        Frames(5);
        (Results()->*e.handler)();
        Frames(5);
        EXPECT_EQ(router->Top(), Results()) << "still claiming";
        Frames(120);
        // An exit that got through could lose these coins, since Play, for one, clears the run's
        // count without banking it.
        EXPECT_EQ(SaveData::Coins(), 50);
        EXPECT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::MenuMain.Get()));
        // The title stands alone, so the refused exit has not left a screen beneath it.
        EXPECT_EQ(router->MenuStack().size(), 1u);
    }
}

TEST_F(EndScreensTest, VipCoinsDoubleOncePerVisitEvenWhenTheStorePopupShowsTheScreenAgain) {
    VIPPopup::SetDoubleCoins(true);
    // Read before the visit, because opening the results adds one to it.
    const int runs = SaveData::TotalRuns();
    SaveData::SetCoins(0);
    Results(120);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 240);
    EXPECT_EQ(eng::FindByPath(P(kResults, "Window/Coins"))->GetComponent<eng::Label>()->text, "240");
    Results()->CoinClick();
    Frames(60);
    ASSERT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::PurchasesPopup.Get()));
    Press("MenuManager/PurchasesPopup/Panel/Window/Back");
    Frames(30);
    ASSERT_EQ(router->Top(), Results());
    // Going back from the popup shows the results a second time. Doubling again would make 480
    // here, and the run would be counted twice.
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 240);
    EXPECT_EQ(SaveData::TotalRuns(), runs + 1);
    Frames(90);
    Press(P(kResults, "Window/Claim"));
    Frames(90);
    // The claim banks the count as it stands, without another doubling.
    EXPECT_EQ(SaveData::Coins(), 240);
}

TEST_F(EndScreensTest, PlayAgainStartsTheNextRunWithoutBankingAndShopSkipsTheHud) {
    SaveData::SetCoins(0);
    Results(70);
    // No frame passes before the checks, so the exit has to act within the press itself.
    Press(P(kResults, "Bottom/Play"));
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
    EXPECT_EQ(router->Top(), Hud());
    EXPECT_EQ(SaveData::Coins(), 0);

    Results(70);
    // Read once the HUD of this run has been shown, so only a showing caused by the shop press can
    // raise it.
    const int hudShows = EventCount("MenuPlay");
    Press(P(kResults, "Bottom/Shop"));
    EXPECT_EQ(router->Top(), router->_menuShop.Get());
    EXPECT_EQ(EventCount("MenuPlay"), hudShows) << "the HUD is not shown on the way";
    EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(EndScreensTest, TheAdvertAfterARunFollowsTheRunCountTheRatingAndTheFeed) {
    // Static because GameManager keeps a bare pointer to it, which must stay valid until TearDown
    // clears it.
    static Feed feed;
    // the house-advert manager is up from the start, as in the game; the test's feed stands in
    // for its download
    PluginInterface::HouseAdInstance();
    GameManager::houseAdFeed = &feed;
    // Each visit to the results adds one, so from zero the total matches the loop's run number.
    // The interstitial slots fall on runs 1, 2, 4 and 5, which makes run 5 the fourth and gives it
    // the house advert.
    SaveData::SetTotalRuns(0);
    // runs 1..8: rate-us on 3 and 6, interstitials, the house advert on the fourth interstitial slot
    const char* expected[] = {"i", "i", "rate", "i", "house", "rate", "i", "i"};
    for (int run = 1; run <= 8; ++run) {
        SCOPED_TRACE(run);
        Results(10);
        // the interstitial stand-in has no advert loaded and says so
        if (MessageBox::IsShowingDialog()) Press("MenuManager/MessageBox/Dialog/Ok");
        Frames(30);
        MenuDeath* d = Results();
        const bool rate = d->rateUsPopup->IsShowing();
        const bool house = d->fullScreenAdAnimation->IsShowing();
        // The interstitial is not observed itself: "i" means that neither the question nor the
        // house advert is up.
        const std::string got = rate ? "rate" : house ? "house" : "i";
        EXPECT_EQ(got, expected[run - 1]);
        if (house) {
            Press(P(kResults, "FullScreenAd/Close"));
            Frames(30);
            EXPECT_FALSE(d->fullScreenAdAnimation->IsShowing());
        }
        // Leaves without a claim, so the next round starts from the title and shows the HUD again.
        Press(P(kResults, "Bottom/Home"));
        Frames(30);
        EXPECT_FALSE(d->rateUsPopup->IsShowing()) << "home snaps the question away";
        EXPECT_TRUE(d->MovingCarousel());
    }
}

// ---------------------------------------------------------------- rate us

TEST_F(EndScreensTest, TheRateAnswerFollowsTheStarsPicked) {
    struct Case {
        bool starsRequired;
        // Zero goes with the case that needs no stars, where no star is pressed.
        int stars;
        bool opensStore;
        int gems;
    };
    // The line runs between 3 and 4 stars: 3 asks for feedback and pays nothing, while 4 opens the
    // store and pays 5 gems.
    const Case cases[] = {{true, 3, false, 0}, {true, 4, true, 5}, {true, 5, true, 5}, {false, 0, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.starsRequired) + "/" + std::to_string(c.stars));
        TearDown();
        SetUp();
        std::vector<std::string> opened;
        eng::OsBridge::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
        SaveData::SetGems(0);
        auto* q = router->gameObject()->GetComponentInChildren<RateUsQuestion>(true);
        q->_starsRequired = c.starsRequired;
        RateUsQuestion::SetRated(false);
        // The visit below makes this the third run, the first on which the question appears.
        SaveData::SetTotalRuns(2);
        Results(10);
        ASSERT_TRUE(Results()->rateUsPopup->IsShowing());
        const std::string rate = P(kResults, "RateUs/Rate");
        if (c.starsRequired) {
            EXPECT_FALSE(eng::FindByPath(rate)->ActiveSelf()) << "hidden until a star is picked";
            Press(P(kResults, "RateUs/Star" + std::to_string(c.stars)));
            EXPECT_EQ(q->starsSelected, c.stars);
        }
        Press(rate);
        EXPECT_TRUE(RateUsQuestion::Rated());
        // A rating is reported only when stars were asked for.
        EXPECT_EQ(EventCount("RateUs", "Rating", std::to_string(c.stars)), c.starsRequired ? 1 : 0);
        Frames(60);
        EXPECT_EQ(LogCount("Opening Link"), c.opensStore ? 1 : 0);
        // The log line is checked in every case, but the opener only when the profile has an
        // address to open.
        if (auto profile = CharacterManager::GameProfile(); profile && !profile->URL.empty()) {
            EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u);
        }
        EXPECT_FALSE(q->gameObject()->ActiveSelf());
        EXPECT_EQ(SaveData::Gems(), c.gems);
        if (!c.opensStore) {
            EXPECT_TRUE(Results()->emailUsPopup->IsShowing()) << "a low rating asks for feedback";
        }
    }
}

TEST_F(EndScreensTest, TheCarouselTilesShowTheAdvertsOnceAnyAreKnownFromTheCacheToo) {
    auto* manager = PluginInterface::HouseAdInstance();
    auto ad = std::make_shared<HouseAd>();
    ad->slotId = "ENDOFLEVEL_1";
    ad->adURL = "com.vantrel.other";
    ad->active = true;
    ad->image = std::make_shared<eng::Texture2D>(16, 16);
    // No list at all, which is a different state from an empty one.
    manager->m_AdvertList.reset();
    HouseAdSlot::ResetCursors();
    // Finds the tile anew on each call, so both visits read its current state.
    auto tile = [] { return eng::FindByPath(P(kResults, "Carousel/Tiles/Tile1/Advert"))->GetComponent<eng::Image>(); };

    // no advert known at all: the tiles keep their colours
    Results(10);
    EXPECT_FALSE(tile()->Enabled());
    EXPECT_EQ(tile()->picture, nullptr);
    Press(P(kResults, "Bottom/Home"));
    Frames(30);

    // adverts read from the cache, though this process has downloaded nothing
    manager->m_AdvertList = {ad};
    manager->m_AdSlots.emplace();
    // Guards the point of the test: the tiles must go by the list and not by the download flag.
    ASSERT_FALSE(manager->downloaded);
    Results(10);
    EXPECT_TRUE(tile()->Enabled());
    // Compares pointers, so the tile has to show this very texture and not a copy.
    EXPECT_EQ(tile()->picture, ad->image);
}

TEST_F(EndScreensTest, TheFeedbackMailCarriesTheDeviceAndVersion) {
    // A space becomes %20 and not a plus sign, and a real plus is escaped as %2B, so the two
    // cannot be confused.
    EXPECT_EQ(FeedbackQuestion::MyEscapeURL("a b+c\n"), "a%20b%2Bc%0A");
    const std::string link = FeedbackQuestion::MailLink();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_NE(link.find("?subject=What%20I%20think%20of%20"), std::string::npos);
    EXPECT_NE(link.find("&body=%0A%0A%0A%0A%0A%0A%0Amodel%3A"), std::string::npos);
}

}  // namespace
