#pragma once
// The obstacle and coin-arc kinds that the level files store by member name, besides the track
// enumerations of run/ (CellType, SegmentSpawnLoc, ObstacleType, PowerUpType).
//
// They belong to the run's definitions: ZKObstacleDefinition names them AnimationType, HitSound
// and IdleSound, and the obstacle's wrap mode; CoinCurveGenerator names its JumpType. Those
// classes alias these types (using AnimationType = ObstacleAnimationType;) so that the editor's
// records and the run read and write the same names.
#include <string_view>

#include "run/EnumNames.h"

namespace Vantrel::GameEngine {

// The runner's crash animation for an obstacle.
enum class ObstacleAnimationType { HIT_LARGE = 0, HIT_MOVING = 1, HIT_DUCK = 2, HIT_JUMP = 3, DEFAULT = 4, HIT_BANANA = 5, SWIM = 6 };
enum class ObstacleHitSound { DEFAULT = 0, POND = 1, BIRDS = 2, WATER = 3, STANDARD = 4, METAL = 5, WOOD = 6 };
enum class ObstacleIdleSound { DEFAULT = 0, BUS_STATIONARY = 1, BUS_MOVING = 2 };
// How an obstacle runs along its path; the level files write "" for Once.
enum class ObstacleWrapMode { Once = 1, Loop = 2, PingPong = 4 };
// The jump a coin arc follows: it sets the arc's length factor and height.
enum class CoinJumpType { STANDARD = 0, SPRING = 1, RAMP = 2 };

inline constexpr EnumNames<ObstacleAnimationType, 7> kObstacleAnimationTypeNames{{{
    {ObstacleAnimationType::HIT_LARGE, "HIT_LARGE"},
    {ObstacleAnimationType::HIT_MOVING, "HIT_MOVING"},
    {ObstacleAnimationType::HIT_DUCK, "HIT_DUCK"},
    {ObstacleAnimationType::HIT_JUMP, "HIT_JUMP"},
    {ObstacleAnimationType::DEFAULT, "DEFAULT"},
    {ObstacleAnimationType::HIT_BANANA, "HIT_BANANA"},
    {ObstacleAnimationType::SWIM, "SWIM"},
}}};

inline constexpr EnumNames<ObstacleHitSound, 7> kObstacleHitSoundNames{{{
    {ObstacleHitSound::DEFAULT, "DEFAULT"},
    {ObstacleHitSound::POND, "POND"},
    {ObstacleHitSound::BIRDS, "BIRDS"},
    {ObstacleHitSound::WATER, "WATER"},
    {ObstacleHitSound::STANDARD, "STANDARD"},
    {ObstacleHitSound::METAL, "METAL"},
    {ObstacleHitSound::WOOD, "WOOD"},
}}};

inline constexpr EnumNames<ObstacleIdleSound, 3> kObstacleIdleSoundNames{{{
    {ObstacleIdleSound::DEFAULT, "DEFAULT"},
    {ObstacleIdleSound::BUS_STATIONARY, "BUS_STATIONARY"},
    {ObstacleIdleSound::BUS_MOVING, "BUS_MOVING"},
}}};

inline constexpr EnumNames<ObstacleWrapMode, 3> kObstacleWrapModeNames{{{
    {ObstacleWrapMode::Once, "Once"},
    {ObstacleWrapMode::Loop, "Loop"},
    {ObstacleWrapMode::PingPong, "PingPong"},
}}};

inline constexpr EnumNames<CoinJumpType, 3> kCoinJumpTypeNames{{{
    {CoinJumpType::STANDARD, "STANDARD"},
    {CoinJumpType::SPRING, "SPRING"},
    {CoinJumpType::RAMP, "RAMP"},
}}};

constexpr std::string_view NameOf(ObstacleAnimationType v) { return kObstacleAnimationTypeNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, ObstacleAnimationType& out) {
    return kObstacleAnimationTypeNames.TryParse(name, out);
}
constexpr std::string_view NameOf(ObstacleHitSound v) { return kObstacleHitSoundNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, ObstacleHitSound& out) {
    return kObstacleHitSoundNames.TryParse(name, out);
}
constexpr std::string_view NameOf(ObstacleIdleSound v) { return kObstacleIdleSoundNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, ObstacleIdleSound& out) {
    return kObstacleIdleSoundNames.TryParse(name, out);
}
constexpr std::string_view NameOf(ObstacleWrapMode v) { return kObstacleWrapModeNames.NameOf(v); }
// "" reads as Once, as the editor writes it.
constexpr bool TryParseName(std::string_view name, ObstacleWrapMode& out) {
    if (name.empty()) {
        out = ObstacleWrapMode::Once;
        return true;
    }
    return kObstacleWrapModeNames.TryParse(name, out);
}
constexpr std::string_view NameOf(CoinJumpType v) { return kCoinJumpTypeNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, CoinJumpType& out) { return kCoinJumpTypeNames.TryParse(name, out); }

}  // namespace Vantrel::GameEngine
