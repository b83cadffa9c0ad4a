// The title of a returning player counts down its week, and its character offer its window, once
// a second without touching the heap: after it has settled, ten seconds of each allocate nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/CharacterAdvertisement.h"
#include "editor/TKMain.h"
#include "foundation/TempData.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/scenes/scene.h"
#include "platform/ui/Label.h"
#include "platform/time/clock.h"
#include "run/ZKSegmentManager.h"
#include "scenes/main_scene.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using namespace Vantrel::GameEngine;

class TitleAllocations : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(player.Path()));
        std::filesystem::copy(player.Path() / "data", data.Path(), std::filesystem::copy_options::recursive);
        EngineTest::SetUp();
        // the day the player's calendar was claimed
        clock->SetUtcNow(eng::SystemClock().UtcNow());
        TKMain::IsInTestingMode = false;
        TempData::RestoreStartupValues();
        ZKSegmentManager::EditorReset();
        E().Scenes().RegisterScene("main", [](eng::Scene& s) { scenes::BuildMainScene(s); });
        E().Scenes().LoadScene("main");
    }
    void TearDown() override {
        EngineTest::TearDown();
        ZKSegmentManager::EditorReset();
        TempData::RestoreStartupValues();
    }
    testsupport::TempDir player;
};

TEST_F(TitleAllocations, TheTitlesCountdownsAllocateNothing) {
    Frames(600);
    MenuMain* title = MenuManager::MenuMain.Get();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->gameObject()->ActiveInHierarchy());
    eng::Label* week = title->weeklyChallengeTimer.Get();
    ASSERT_NE(week, nullptr);
    EXPECT_FALSE(week->text.empty()) << "the week's countdown runs";
    auto count = [this](int frames) {
        testsupport::AllocationScope scope;
        Frames(frames);
        return scope.Count();
    };
    EXPECT_EQ(count(600), 0u) << "the title with its week's countdown";

    // the character offer opened from the title counts down its own window as well
    CharacterAdvertisement* offer = title->characterAdvertisementPanel.Get();
    ASSERT_NE(offer, nullptr);
    title->CharacterAdOnClick();
    Frames(120);
    ASSERT_TRUE(offer->gameObject()->ActiveInHierarchy());
    eng::Label* left = offer->timeRemaining.Get();
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->text.empty()) << "the offer's countdown runs";
    EXPECT_EQ(count(600), 0u) << "the offer's countdown";
}

}  // namespace
