#pragma once
// The editor's view of one power-up spot record (TKPowerupData). It subscribes to the record
// when made and is told of every change of a value; the handlers here do nothing yet.
#include <memory>
#include <string_view>

#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"
#include "run/PowerUpType.h"

class TKPowerupData;

class TKPowerupInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKPowerupInstance";

    explicit TKPowerupInstance(std::shared_ptr<TKPowerupData> record);
    ~TKPowerupInstance() override = default;

    virtual void OnTypeChanged(Vantrel::GameEngine::PowerUpType newType) {}
    virtual void OnSpawnChanceChanged(float chance) {}
    virtual void OnUseGlobalSpawnChanged(bool useGlobal) {}
    virtual void OnPositionChanged(eng::Vector3 position) {}

    std::shared_ptr<TKPowerupData> data;
};
