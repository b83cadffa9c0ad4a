#pragma once
// The game's tuning values and feature switches. Every value has a built-in default, so the
// getters answer from the first frame; at start-up the defaults go to the remote-configuration
// service, a fetch of the published values starts when the device is online, and a pass over
// the service's values brings them into the table. The table only ever changes on the main
// thread.
#include <span>
#include <string_view>

namespace eng {
enum class RemoteFetchOutcome;
}

namespace Vantrel::GameEngine {

class RemoteConfiguration {
public:
    // The built-in defaults, in table order. Integer defaults are written without a fraction.
    struct Default {
        const char* key;
        float value;
    };
    static std::span<const Default> Defaults();

    // ---- numbers
    static float letterDelay();
    static float shoppingItemDelay();
    static float powerUpDelay();
    static float characterScaleMultiplier();
    static float MaxSpeed();
    static float MinSpeed();
    static float TimeTillMaxSpeed();
    static float rainbowRoadSpawnTime();
    static float rainbowRoadDuration();
    static float rainbowRoadSpeedMultiplier();

    // ---- switches: on when the value rounds (halves to even) to 1
    static bool ChallengeModeEnabled();
    static bool DailyRewardsEnabled();
    static bool VIPEnabled();
    static bool WeeklyChallengeEnabled();
    static bool inGameTutorialEnabled();
    static bool popUpTutorialEnabled();

    // The table's number for a key; 0 for a key the table does not have.
    static float GetValue(std::string_view key);
    // Whether the table has the key (the names above; case matters).
    static bool HasKey(std::string_view key);

    // Called once, on the worker that continues the dependency check, when the services are
    // available: hands the defaults to the service, fetches when online, and runs one pass whose
    // results are applied on the main thread.
    static void Initialise();
    static void FetchDataAsync();
    // The fetch's completion; main thread.
    static void FetchComplete(eng::RemoteFetchOutcome outcome);
    // One pass over the service's values into the table; main thread.
    static void AssignRemoteConfigValues();
    // Parses one key's published value; keeps `value` (and logs) when there is none or it is
    // not a number. `exact`, when given, receives the number at the text's own precision.
    static void AssignRemoteConfigValue(float& value, std::string_view key, double* exact = nullptr);

    // Every value back to its default, as in a fresh process.
    static void RestoreDefaults();
};

}  // namespace Vantrel::GameEngine
