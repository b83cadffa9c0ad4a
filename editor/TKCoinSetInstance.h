#pragma once
// The editor's view of one coin run (TKCoinSetData). It subscribes to the record when made.
// A change that can alter the number of coins makes the record rebuild the view's coin models
// (_RemoveFromScene, then _AddToScene) before it notifies; other changes only notify.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "leveldata/TKSubscriberList.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

class TKCoinSetData;

class TKCoinSetInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinSetInstance";

    explicit TKCoinSetInstance(std::shared_ptr<TKCoinSetData> record);
    ~TKCoinSetInstance() override;

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start) {}
    virtual void OnCoinSetDataCurveChanged(bool curved) {}
    virtual void OnCoinSetDataLaneOffsetChanged(float value) {}
    virtual void OnCoinSetDataYOffsetChanged(float value) {}
    virtual void OnCoinSetDataZOffsetChanged(float value) {}

    // Makes the coin models at the record's positions (the models come with the editor's scene
    // code; nothing yet). Neither argument is used by the coin views.
    virtual void _AddToScene(eng::GameObject* parent, eng::Vector3 position) {}
    // Destroys the coin models and forgets them.
    virtual void _RemoveFromScene();

    // The coin models; none until the view is in the scene.
    std::optional<std::vector<eng::Ref<eng::GameObject>>> CoinMeshes;
    std::shared_ptr<TKCoinSetData> data;
};
