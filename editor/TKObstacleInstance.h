#pragma once
// The editor's view of one obstacle record (TKObstacleData). It subscribes to the record when
// made and is told of every change of a value; the view's model and inspector come with the
// rest of the editor, the handlers here do nothing yet.
#include <memory>
#include <string_view>

#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"
#include "run/ObstacleType.h"

class TKObstacleData;
class TKCoinSetData;

class TKObstacleInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKObstacleInstance";

    explicit TKObstacleInstance(std::shared_ptr<TKObstacleData> record);
    ~TKObstacleInstance() override = default;

    virtual void OnTypeChanged(Vantrel::GameEngine::ObstacleType newType) {}
    virtual void OnSpeedChanged(float value) {}
    virtual void OnRotationSpeedChanged(float value) {}
    virtual void OnActivationDistanceChanged(float value) {}
    virtual void OnRotationActivationDistanceChanged(float value) {}
    virtual void OnAnimationOverrideChanged(Vantrel::GameEngine::ObstacleAnimationType value) {}
    virtual void OnHitSoundChanged(Vantrel::GameEngine::ObstacleHitSound value) {}
    virtual void OnIdleSoundChanged(Vantrel::GameEngine::ObstacleIdleSound value) {}
    virtual void OnPositionsChanged(eng::Vector3 start, eng::Vector3 end) {}
    virtual void OnRotationsChanged(eng::Vector3 startRotation, eng::Vector3 endRotation) {}
    virtual void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record) {}
    virtual void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record) {}

    std::shared_ptr<TKObstacleData> data;
};
