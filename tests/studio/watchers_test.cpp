// The orientation and connection watchers: they poll the device and tell their listeners once
// per change.
#include <gtest/gtest.h>

#include "foundation/studio/InternetConnectionHandler.h"
#include "foundation/studio/ScreenOrientationHandler.h"
#include "studio_fixture.h"

using namespace testsupport;
using MWUtils::InternetConnectionHandler;
using MWUtils::ScreenOrientationHandler;

namespace {
using WatcherTest = StudioTest;
}

// The poll comes about every 0.2 s, so at 60 frames a second 13 frames (0.217 s) are enough to see
// a change. The 60 frames after it span several more polls, which must not repeat the report.
TEST_F(WatcherTest, OrientationChangesReachListenersOnceWithinAPoll) {
    std::vector<eng::ScreenOrientation> heard;
    int id = ScreenOrientationHandler::AddListener([&](eng::ScreenOrientation o) { heard.push_back(o); });
    EXPECT_NE(id, 0);
    ASSERT_TRUE(ScreenOrientationHandler::Instance()->IsWatching());
    EXPECT_EQ(ScreenOrientationHandler::Instance()->gameObject()->Name(), "ScreenOrientationHandler");
    Frames(30);
    EXPECT_TRUE(heard.empty());

    eng::Orientation::Set(eng::ScreenOrientation::LandscapeLeft);
    Frames(13);  // a little over 0.2 s
    EXPECT_EQ(heard, std::vector<eng::ScreenOrientation>{eng::ScreenOrientation::LandscapeLeft});
    EXPECT_TRUE(LogContains("Screen Orientation changed to: LandscapeLeft"));
    Frames(60);
    EXPECT_EQ(heard.size(), 1u);

    // Removing the listener doesn't end the watching: lastScreenOrientation still follows the
    // device to Portrait while the heard list stays at one.
    ScreenOrientationHandler::RemoveListener(id);
    eng::Orientation::Set(eng::ScreenOrientation::Portrait);
    Frames(30);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ScreenOrientationHandler::lastScreenOrientation, eng::ScreenOrientation::Portrait);
}

// Both portrait ways up are allowed and that still counts as locked. The allowed set is in place
// before the handler's first use here; the instance then exists but does not watch.
TEST_F(WatcherTest, AnApplicationLockedToPortraitNeverWatchesTheOrientation) {
    eng::Orientation::SetAllowed({.portrait = true, .portraitUpsideDown = true, .landscapeLeft = false, .landscapeRight = false});
    int calls = 0;
    ScreenOrientationHandler::AddListener([&](eng::ScreenOrientation) { ++calls; });
    EXPECT_FALSE(ScreenOrientationHandler::Instance()->IsWatching());
    eng::Orientation::Set(eng::ScreenOrientation::LandscapeRight);
    Frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(WatcherTest, LosingTheConnectionIsReportedOnceWithinFourSeconds) {
    std::vector<eng::NetworkReachability> heard;
    InternetConnectionHandler::AddListener([&](eng::NetworkReachability r) { heard.push_back(r); });
    EXPECT_TRUE(InternetConnectionHandler::HasInternet());
    EXPECT_EQ(eng::Engine::Get().Find("InternetConnectionHandler"),
              InternetConnectionHandler::Instance()->gameObject());
    Frames(30);
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    // HasInternet answers from the device at once, before a frame has passed. Listeners wait for
    // the next poll, up to 4 s or 240 frames, and 2 frames are added as slack.
    EXPECT_FALSE(InternetConnectionHandler::HasInternet());
    Frames(4 * 60 + 2);
    EXPECT_EQ(heard, std::vector<eng::NetworkReachability>{eng::NetworkReachability::NotReachable});
    EXPECT_TRUE(LogContains("Internet changed to: NotReachable"));
    Frames(10 * 60);
    EXPECT_EQ(heard.size(), 1u);

    // a drop that comes back within one poll goes unreported
    eng::Reachability::Set(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(4 * 60 + 2);
    ASSERT_EQ(heard.size(), 2u);
    // The drop lasts a single frame. Polls report only a difference from the state they last saw,
    // so the test relies on none falling in that frame; the 480 frames after it cover two poll
    // periods.
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    Frames(1);
    eng::Reachability::Set(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(8 * 60);
    EXPECT_EQ(heard.size(), 2u);

    InternetConnectionHandler::RemoveAllListeners();
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    Frames(4 * 60 + 2);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WatcherTest, ListenerCallsWhileQuittingNeitherCreateNorChangeAnything) {
    int calls = 0;
    InternetConnectionHandler::AddListener([&](eng::NetworkReachability) { ++calls; });
    // After this AddListener answers 0 and RemoveAllListeners leaves the list alone, so the one
    // listener added earlier is still counted.
    E().QuitNow();
    EXPECT_EQ(InternetConnectionHandler::AddListener([&](eng::NetworkReachability) { ++calls; }), 0);
    InternetConnectionHandler::RemoveAllListeners();
    EXPECT_EQ(InternetConnectionHandler::Instance()->OnInternetChange.Count(), 1u);

    // The orientation handler has not been used in this test, so the call would have to create it;
    // while quitting it refuses, and no instance appears.
    EXPECT_EQ(ScreenOrientationHandler::AddListener([](eng::ScreenOrientation) {}), 0);
    EXPECT_FALSE(ScreenOrientationHandler::InstanceExists());
}
