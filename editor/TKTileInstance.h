#pragma once
// The editor's view of one tile record (TKTileData): its model in the scene, its grid, its row
// in the hierarchy and its inspector. Any number of views may show one record (loose in the
// workspace, or inside any number of segments); each subscribes to it and follows its changes.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKBaseInstance.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/object.h"
#include "run/CellType.h"
#include "run/SegmentSpawnLoc.h"

namespace eng {
class GameObject;
}
class TKTileData;
class TKPowerupData;
class TKObstacleData;
class TKCoinData;
class TKCoinSetData;
class TKCoinCurveData;
class TKSegmentInstance;

class TKTileInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKTileInstance";
    static constexpr float kTileLength = 39.99f;

    // Shows the record and adds itself to its SubscribedTiles; leaves the list when destroyed.
    explicit TKTileInstance(std::shared_ptr<TKTileData> record);
    ~TKTileInstance() override;

    // ---- record handlers
    virtual void OnTileTypeChanged(Vantrel::GameEngine::CellType newType);
    virtual void OnPowerupCreated(const std::shared_ptr<TKPowerupData>& record) { UpdatePolyCounts(); }
    virtual void OnObstacleCreated(const std::shared_ptr<TKObstacleData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinCurveCreated(const std::shared_ptr<TKCoinCurveData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinCreated(const std::shared_ptr<TKCoinData>& record) { UpdatePolyCounts(); }
    virtual void OnPowerupRemoved(const std::shared_ptr<TKPowerupData>& record) { UpdatePolyCounts(); }
    virtual void OnObstacleRemoved(const std::shared_ptr<TKObstacleData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinCurveRemoved(const std::shared_ptr<TKCoinCurveData>& record) { UpdatePolyCounts(); }
    virtual void OnCoinRemoved(const std::shared_ptr<TKCoinData>& record) { UpdatePolyCounts(); }

    // ---- model
    // The model path for a cell type in a segment of the given location (none: loose).
    static std::string_view GetResourcePathFromType(Vantrel::GameEngine::CellType type, const TKSegmentInstance* parent);
    // Replaces the model with the one of the record's type, under the parent transform.
    void SetMeshFromType(eng::Transform* parent);
    eng::GameObject* TileMesh() const { return m_TileMesh.Get(); }
    std::shared_ptr<TKSegmentInstance> CurrentParent() const { return m_CurrentParent.lock(); }
    void SetCurrentParent(const std::shared_ptr<TKSegmentInstance>& segment) { m_CurrentParent = segment; }

    // The poly counts by kind, in the order first seen ("Scenery" first).
    const std::vector<std::pair<std::string, int>>& PolyCounts() const { return m_PolyCounts; }
    void UpdatePolyCounts();

    // The grid over the tile: lines across and along, `step` apart, from one edge of the 39.99
    // square; none for a step that is not positive (a zero step would never end).
    static std::vector<std::pair<eng::Vector3, eng::Vector3>> GridLines(eng::Vector3 origin, float step);

    // ---- list operations (queued: they change lists the GUI is drawing)
    void MoveUpParentSegmentList();
    void MoveDownParentSegmentList();
    void RemoveFromParentSegment();
    void RemoveFromWorkspace();

    // ---- TKBaseInstance
    std::string _GetHeirarchyName() const override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _AddToScene(eng::Transform* parent) override;
    void _SetPosition(eng::Vector3 position) override;
    void _RemoveFromScene() override;
    eng::Vector3 _GetWorldPosition() const override;
    eng::Transform* GetCurrentTransform() override;
    int _GetPolyCountIncludingChildren() const override;
    void _Update(float dt) override;
    void _SetDirty() override;

    // The record shown.
    std::shared_ptr<TKTileData> data;
    eng::Vector3 m_Position;

private:
    eng::Ref<eng::GameObject> m_TileMesh;
    eng::Transform* m_Parent = nullptr;
    std::weak_ptr<TKSegmentInstance> m_CurrentParent;
    std::vector<std::pair<std::string, int>> m_PolyCounts;
    GUIPopup m_TypePopup;
};
