#pragma once
// A returning player has already claimed today's login calendar, so the title comes up without
// the calendar over it. Call it once the interface is built and before the title is displayed.
#include <gtest/gtest.h>

#include "menus/MenuManager.h"
#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
#include "progression/DailyRewardsPopup.h"

namespace testsupport {

// Stores today's claim under the calendar's own key, as a claim does.
inline void ClaimTodaysCalendar() {
    using namespace Vantrel::GameEngine;
    MenuManager* router = MenuManager::instance.Get();
    auto* calendar = router ? router->gameObject()->GetComponentInChildren<DailyRewardsPopup>(true) : nullptr;
    ASSERT_NE(calendar, nullptr) << "no calendar under the router";
    eng::Prefs::SetInt(calendar->LastClaimedDateKey(), DailyRewardsPopup::DateNumber(eng::Clock::Current().UtcNow()));
    ASSERT_FALSE(calendar->CanClaim());
}

}  // namespace testsupport
