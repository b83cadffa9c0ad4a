#include "app/headless_host.h"

#include <cmath>
#include <iostream>

#include "foundation/GameProfile.h"
#include "platform/core/engine.h"
#include "platform/device/screen.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
#include "scenes/registry.h"

namespace app {

bool Boot(const HostOptions& o, bool headless, std::string& error) {
    // the edition is read when the first scene's character manager loads its profile
    using Vantrel::GameEngine::GameProfile;
    std::string edition = o.edition.empty() ? std::string(GameProfile::kDefaultEdition) : o.edition;
    if (!GameProfile::SetEdition(edition)) {
        error = "unknown edition '" + edition + "' (Glimmerhoof or Trotwhistle)";
        return false;
    }
    eng::EngineConfig cfg;
    cfg.dataFolder = o.dataDir.empty() ? DefaultDataFolder() : o.dataDir;
    cfg.resourcesDir = o.resourcesDir;
    cfg.headless = headless;
    if (headless) {
        // headless time is the frame loop's: the clock moves by exactly one frame per frame
        auto clock = std::make_shared<eng::ManualClock>();
        clock->SetUtcNow(eng::SystemClock().UtcNow());
        cfg.clock = clock;
    }
    eng::Engine::Init(cfg);
    if (std::string problem = eng::Prefs::Problem(); !problem.empty()) {
        // playing on would lose every bit of the player's progress at quit
        error = "the data folder cannot hold the preferences: " + problem;
        eng::Engine::Shutdown();
        return false;
    }
    eng::HostScript::SetScreenSize(static_cast<float>(o.width), static_cast<float>(o.height));
    eng::Screen::SetSize(o.width, o.height);
    auto& scenes = eng::Engine::Get().Scenes();
    scenes::RegisterAll(scenes);
    std::string start = o.startScene.empty() ? scenes::FirstScene() : o.startScene;
    if (!start.empty()) {
        if (!scenes.HasScene(start)) {
            error = "unknown scene '" + start + "'";
            eng::Engine::Shutdown();
            return false;
        }
        scenes.LoadScene(start);
    }
    return true;
}

int Finish(const HostOptions& o, int code) {
    if (!eng::Engine::Exists()) return code;
    eng::Engine::Get().QuitNow();
    if (!o.dump.empty()) {
        std::string err;
        if (!eng::WriteDump(o.dump, err)) {
            std::cerr << "lanerunner: " << err << "\n";
            code = code ? code : 1;
        }
    }
    eng::Engine::Shutdown();
    return code;
}

int RunHeadless(const HostOptions& o) {
    eng::HostScript script;
    if (!o.script.empty()) {
        scenes::RegisterCommands();  // the script's lines are checked against them
        std::string err;
        if (!script.Load(o.script, err)) {
            std::cerr << "lanerunner: bad script " << o.script << ": " << err << "\n";
            return 2;
        }
    }
    std::string err;
    if (!Boot(o, true, err)) {
        std::cerr << "lanerunner: " << err << "\n";
        return 2;
    }
    long long maxFrames = 600;
    if (o.frames) maxFrames = *o.frames;
    if (o.seconds) maxFrames = static_cast<long long>(std::ceil(*o.seconds / o.frameTime - 1e-9));
    auto* clock = dynamic_cast<eng::ManualClock*>(&eng::Clock::Current());
    eng::Engine& engine = eng::Engine::Get();
    for (long long f = 1; f <= maxFrames && !engine.QuitRequested(); ++f) {
        script.RunDue(f, eng::Time::GameTime());
        if (clock) clock->Advance(o.frameTime);
        engine.Step(o.frameTime);
    }
    return Finish(o, 0);
}

}  // namespace app
