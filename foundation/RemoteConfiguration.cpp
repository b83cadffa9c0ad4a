#include "foundation/RemoteConfiguration.h"

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/services/remote_config.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/threads/main_thread.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {

enum Key : size_t {
    camera_Height,
    camera_Angle,
    Letter_Delay,
    Shopping_Delay,
    PowerUp_Delay,
    Character_size,
    Max_Speed,
    Min_Speed,
    Time_To_MaxSpeed,
    Challenge_Mode_Button,
    Daily_Login_Reward,
    VIP_Button,
    WeeklyChallenge,
    Tutorial_In_Game,
    Tutorial_Popup,
    RainbowRoad_SpawnTime,
    RainbowRoad_Duration,
    RainbowRoad_Speed_Multiplier,
    kKeyCount
};

// Kept as floats so the value log shows "0.7" rather than the double nearest to 0.7f.
constexpr std::array<RemoteConfiguration::Default, kKeyCount> kDefaults = {{
    {"camera_Height", 1},
    {"camera_Angle", 0},
    {"Letter_Delay", 45},
    {"Shopping_Delay", 5},
    {"PowerUp_Delay", 10},
    {"Character_size", 1},
    {"Max_Speed", 0.7f},
    {"Min_Speed", 0.3f},
    {"Time_To_MaxSpeed", 200},
    {"Challenge_Mode_Button", 1},
    {"Daily_Login_Reward", 1},
    {"VIP_Button", 1},
    {"WeeklyChallenge", 1},
    {"Tutorial_In_Game", 0},
    {"Tutorial_Popup", 1},
    {"RainbowRoad_SpawnTime", 120},
    {"RainbowRoad_Duration", 25},
    {"RainbowRoad_Speed_Multiplier", 1.5f},
}};

// The table. Only the main thread stores into it; the start-up pass on the worker reads its
// fallbacks from it, hence atomics rather than a lock on every getter.
struct Table {
    std::array<std::atomic<float>, kKeyCount> values;
    // the published numbers as parsed from their text, before rounding to float: a switch is
    // decided on these, so a value within float rounding of 0.5 or 1.5 lands on its own side
    std::array<std::atomic<double>, kKeyCount> exact;
    // Passes are numbered when they start reading the service; a pass that arrives on the main
    // thread after a later one has been applied is stale (the fetch can finish before the
    // start-up pass has been handed over) and is dropped.
    std::atomic<unsigned> nextPass{1};
    unsigned appliedPass = 0;  // main thread only
    Table() {
        for (size_t i = 0; i < kKeyCount; ++i) {
            values[i].store(kDefaults[i].value, std::memory_order_relaxed);
            exact[i].store(kDefaults[i].value, std::memory_order_relaxed);
        }
    }
};

Table& T() {
    static Table t;
    return t;
}

// The values the game can run with. A published number outside its key's range keeps the
// built-in default: a spawn interval of 0 would raise its flag without ever waiting a frame, a
// speed of 3e38 makes every figure of the run infinite, and a negative one runs the runner
// backwards.
constexpr float kFastestRunSpeed = 10;  // cells per second, fourteen times the default top speed
constexpr float kLargestFactor = 10;

struct Range {
    float lo, hi;
    bool loOpen;  // the lower end itself is outside
};

Range RangeOf(size_t key) {
    constexpr float kAny = std::numeric_limits<float>::max();
    switch (static_cast<Key>(key)) {
        case Letter_Delay:
        case Shopping_Delay:
        case PowerUp_Delay:
        case RainbowRoad_SpawnTime:
        case RainbowRoad_Duration: return {0, kAny, true};
        case Max_Speed: return {0, kFastestRunSpeed, true};  // a top speed of 0 never moves the runner
        case Min_Speed: return {0, kFastestRunSpeed, false};
        case Time_To_MaxSpeed: return {0, kAny, false};
        case Character_size:
        case RainbowRoad_Speed_Multiplier: return {0, kLargestFactor, true};
        default: return {-kAny, kAny, false};
    }
}

bool InRange(size_t key, float v) {
    const Range r = RangeOf(key);
    return std::isfinite(v) && (r.loOpen ? v > r.lo : v >= r.lo) && v <= r.hi;
}

float Get(Key k) { return T().values[k].load(std::memory_order_relaxed); }

bool Switch(Key k) { return std::nearbyint(T().exact[k].load(std::memory_order_relaxed)) == 1.0; }

struct PassResult {
    unsigned pass = 0;
    std::array<float, kKeyCount> values{};
    std::array<double, kKeyCount> exact{};
};

void KeepDefault(PassResult& r, size_t key, const std::string& why) {
    eng::Log::Warning(eng::Format("RemoteConfig: value {0} of {1} {2}, keeping the default {3}", r.values[key],
                                  kDefaults[key].key, why, kDefaults[key].value));
    r.values[key] = kDefaults[key].value;
    r.exact[key] = kDefaults[key].value;
}

PassResult RunPass() {
    PassResult r;
    r.pass = T().nextPass.fetch_add(1);
    for (size_t i = 0; i < kKeyCount; ++i) {
        float v = T().values[i].load(std::memory_order_relaxed);
        double exact = T().exact[i].load(std::memory_order_relaxed);
        RemoteConfiguration::AssignRemoteConfigValue(v, kDefaults[i].key, &exact);
        r.values[i] = v;
        r.exact[i] = exact;
    }
    // the speed ramps from the minimum up to the maximum: a minimum above it is refused first,
    // and the maximum too when it lies below even the default minimum
    if (r.values[Min_Speed] > r.values[Max_Speed] && r.values[Min_Speed] != kDefaults[Min_Speed].value)
        KeepDefault(r, Min_Speed, "is above the maximum speed");
    if (r.values[Min_Speed] > r.values[Max_Speed]) KeepDefault(r, Max_Speed, "is below the minimum speed");
    std::string text = "Remote Config Values: \n\n";
    for (size_t i = 0; i < kKeyCount; ++i) text += eng::Format("{0} = {1}\n", kDefaults[i].key, r.values[i]);
    eng::Log::Info(text);
    return r;
}

void Apply(const PassResult& r) {
    Table& t = T();
    if (r.pass < t.appliedPass) return;
    t.appliedPass = r.pass;
    for (size_t i = 0; i < kKeyCount; ++i) {
        t.values[i].store(r.values[i], std::memory_order_relaxed);
        t.exact[i].store(r.exact[i], std::memory_order_relaxed);
    }
}

}  // namespace

std::span<const RemoteConfiguration::Default> RemoteConfiguration::Defaults() { return kDefaults; }

float RemoteConfiguration::letterDelay() { return Get(Letter_Delay); }
float RemoteConfiguration::shoppingItemDelay() { return Get(Shopping_Delay); }
float RemoteConfiguration::powerUpDelay() { return Get(PowerUp_Delay); }
float RemoteConfiguration::characterScaleMultiplier() { return Get(Character_size); }
float RemoteConfiguration::MaxSpeed() { return Get(Max_Speed); }
float RemoteConfiguration::MinSpeed() { return Get(Min_Speed); }
float RemoteConfiguration::TimeTillMaxSpeed() { return Get(Time_To_MaxSpeed); }
float RemoteConfiguration::rainbowRoadSpawnTime() { return Get(RainbowRoad_SpawnTime); }
float RemoteConfiguration::rainbowRoadDuration() { return Get(RainbowRoad_Duration); }
float RemoteConfiguration::rainbowRoadSpeedMultiplier() { return Get(RainbowRoad_Speed_Multiplier); }

bool RemoteConfiguration::ChallengeModeEnabled() { return Switch(Challenge_Mode_Button); }
bool RemoteConfiguration::DailyRewardsEnabled() { return Switch(Daily_Login_Reward); }
bool RemoteConfiguration::VIPEnabled() { return Switch(VIP_Button); }
bool RemoteConfiguration::WeeklyChallengeEnabled() { return Switch(WeeklyChallenge); }
bool RemoteConfiguration::inGameTutorialEnabled() { return Switch(Tutorial_In_Game); }
bool RemoteConfiguration::popUpTutorialEnabled() { return Switch(Tutorial_Popup); }

bool RemoteConfiguration::HasKey(std::string_view key) {
    for (const auto& d : kDefaults)
        if (key == d.key) return true;
    return false;
}

float RemoteConfiguration::GetValue(std::string_view key) {
    for (size_t i = 0; i < kKeyCount; ++i)
        if (key == kDefaults[i].key) return Get(static_cast<Key>(i));
    return 0;
}

void RemoteConfiguration::Initialise() {
    std::vector<std::pair<std::string, std::string>> defaults;
    defaults.reserve(kDefaults.size());
    for (const auto& d : kDefaults) defaults.emplace_back(d.key, eng::ToStringInvariant(d.value));
    eng::RemoteConfigService::SetDefaults(defaults);
    if (VideoRewardManager::IsOnline()) FetchDataAsync();
    PassResult r = RunPass();
    eng::MainThread::Post([r] { Apply(r); });
}

void RemoteConfiguration::FetchDataAsync() {
    eng::RemoteConfigService::FetchAsync(0, [](eng::RemoteFetchOutcome outcome) {
        eng::MainThread::Post([outcome] { FetchComplete(outcome); });
    });
}

void RemoteConfiguration::FetchComplete(eng::RemoteFetchOutcome outcome) {
    switch (outcome) {
        case eng::RemoteFetchOutcome::Cancelled: eng::Log::Info("RemoteConfig: Fetch canceled."); break;
        case eng::RemoteFetchOutcome::Faulted: eng::Log::Info("RemoteConfig: Fetch encountered an error."); break;
        case eng::RemoteFetchOutcome::Completed: eng::Log::Info("RemoteConfig: Fetch completed successfully!"); break;
    }
    eng::RemoteFetchInfo info = eng::RemoteConfigService::Info();
    switch (info.lastFetchStatus) {
        case eng::RemoteFetchStatus::Success:
            eng::RemoteConfigService::ActivateFetched();
            eng::Log::Info("RemoteConfig: Remote data loaded and ready (last fetch time " +
                           eng::DateTimeToString(info.fetchTime) + ").");
            AssignRemoteConfigValues();
            break;
        case eng::RemoteFetchStatus::Failure:
            if (info.lastFetchFailureReason == eng::RemoteFailureReason::Throttled)
                eng::Log::Info("RemoteConfig: Fetch throttled until " + eng::DateTimeToString(info.throttledEndTime));
            else if (info.lastFetchFailureReason == eng::RemoteFailureReason::Error)
                eng::Log::Info("RemoteConfig: Fetch failed for unknown reason");
            break;
        case eng::RemoteFetchStatus::Pending: eng::Log::Info("RemoteConfig: Latest Fetch call still pending."); break;
    }
}

void RemoteConfiguration::AssignRemoteConfigValues() { Apply(RunPass()); }

void RemoteConfiguration::AssignRemoteConfigValue(float& value, std::string_view key, double* exact) {
    std::optional<std::string> text = eng::RemoteConfigService::GetValue(key);
    float parsed = 0;
    if (!text) {
        eng::Log::Warning(eng::Format("RemoteConfig: no value for {0}, keeping {1}", key, value));
        return;
    }
    if (!eng::TryParseFloat(*text, parsed)) {
        eng::Log::Warning(eng::Format("RemoteConfig: value \"{0}\" of {1} is not a number, keeping {2}", *text, key, value));
        return;
    }
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (key != kDefaults[i].key || InRange(i, parsed)) continue;
        eng::Log::Warning(eng::Format("RemoteConfig: value \"{0}\" of {1} is outside the range the game can use, keeping the default {2}",
                                      *text, key, kDefaults[i].value));
        value = kDefaults[i].value;
        if (exact) *exact = kDefaults[i].value;
        return;
    }
    value = parsed;
    if (exact) {
        double d = 0;
        *exact = eng::TryParseDouble(*text, d) ? d : parsed;
    }
}

void RemoteConfiguration::RestoreDefaults() {
    Table& t = T();
    for (size_t i = 0; i < kKeyCount; ++i) {
        t.values[i].store(kDefaults[i].value, std::memory_order_relaxed);
        t.exact[i].store(kDefaults[i].value, std::memory_order_relaxed);
    }
    t.appliedPass = t.nextPass.load();
}

}  // namespace Vantrel::GameEngine
