/*
 * Gives the pickup kinds their numbers and ties them to their names in one table, through which
 * level files, script commands and dumps turn text into a kind and back.
 */
#pragma once
// Kinds of pickup. The level files name one per pickup spot, though the run decides what a spot
// actually carries from its spawn timers.
#include "run/EnumNames.h"

namespace Vantrel::GameEngine {

// The values run from 0 to 16 without gaps, and the name table below pairs them one by one.
enum class PowerUpType {
    Invincibility = 0,
    Sprint = 1,
    CoinMultiplier = 2,
    Magnet = 3,
    ScoreMultiplier = 4,
    DailyTaskLetter = 5,
    Random = 6,
    MonthlyCollectable = 7,
    MysteryBox = 8,
    DoubleJump = 9,
    ChestCollectable = 10,
    ShoppingItem1 = 11,
    ShoppingItem2 = 12,
    ShoppingItem3 = 13,
    ShoppingItem4 = 14,
    ChallengeToken = 15,
    RainbowRoad = 16,
};

// The 17 is the number of rows, so a new kind needs an enumerator, a row here and a higher count.
inline constexpr EnumNames<PowerUpType, 17> kPowerUpTypeNames{{{
    {PowerUpType::Invincibility, "Invincibility"},
    {PowerUpType::Sprint, "Sprint"},
    {PowerUpType::CoinMultiplier, "CoinMultiplier"},
    {PowerUpType::Magnet, "Magnet"},
    {PowerUpType::ScoreMultiplier, "ScoreMultiplier"},
    {PowerUpType::DailyTaskLetter, "DailyTaskLetter"},
    {PowerUpType::Random, "Random"},
    {PowerUpType::MonthlyCollectable, "MonthlyCollectable"},
    {PowerUpType::MysteryBox, "MysteryBox"},
    {PowerUpType::DoubleJump, "DoubleJump"},
    {PowerUpType::ChestCollectable, "ChestCollectable"},
    {PowerUpType::ShoppingItem1, "ShoppingItem1"},
    {PowerUpType::ShoppingItem2, "ShoppingItem2"},
    {PowerUpType::ShoppingItem3, "ShoppingItem3"},
    {PowerUpType::ShoppingItem4, "ShoppingItem4"},
    {PowerUpType::ChallengeToken, "ChallengeToken"},
    {PowerUpType::RainbowRoad, "RainbowRoad"},
}}};

constexpr std::string_view NameOf(PowerUpType v) { return kPowerUpTypeNames.NameOf(v); }
// The type of out picks the overload, so callers write the same call for other enums with a
// TryParseName.
constexpr bool TryParseName(std::string_view name, PowerUpType& out) { return kPowerUpTypeNames.TryParse(name, out); }

}  // namespace Vantrel::GameEngine
