#include "app/headless_host.h"

#include <csignal>
#include <stdexcept>
#include <cmath>
#include <iostream>

#include "foundation/GameProfile.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/screen.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene.h"
#include "platform/services/local_notifications.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_worker.h"
#include "platform/time/clock.h"
#include "platform/web/web.h"
#include "scenes/registry.h"

namespace app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signo) { g_stopSignal = signo; }

// Replay: every worker job and every request under way ends before the next frame, so what
// they hand to the main thread lands on a frame fixed by the script, the seed and the answers,
// never by how fast this machine or the network is.
void SettleOutsideWork() {
    for (;;) {
        // a worker's job may send a request; a reply only queues work for the main thread
        bool ran = eng::services::RunQueued();
        bool answered = eng::Web::FinishInFlight();
        if (!ran && !answered) return;
    }
}

// Holds workers and transfers to the frame loop for as long as a headless run lasts.
struct LockedToFrames {
    LockedToFrames() {
        eng::Web::LockToFrames(true);
        eng::services::LockToFrames(true);
    }
    ~LockedToFrames() {
        eng::Web::LockToFrames(false);
        eng::services::LockToFrames(false);
    }
    LockedToFrames(const LockedToFrames&) = delete;
    LockedToFrames& operator=(const LockedToFrames&) = delete;
};

std::string JoinNames(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

std::vector<std::string> GameSceneNames() {
    eng::SceneManager names;
    scenes::RegisterAll(names);
    return names.SceneNames();
}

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
    if (o.seed) eng::Random::InitState(*o.seed);
    // before the first scene, as the device hands the tap to the application at launch
    if (o.openedFromNotification) eng::notify::LocalNotificationService::OpenFrom(*o.openedFromNotification);
    eng::HostScript::SetScreenSize(static_cast<float>(o.width), static_cast<float>(o.height));
    eng::Screen::SetSize(o.width, o.height);
    // a hand-edited tuning file that does not parse would otherwise only show as defaults
    std::string remoteError = eng::RemoteConfigService::CheckPublished();
    if (!remoteError.empty()) {
        eng::Log::Error("RemoteConfig: " + remoteError);  // echoed to stderr as well
    }
    auto& scenes = eng::Engine::Get().Scenes();
    scenes::RegisterAll(scenes);
    std::string start = o.startScene.empty() ? scenes::FirstScene() : o.startScene;
    if (!start.empty()) {
        if (!scenes.HasScene(start)) {
            error = "unknown scene '" + start + "'; the scenes are: " + JoinNames(scenes.SceneNames());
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

bool LoadScript(const HostOptions& o, eng::HostScript& script) {
    if (o.script.empty()) return true;
    std::string err;
    if (!script.Load(o.script, err)) {
        std::cerr << "lanerunner: bad script " << o.script << ": " << err << "\n";
        return false;
    }
    return true;
}

bool CheckScriptFitsRun(const eng::HostScript& script, long long frames, double lastFrameStart) {
    for (const auto& l : script.Lines()) {
        bool late = l.frame >= 1 ? l.frame > frames : l.seconds > lastFrameStart + 1e-9;
        if (late) {
            std::cerr << "lanerunner: script line " << l.lineNumber << " (" << l.text
                      << ") comes after the last frame; the run has " << frames << " frames\n";
            return false;
        }
    }
    return true;
}

bool ReportScriptErrors(eng::HostScript& script) {
    bool any = false;
    for (const auto& e : script.TakeErrors()) {
        eng::Log::Error("Script: " + e);  // echoed to stderr, and kept for the dump
        any = true;
    }
    return any;
}

int RunHeadless(const HostOptions& o) {
    GameSceneNames();  // registers the game's script commands before the script is read
    eng::HostScript script;
    if (!LoadScript(o, script)) return 2;
    long long maxFrames = 0;
    std::string err;
    if (!HeadlessFrameCount(o, maxFrames, err)) {
        std::cerr << "lanerunner: " << err << "\n";
        return 2;
    }
    double step = std::min(o.frameTime, eng::Time::kMaxDeltaTime);
    if (!CheckScriptFitsRun(script, maxFrames, static_cast<double>(maxFrames - 1) * step)) return 2;
    // from before the first scene is built, since building it may start work
    LockedToFrames locked;
    if (!Boot(o, true, err)) {
        std::cerr << "lanerunner: " << err << "\n";
        return 2;
    }
    auto* clock = dynamic_cast<eng::ManualClock*>(&eng::Clock::Current());
    if (clock) {
        double left = static_cast<double>(eng::DateTime::kMaxMillis - clock->UtcNow().Millis()) / 1000.0;
        if (static_cast<double>(maxFrames) * o.frameTime > left) {
            std::cerr << "lanerunner: " << maxFrames << " frames of " << o.frameTime
                      << " s would move the clock past its last date\n";
            eng::Engine::Shutdown();
            return 2;
        }
    }
    // a stopped run still leaves its dump, as closing the window does
    g_stopSignal = 0;
    auto oldInt = std::signal(SIGINT, OnStopSignal);
    auto oldTerm = std::signal(SIGTERM, OnStopSignal);
    eng::Engine& engine = eng::Engine::Get();
    int code = 0;
    bool clockAtEnd = false;
    for (long long f = 1; f <= maxFrames && !engine.QuitRequested() && !g_stopSignal; ++f) {
        script.RunDue(f, eng::Time::GameTime());
        if (ReportScriptErrors(script)) code = 1;
        // at the clock's last date the wall clock stops there; the frames go on
        if (clock && !clockAtEnd) {
            try {
                clock->Advance(o.frameTime);
            } catch (const std::out_of_range&) {
                clockAtEnd = true;
                eng::Log::Warning("Headless: the clock has reached its last date and stays there");
            }
        }
        SettleOutsideWork();
        engine.Step(o.frameTime);
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    if (g_stopSignal) {
        int signo = g_stopSignal;
        eng::Log::Warning("Stopped by signal " + std::to_string(signo));
        std::cerr << "lanerunner: stopped by signal " << signo << "\n";
        code = 128 + signo;
    } else if (!engine.QuitRequested()) {
        if (const eng::ScriptLine* l = script.FirstPending()) {
            std::cerr << "lanerunner: script line " << l->lineNumber << " (" << l->text << ") did not run\n";
            code = code ? code : 1;
        }
    }
    return Finish(o, code);
}

}  // namespace app
