/*
 * Base fixtures for the foundation tests. State held in statics outlives the engine, so
 * ResetGameState runs on both sides of each test: after the engine has started and again after it
 * has been torn down. FoundationDataTest adds a data folder for tests that need files on disk.
 */
#pragma once
// A fresh engine per test, with the game's process-wide state and the service stand-ins back to
// how a new process finds them.
#include <string>
#include <vector>

#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "platform/device/reachability.h"
#include "platform/services/analytics.h"
#include "platform/services/crash_reporting.h"
#include "platform/services/dependency_check.h"
#include "platform/services/remote_config.h"
#include "progression/Mission.h"
#include "support/engine_fixture.h"

namespace testsupport {

inline void ResetGameState() {
    eng::RemoteConfigService::Reset();
    eng::DependencyCheck::Reset();
    eng::CrashReporting::Reset();
    eng::Reachability::Reset();
    eng::Analytics::ClearEvents();
    Vantrel::GameEngine::RemoteConfiguration::RestoreDefaults();
    Vantrel::GameEngine::TempData::RestoreStartupValues();
    Vantrel::GameEngine::SaveData::ForgetCachedLevels();
    Vantrel::GameEngine::Mission::ResetForTests();
    // An observer set by one test must not be called by missions in the next.
    Vantrel::GameEngine::Mission::ProgressObserver = nullptr;
}

class FoundationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameState();
    }
    void TearDown() override {
        // Remote config work still under way has to finish before the engine is torn down and the
        // service is reset, or it could land in the next test.
        eng::RemoteConfigService::WaitIdle();
        EngineTest::TearDown();
        ResetGameState();
    }
    // Returns copies, so the texts stay valid when the log is cleared or grows.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (auto& l : eng::Log::Recent()) out.push_back(l.text);
        return out;
    }
};

class FoundationDataTest : public FoundationTest {
protected:
    bool WantsDataFolder() const override { return true; }
};

}  // namespace testsupport
