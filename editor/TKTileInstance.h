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
class TKPowerupInstance;
class TKObstacleInstance;
class TKCoinInstance;
class TKCoinSetInstance;
class TKCoinCurveInstance;

class TKTileInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKTileInstance";
    static constexpr float kTileLength = 39.99f;

    // Shows the record and adds itself to its SubscribedTiles; leaves the list when destroyed.
    explicit TKTileInstance(std::shared_ptr<TKTileData> record);
    ~TKTileInstance() override;

    // ---- record handlers: a child record made or removed gets or loses its view
    virtual void OnTileTypeChanged(Vantrel::GameEngine::CellType newType);
    virtual void OnPowerupCreated(const std::shared_ptr<TKPowerupData>& record);
    virtual void OnObstacleCreated(const std::shared_ptr<TKObstacleData>& record);
    virtual void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record);
    virtual void OnCoinCurveCreated(const std::shared_ptr<TKCoinCurveData>& record);
    virtual void OnCoinCreated(const std::shared_ptr<TKCoinData>& record);
    virtual void OnPowerupRemoved(const std::shared_ptr<TKPowerupData>& record);
    virtual void OnObstacleRemoved(const std::shared_ptr<TKObstacleData>& record);
    virtual void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record);
    virtual void OnCoinCurveRemoved(const std::shared_ptr<TKCoinCurveData>& record);
    virtual void OnCoinRemoved(const std::shared_ptr<TKCoinData>& record);

    // ---- the child views' requests
    // Opens this row; with the create-and-select key held, selects the child too.
    void SelectChildObject(const std::shared_ptr<TKBaseInstance>& child);
    // A copy of the record joins the tile (and is selected while the create-and-select key is held).
    void Duplicate(const std::shared_ptr<TKObstacleData>& record);
    void Duplicate(const std::shared_ptr<TKCoinData>& record);
    void Duplicate(const std::shared_ptr<TKPowerupData>& record);
    using TKBaseInstance::Duplicate;
    // Queued: the child's record leaves the tile record (its view goes with it), then the
    // selection.
    void RemoveFromTile(const std::shared_ptr<TKPowerupInstance>& view);
    void RemoveFromTile(const std::shared_ptr<TKObstacleInstance>& view);
    void RemoveFromTile(const std::shared_ptr<TKCoinInstance>& view);
    void RemoveFromTile(const std::shared_ptr<TKCoinSetInstance>& view);
    void RemoveFromTile(const std::shared_ptr<TKCoinCurveInstance>& view);
    void RemoveChild(TKBaseInstance* child) override;

    std::vector<std::shared_ptr<TKPowerupInstance>> m_Powerups;
    std::vector<std::shared_ptr<TKObstacleInstance>> m_Obstacles;
    std::vector<std::shared_ptr<TKCoinInstance>> m_Coins;
    std::vector<std::shared_ptr<TKCoinSetInstance>> m_CoinSets;
    std::vector<std::shared_ptr<TKCoinCurveInstance>> m_CoinCurves;
    bool m_SelectNextCreatedObject = false;

    // ---- model
    // The model path for a cell type in a segment of the given location (none: loose).
    static std::string_view GetResourcePathFromType(Vantrel::GameEngine::CellType type, const TKSegmentInstance* parent);
    // Replaces the model with the one of the record's type, under the parent transform.
    void SetMeshFromType(eng::Transform* parent);
    eng::GameObject* TileMesh() const { return m_TileMesh.Get(); }
    std::shared_ptr<TKSegmentInstance> CurrentParent() const { return m_CurrentParent.lock(); }
    void SetCurrentParent(const std::shared_ptr<TKSegmentInstance>& segment) { m_CurrentParent = segment; }

    // The poly counts by kind, in the order first seen ("Scenery" first, then "Coins", each
    // obstacle type's name and "Powerups").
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
    void _DrawExpandedGUI(eng::gui::Gui& gui, int level) override;
    void _OnPostRender() override;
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
    void RemoveChildrenFromScene();
    eng::Ref<eng::GameObject> m_TileMesh;
    eng::Transform* m_Parent = nullptr;
    std::weak_ptr<TKSegmentInstance> m_CurrentParent;
    std::vector<std::pair<std::string, int>> m_PolyCounts;
    GUIPopup m_TypePopup;
};
