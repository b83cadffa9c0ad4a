#pragma once
// The kind of a price or a reward, throughout the game: what a character costs, what a wheel
// segment or a daily reward pays, which picture list shows an amount.
#include <optional>
#include <string_view>

namespace Vantrel::GameEngine {

enum class RewardType {
    Resurrection = 0,
    TrialRun = 1,
    Coins = 2,
    Gems = 3,
    CharacterToken = 4,
    SpinWheel = 5,
    Shields = 6,
    Boosts = 7,
    MysteryBox = 8,
    ScratchCard = 9,
    None = 10,
};

// The member name ("Coins"); data assets name kinds this way.
std::string_view RewardTypeName(RewardType type);
std::optional<RewardType> RewardTypeFromName(std::string_view name);

}  // namespace Vantrel::GameEngine
