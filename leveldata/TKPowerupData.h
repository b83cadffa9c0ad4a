#pragma once
// One power-up spot on a tile: a place where the run puts pickups. The spot's kind, chance and
// use-global-chance flag matter only in the editor. Every change of a value is announced to the
// views that show the spot.
#include <memory>
#include <string>
#include <string_view>

#include "leveldata/TKSubscriberList.h"
#include "leveldata/TKUtility.h"
#include "platform/core/math.h"
#include "run/PowerUpType.h"

class TKPowerupInstance;

class TKPowerupData {
public:
    static constexpr std::string_view kQualifiedName = "TKPowerupData";
    using PowerUpType = Vantrel::GameEngine::PowerUpType;

    TKPowerupData() = default;
    // A duplicate: the source's kind, chance and position; the use-global-chance flag stays off.
    TKPowerupData(const TKPowerupData& source);
    TKPowerupData& operator=(const TKPowerupData&) = delete;
    // Reads "location", "chance" and "type" in that order; the first failure ends the reading
    // and leaves the rest at their defaults. "UseGlobalChance" is not read. Never fails.
    static std::shared_ptr<TKPowerupData> CreateFromJSONNode(const TKUtility::JSONParsing::Node& node);

    bool UseGlobalChance() const { return m_UseGlobalChance; }
    void SetUseGlobalChance(bool value);
    PowerUpType PowType() const { return m_Type; }
    void SetPowType(PowerUpType value);
    float SpawnChance() const { return m_SpawnChance; }
    void SetSpawnChance(float value);
    eng::Vector3 Position() const { return m_Position; }
    void SetPosition(eng::Vector3 value);

    // Tell every view of the current value; public so that an inspector that wrote a field
    // directly can announce it.
    void OnUseGlobalSpawnChanged();
    void OnTypeChanged();
    void OnSpawnChanceChanged();
    void OnPositionChanged();

    std::string ConstructJSONString() const;

    bool m_UseGlobalChance = false;
    PowerUpType m_Type = PowerUpType::Invincibility;
    float m_SpawnChance = 0;
    eng::Vector3 m_Position;
    TKSubscriberList<TKPowerupInstance> SubscribedPowerups;
};
