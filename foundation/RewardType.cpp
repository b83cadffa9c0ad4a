/*
 * Maps each reward kind to its name and back through one table, where a name's position is the
 * kind's numeric value.
 */
#include "foundation/RewardType.h"

#include <array>

namespace Vantrel::GameEngine {

namespace {
// Order must follow the enum's values: Coins is 2, so "Coins" stands third.
constexpr std::array<std::string_view, 11> kNames{"Resurrection", "TrialRun",   "Coins",   "Gems",
                                                  "CharacterToken", "SpinWheel", "Shields", "Boosts",
                                                  "MysteryBox",   "ScratchCard", "None"};
}

std::string_view RewardTypeName(RewardType type) {
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<RewardType> RewardTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<RewardType>(i);
    return std::nullopt;
}

}  // namespace Vantrel::GameEngine
