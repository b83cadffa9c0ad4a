#pragma once
// One obstacle on a tile: its kind, its path (start and end position and rotation), movement
// and rotation speeds with the distances at which they start, the runner's crash animation,
// its sounds, and coin runs of its own that ride on it. Every change of a value is announced to
// the views that show the obstacle; marking the tile dirty is the views' task.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "leveldata/TKUtility.h"
#include "platform/core/math.h"
#include "run/ObstacleType.h"

class TKObstacleInstance;
class TKCoinSetData;

class TKObstacleData {
public:
    static constexpr std::string_view kQualifiedName = "TKObstacleData";
    using ObstacleType = Vantrel::GameEngine::ObstacleType;
    using AnimationType = Vantrel::GameEngine::ObstacleAnimationType;
    using HitSound = Vantrel::GameEngine::ObstacleHitSound;
    using IdleSound = Vantrel::GameEngine::ObstacleIdleSound;

    TKObstacleData() = default;
    // A duplicate: the source's kind, speed, activation distances, path, animation and sounds;
    // rotation speed and scale start at 1, and no coin runs or views come along.
    TKObstacleData(const TKObstacleData& source);
    TKObstacleData& operator=(const TKObstacleData&) = delete;

    // An obstacle from its object text; none (with the reason in *error) when "type" is not an
    // obstacle kind or a path node or one of its coin runs is not a vector.
    static std::shared_ptr<TKObstacleData> CreateFromJSONNode(const TKUtility::JSONParsing::Node& node,
                                                              std::string* error = nullptr);

    ObstacleType ObsType() const { return m_Type; }
    void SetObsType(ObstacleType value);
    float Speed() const { return m_Speed; }
    void SetSpeed(float value);
    float RotationSpeed() const { return m_RotationSpeed; }
    void SetRotationSpeed(float value);
    float ActivationDistance() const { return m_ActivationDistance; }
    void SetActivationDistance(float value);
    float RotationActivationDistance() const { return m_RotationActivationDistance; }
    void SetRotationActivationDistance(float value);
    eng::Vector3 StartPosition() const { return m_StartPosition; }
    void SetStartPosition(eng::Vector3 value);
    eng::Vector3 EndPosition() const { return m_EndPosition; }
    void SetEndPosition(eng::Vector3 value);
    eng::Vector3 StartRotation() const { return m_StartRotation; }
    void SetStartRotation(eng::Vector3 value);
    eng::Vector3 EndRotation() const { return m_EndRotation; }
    void SetEndRotation(eng::Vector3 value);
    AnimationType AnimationOverride() const { return m_AnimationOverride; }
    void SetAnimationOverride(AnimationType value);
    HitSound GetHitSound() const { return m_HitSound; }
    void SetHitSound(HitSound value);
    IdleSound GetIdleSound() const { return m_IdleSound; }
    void SetIdleSound(IdleSound value);

    // Tell every view of the current value; public for inspectors that write a field directly.
    void OnTypeChanged();
    void OnSpeedChanged();
    void OnRotationSpeedChanged();
    void OnActivationDistanceChanged();
    void OnRotationActivationDistanceChanged();
    void OnPositionsChanged();
    void OnRotationsChanged();
    void OnAnimationOverrideChanged();
    void OnHitSoundChanged();
    void OnIdleSoundChanged();

    // Appends a default coin run and tells the views.
    void CreateNewCoinSet();
    // Removes the run and tells the views when the obstacle holds it; otherwise nothing.
    void RemoveCoinSet(const std::shared_ptr<TKCoinSetData>& coinSet);

    std::string ConstructJSONString() const;

    TKSubscriberList<TKObstacleInstance> SubscribedObstacles;
    std::vector<std::shared_ptr<TKCoinSetData>> CoinSetData;
    ObstacleType m_Type = ObstacleType::BARRICADE;
    HitSound m_HitSound = HitSound::DEFAULT;
    IdleSound m_IdleSound = IdleSound::DEFAULT;
    float m_Scale = 1;
    float m_Speed = 1;
    float m_RotationSpeed = 1;
    float m_ActivationDistance = 0;
    float m_RotationActivationDistance = 0;
    eng::Vector3 m_StartPosition;
    eng::Vector3 m_EndPosition;
    eng::Vector3 m_StartRotation;
    eng::Vector3 m_EndRotation;
    AnimationType m_AnimationOverride = AnimationType::HIT_LARGE;
};
