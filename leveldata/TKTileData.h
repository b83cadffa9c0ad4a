#pragma once
// One tile of track as the level editor keeps it: name, cell type, power-up spots, obstacles,
// coin runs, coin arcs and single coins, and the dirty flag that tells the editor's save which
// tiles the level store has not received yet. Every structural change is announced to the tile
// views that subscribed to the record.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leveldata/TKSubscriberList.h"
#include "leveldata/TKUtility.h"
#include "run/CellType.h"

class TKTileInstance;
class TKPowerupData;
class TKObstacleData;
class TKCoinData;
class TKCoinSetData;
class TKCoinCurveData;

class TKTileData {
public:
    static constexpr std::string_view kQualifiedName = "TKTileData";
    using CellType = Vantrel::GameEngine::CellType;

    // Empty lists, StartTile, dirty.
    TKTileData();
    ~TKTileData();
    TKTileData(const TKTileData&) = delete;
    TKTileData& operator=(const TKTileData&) = delete;

    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool value) {
        if (value != m_IsDirty) m_IsDirty = value;
    }
    CellType Type() const { return m_Type; }
    // A different type is stored, announced (SendTileTypeChanged), then marks the tile dirty.
    void SetType(CellType value);
    void SendTileTypeChanged();

    // Each appends at the end of its list, tells every view, and marks the tile dirty.
    void CreateNewPowerup();
    void DuplicatePowerup(const TKPowerupData& source);
    void CreateNewObstacle();
    void DuplicateObstacle(const TKObstacleData& source);
    void CreateNewCoinSet();
    void CreateNewCoinCurve();
    void DuplicateCoin(const TKCoinData& source);
    // Each removes the child and tells every view when the tile holds it; the tile is marked
    // dirty either way.
    void RemovePowerup(const std::shared_ptr<TKPowerupData>& record);
    void RemoveObstacle(const std::shared_ptr<TKObstacleData>& record);
    void RemoveCoinSet(const std::shared_ptr<TKCoinSetData>& record);
    void RemoveCoinCurve(const std::shared_ptr<TKCoinCurveData>& record);
    void RemoveCoin(const std::shared_ptr<TKCoinData>& record);

    // The tile object of the tiles file.
    std::string ConstructJSONString() const;
    // A clean record read from a tile object, children in file order. An obstacle that cannot
    // be read is left out; a coin run or arc of the tile whose position is not a vector, or a
    // node that is not an object, fails the whole tile: none, with the reason in *error.
    static std::shared_ptr<TKTileData> CreateFromJSONNode(const TKUtility::JSONParsing::Node& node,
                                                          std::string* error = nullptr);

    bool m_IsDirty = true;
    std::string Name;
    CellType m_Type = CellType::StartTile;
    std::string CameraEffect;
    std::vector<std::shared_ptr<TKPowerupData>> Powerups;
    std::vector<std::shared_ptr<TKObstacleData>> Obstacles;
    std::vector<std::shared_ptr<TKCoinData>> CoinData;  // never written or read
    std::vector<std::shared_ptr<TKCoinSetData>> CoinSetData;
    std::vector<std::shared_ptr<TKCoinCurveData>> CoinCurveData;
    TKSubscriberList<TKTileInstance> SubscribedTiles;

private:
    void MarkDirty() { SetIsDirty(true); }
};
