#pragma once
// The editor's view of one coin arc (TKCoinCurveData). It subscribes to the record when made.
// Every change of an arc can alter its number of coins, so the record rebuilds the view's coin
// models (_RemoveFromScene, then _AddToScene) before it notifies.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

class TKCoinCurveData;

class TKCoinCurveInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinCurveInstance";

    explicit TKCoinCurveInstance(std::shared_ptr<TKCoinCurveData> record);
    ~TKCoinCurveInstance() override;

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start) {}
    virtual void OnJumpTypeChanged(Vantrel::GameEngine::CoinJumpType jumpType) {}
    virtual void OnFromCenterChanged(bool fromCenter) {}

    virtual void _AddToScene(eng::GameObject* parent, eng::Vector3 position) {}
    virtual void _RemoveFromScene();

    std::optional<std::vector<eng::Ref<eng::GameObject>>> CoinMeshes;
    std::shared_ptr<TKCoinCurveData> data;
};
