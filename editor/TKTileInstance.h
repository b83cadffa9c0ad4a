#pragma once
// The editor's view of one tile record (TKTileData). It subscribes to the record when made and
// follows its structural changes through the handlers below. The view's models, hierarchy row
// and inspector come with the rest of the editor; the handlers here do nothing yet.
#include <memory>
#include <string_view>

#include "leveldata/TKSubscriberList.h"
#include "run/CellType.h"

class TKTileData;
class TKPowerupData;
class TKObstacleData;
class TKCoinData;
class TKCoinSetData;
class TKCoinCurveData;

class TKTileInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKTileInstance";

    // Shows the record and adds itself to its SubscribedTiles; leaves the list when destroyed.
    explicit TKTileInstance(std::shared_ptr<TKTileData> record);
    ~TKTileInstance() override = default;

    virtual void OnTileTypeChanged(Vantrel::GameEngine::CellType newType) {}
    virtual void OnPowerupCreated(const std::shared_ptr<TKPowerupData>& record) {}
    virtual void OnObstacleCreated(const std::shared_ptr<TKObstacleData>& record) {}
    virtual void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record) {}
    virtual void OnCoinCurveCreated(const std::shared_ptr<TKCoinCurveData>& record) {}
    virtual void OnCoinCreated(const std::shared_ptr<TKCoinData>& record) {}
    virtual void OnPowerupRemoved(const std::shared_ptr<TKPowerupData>& record) {}
    virtual void OnObstacleRemoved(const std::shared_ptr<TKObstacleData>& record) {}
    virtual void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record) {}
    virtual void OnCoinCurveRemoved(const std::shared_ptr<TKCoinCurveData>& record) {}
    virtual void OnCoinRemoved(const std::shared_ptr<TKCoinData>& record) {}

    // The record shown.
    std::shared_ptr<TKTileData> data;
};
