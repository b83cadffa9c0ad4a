/*
 * Starts the engine before each test and shuts it down after, on a clock that SetUp puts at noon
 * UTC and Frames moves. The scratch folder is a fixture member, so it outlives TearDown and is
 * deleted only after the engine has shut down.
 */
#pragma once
// A fresh engine per test with a hand-driven clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"

namespace testsupport {

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path() / "lanerunner-tests";
        std::filesystem::create_directories(base);
        std::string tmpl = (base / "XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the writable tmpl.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<eng::ManualClock>();
        clock->SetUtcNow(eng::DateTime(2026, 12, 26, 12, 0, 0, 0, eng::DateTimeKind::Utc));
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.dataFolder = WantsDataFolder() ? data.Path() : std::filesystem::path{};
        eng::Log::SetEchoToStderr(false);
        // Cleared before Init, so LogContains can match lines logged during start-up but none from
        // an earlier test.
        eng::Log::ClearRecent();
        eng::Engine::Init(cfg);
    }
    void TearDown() override { eng::Engine::Shutdown(); }
    // SetUp reads this before Init; override it to return true to pass the scratch folder instead
    // of an empty path.
    virtual bool WantsDataFolder() const { return false; }

    // Runs n frames of dt seconds, moving the clock with them.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so Step already sees the frame's new time; Frames(60) covers
            // about one second.
            clock->Advance(dt);
            eng::Engine::Get().Step(dt);
        }
    }
    eng::Engine& E() { return eng::Engine::Get(); }
    bool LogContains(const std::string& text) const {
        for (auto& l : eng::Log::Recent())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    TempDir data;
    std::shared_ptr<eng::ManualClock> clock;
};

}  // namespace testsupport
