/*
 * Drives rewarded videos and interstitials through a scripted advert service, frame by frame. A
 * test stores an age, creates the adverts, scripts the next show, starts it and lets frames pass;
 * the callback counters, the log, the message box and the recorded requests then tell what
 * happened. The age and consent come first because requests carry them, and a script must be set
 * before the show it is meant for. Besides the reward window, the tests cover dialogs, retries
 * after failed loads, age ratings and the replacement of a used interstitial.
 */
#include <gtest/gtest.h>

#include <climits>

#include "economy/VIPPopup.h"
#include "menus/MessageBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "scenes/main_interface.h"
#include "services/VideoRewardManager.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;
using eng::ads::AdService;
using eng::ads::RewardedShowScript;
using eng::ads::UnitKind;

namespace {

class RewardedVideoTest : public testsupport::ServicesTest {
protected:
    // The dialogs go through the message box of the laid-out interface (a returning player's,
    // so the title shows and no age gate covers it).
    void SetUp() override {
        ServicesTest::SetUp();
        Adult();
        scenes::BuildInterface();
    }
    int completed = 0, failed = 0, closings = 0;

    // Called after the adverts exist, because the hook is added to the rewarded advert of the
    // current manager.
    void Hooks() { Manager()->Rewarded().RewardedAdClosing.Add([this] { ++closings; }); }
    void Watch() {
        VideoRewardManager::WatchVideo(
            RewardType::Coins, [this] { ++completed; }, [this] { ++failed; });
    }
};

struct ShowCase {
    const char* name;
    RewardedShowScript script;
    bool rewarded;
};

// The offset counts frames from the close of the video: negative is before it, 0 the same frame,
// positive after it.
RewardedShowScript Reward(int offset) {
    RewardedShowScript s;
    s.rewardOffset = offset;
    return s;
}
RewardedShowScript FailToShow() {
    RewardedShowScript s;
    s.failToShow = true;
    return s;
}

// A reward may come up to ten frames after the close and still count: 10 pays, 11 does not. The
// caller hears exactly one of the two callbacks in every row.
TEST_F(RewardedVideoTest, EveryWayAVideoCanEndSettlesOnceAndAsTheRewardWindowSays) {
    const ShowCase cases[] = {
        {"reward before the close", Reward(-2), true},
        {"reward on the close's frame", Reward(0), true},
        {"reward on the fifth frame after the close", Reward(5), true},
        {"reward on the tenth frame after the close", Reward(10), true},
        {"reward on the eleventh frame after the close", Reward(11), false},
        {"reward that never comes", Reward(RewardedShowScript::kNoReward), false},
        {"video that fails to show", FailToShow(), false},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets fresh services. The calls still pair up: the framework's own set-up is
        // undone by the first tear-down here, and the last set-up by the framework's tear-down.
        TearDown();
        SetUp();
        // The counters belong to the fixture and set-up does not clear them, so they are zeroed by
        // hand.
        completed = failed = closings = 0;
        Adult();
        CreateAds();
        Hooks();
        ASSERT_TRUE(Manager()->Rewarded().IsReady());
        AdService::ScriptRewardedShow(c.script);
        eng::Log::ClearRecent();
        Watch();
        // Enough frames for the show, the close, the whole reward window and the latest scripted
        // reward.
        Frames(40);
        EXPECT_EQ(completed, c.rewarded ? 1 : 0);
        EXPECT_EQ(failed, c.rewarded ? 0 : 1);
        EXPECT_TRUE(LogContains("Video Reward Manager: Playing Advertisement. Reward Type : Coins."));
        EXPECT_EQ(LogCount("VTMsgBox: AD FAILED - The full advertisement must watched to get your reward."),
                  c.rewarded ? 0 : 1);
        EXPECT_EQ(closings, c.script.failToShow ? 0 : 1) << "the closing hook follows a close";
        EXPECT_TRUE(Manager()->Rewarded().IsReady()) << "the next video is requested";
    }
}

TEST_F(RewardedVideoTest, OfflineOrWithoutAVideoThePlayerIsToldOnceAndNothingRuns) {
    Adult();
    // Set before the adverts are created, because creation already asks for the first video.
    AdService::SetAlwaysFail(UnitKind::Rewarded, true);
    CreateAds();
    Watch();
    Frames(2);
    EXPECT_TRUE(LogContains("VTMsgBox: VIDEO ADVERT - No Video Available"));
    EXPECT_TRUE(MessageBox::IsShowingDialog());
    EXPECT_EQ(eng::FindByPath("MenuManager/MessageBox/Dialog/Text")->GetComponent<eng::Label>()->text,
              "No Video Available");

    // not stacked on the dialog that shows
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    // The second request meets an open dialog. Its message is neither shown nor queued, in
    // contrast to the failed-video dialog in the next test.
    Watch();
    Frames(30);
    EXPECT_FALSE(LogContains("No Internet Connection"));
    EXPECT_EQ(MessageBox::Instance()->QueuedCount(), 0u);

    ASSERT_EQ(eng::PressPath("MenuManager/MessageBox/Dialog/Ok"), "");
    Frames(30);
    EXPECT_FALSE(MessageBox::IsShowingDialog());
    Watch();
    Frames(2);
    EXPECT_TRUE(LogContains("VTMsgBox: VIDEO ADVERT - No Internet Connection"));
    // A video that never started is neither completed nor failed, so neither callback runs.
    EXPECT_EQ(completed + failed, 0);
    EXPECT_EQ(AdService::RewardedShows(), 0);
}

TEST_F(RewardedVideoTest, TheFailedVideoDialogWaitsBehindOneThatShows) {
    Adult();
    CreateAds();
    AdService::ScriptRewardedShow(Reward(RewardedShowScript::kNoReward));
    MessageBox::Show("Notice", "Something else", MsgBoxType::OK);
    Frames(2);
    Watch();
    Frames(40);
    // Only the dialog waits its turn. The callback must not, or the caller would hang until the
    // player dismissed an unrelated message.
    EXPECT_EQ(failed, 1) << "the caller hears at once";
    EXPECT_FALSE(LogContains("VTMsgBox: AD FAILED")) << "the first dialog still shows";
    EXPECT_EQ(MessageBox::Instance()->QueuedCount(), 1u);
    ASSERT_EQ(eng::PressPath("MenuManager/MessageBox/Dialog/Ok"), "");
    Frames(30);
    EXPECT_TRUE(LogContains("VTMsgBox: AD FAILED - The full advertisement must watched to get your reward."));
}

TEST_F(RewardedVideoTest, AFailingLoadBacksOffInsteadOfAskingAtOnce) {
    Adult();
    AdService::SetAlwaysFail(UnitKind::Rewarded, true);
    CreateAds();
    auto requests = [] {
        int n = 0;
        for (auto& r : AdService::Requests()) n += r.kind == UnitKind::Rewarded ? 1 : 0;
        return n;
    };
    // Taken after the first failed request, so the difference counts retries alone.
    int before = requests();
    Frames(60 * 30);  // 30 s: retries 5 and 15 s after the first failure, the next due at 35 s
    EXPECT_EQ(requests() - before, 2);
    // The waits double: 5 s, then 10 s, so the retries fall at 5 and 15 s. The next wait is 20 s.
    EXPECT_DOUBLE_EQ(Manager()->Rewarded().RetryDelay(), 20);

    AdService::SetAlwaysFail(UnitKind::Rewarded, false);
    // The clock reaches 55 s, past the retry due at 35 s, which now succeeds.
    Frames(60 * 25);
    EXPECT_TRUE(Manager()->Rewarded().IsReady());
    EXPECT_DOUBLE_EQ(Manager()->Rewarded().RetryDelay(), 0) << "a load that works ends the back-off";
}

TEST_F(RewardedVideoTest, AStaleWatcherAfterAFailedShowSettlesTheNextVideoOnce) {
    Adult();
    CreateAds();
    Hooks();
    // A show that fails produces no close, so the watcher waiting for one stays registered into
    // the next video.
    AdService::ScriptRewardedShow(FailToShow());
    Watch();
    Frames(10);
    ASSERT_EQ(failed, 1);
    ASSERT_TRUE(Manager()->Rewarded().IsReady());
    AdService::ScriptRewardedShow(Reward(1));
    Watch();
    Frames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    // Only one video closed, yet the hook ran twice, once for each watcher. The counts above show
    // that the older one settled nothing: its caller had already been told of the failure.
    EXPECT_EQ(closings, 2) << "both finish watchers see the close";
}

TEST_F(RewardedVideoTest, EveryCreationAppliesTheStoredAgeBeforeItsFirstRequest) {
    Adult(30);
    ConsentForm::SetPersonalisedAdsAllowed(true);
    CreateAds();
    size_t firstCreation = AdService::Requests().size();
    // One request for each of the three adverts: banner, interstitial and rewarded.
    ASSERT_EQ(firstCreation, 3u);
    EXPECT_EQ(AdService::Requests()[0].configuration.maxAdContentRating, eng::ads::MaxAdContentRating::MA);
    EXPECT_EQ(AdService::Requests()[0].request.Extra("npa"), "0");

    // A child's age: the banner of the re-creation is made at once, before the service answers.
    ConsentForm::SetPlayerAge(9);
    // Both answers change, so a request made with the old settings would show in its rating or in
    // its "npa" value, where 1 asks for non-personalised adverts.
    ConsentForm::SetPersonalisedAdsAllowed(false);
    AdService::SetInitMode(eng::ads::InitMode::Never);
    Manager()->Create();
    Frames(170);
    auto all = AdService::Requests();
    ASSERT_EQ(all.size(), firstCreation + 3);
    // Looks only at the requests of the second creation; the first three rightly carry the adult's
    // settings.
    for (size_t i = firstCreation; i < all.size(); ++i) {
        SCOPED_TRACE(eng::ads::UnitKindName(all[i].kind));
        EXPECT_EQ(all[i].configuration.maxAdContentRating, eng::ads::MaxAdContentRating::PG);
        EXPECT_TRUE(all[i].configuration.tagForChildDirectedTreatment);
        EXPECT_EQ(all[i].request.Extra("npa"), "1");
    }
}

TEST_F(RewardedVideoTest, ContentRatingAndChildTreatmentFollowTheAge) {
    struct Row {
        int age;
        eng::ads::MaxAdContentRating rating;
        bool child;
    };
    using R = eng::ads::MaxAdContentRating;
    // The ages sit at the steps: G up to 6, PG from 7, T from 12 and MA from 18. Child treatment
    // ends at 13, a step of its own, so a player of 12 gets the T rating and is still treated as a
    // child.
    for (Row r : {Row{0, R::G, true}, Row{6, R::G, true}, Row{7, R::PG, true}, Row{12, R::T, true},
                  Row{13, R::T, false}, Row{17, R::T, false}, Row{18, R::MA, false}}) {
        ConsentForm::SetPlayerAge(r.age);
        EXPECT_EQ(Ads::SelectedAgeContentRating(), r.rating) << r.age;
        EXPECT_EQ(Ads::ChildDirected(), r.child) << r.age;
    }
}

TEST_F(RewardedVideoTest, AnInitialisationThatNeverAnswersCreatesNoUnit) {
    AdService::SetInitMode(eng::ads::InitMode::Never);
    Manager()->Create();
    // Five seconds pass without an answer. The status stays in progress, and no request may go out
    // before the service is ready.
    Frames(300);
    EXPECT_EQ(Manager()->AdsCreated(), Ads::CreationStatus::InProgress);
    EXPECT_TRUE(AdService::Requests().empty());
}

TEST_F(RewardedVideoTest, InterstitialIsReplacedAfterACloseAndReloadedAfterAFailureWhileOpen) {
    Adult();
    ConsentForm::SetPersonalisedAdsAllowed(true);
    CreateAds();
    auto* first = Manager()->Interstitial().Ad().get();
    // Consent changes after the first interstitial was requested, so the replacement's request
    // shows whether consent is read again.
    ConsentForm::SetPersonalisedAdsAllowed(false);
    VideoRewardManager::ShowInterstitialAd();
    EXPECT_TRUE(LogContains("Video Reward Manager: Playing Interstitial Advertisement."));
    Frames(10);
    EXPECT_FALSE(Manager()->Interstitial().IsOpen());
    Frames(130);  // 2 s later a new one, under the consent of now
    EXPECT_NE(Manager()->Interstitial().Ad().get(), first);
    // The closed advert has to be released when its replacement is made, or units would pile up
    // with each show.
    EXPECT_EQ(AdService::LiveUnits(UnitKind::Interstitial), 1);
    EXPECT_EQ(AdService::Requests().back().request.Extra("npa"), "1");

    auto* second = Manager()->Interstitial().Ad().get();
    eng::ads::InterstitialShowScript fail;
    fail.failWhileOpen = true;
    AdService::ScriptInterstitialShow(fail);
    // Consent changes again, but a reload reuses the advert with its request, so "npa" stays at 1.
    // Only a newly made advert picks up the new answer.
    ConsentForm::SetPersonalisedAdsAllowed(true);
    Manager()->Interstitial().Show();
    // Counted after the show, so the single extra request below can only be the reload.
    size_t before = AdService::Requests().size();
    Frames(60 * 8);  // 7 s of real time, then the same advert reloads with its old request
    EXPECT_EQ(Manager()->Interstitial().Ad().get(), second);
    ASSERT_EQ(AdService::Requests().size(), before + 1);
    EXPECT_EQ(AdService::Requests().back().request.Extra("npa"), "1");
    EXPECT_TRUE(Manager()->Interstitial().IsReady());
}

TEST_F(RewardedVideoTest, InterstitialRefusedWithTheVipPassWithoutADialog) {
    Adult();
    CreateAds();
    VIPPopup::SetAdsRemoved(true);
    // Offline as well, so a connection check made ahead of the pass would have a reason to bother
    // the player with a dialog.
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    VideoRewardManager::ShowInterstitialAd();
    EXPECT_FALSE(LogContains("VTMsgBox:"));
    EXPECT_FALSE(Manager()->Interstitial().IsOpen());
}

}  // namespace
