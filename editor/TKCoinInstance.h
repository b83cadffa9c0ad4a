#pragma once
// The editor's view of one single coin (TKCoinData): one coin model on its tile, a hierarchy
// row and an inspector. Single coins live only while the editor runs (they are never written to
// a level file), so their changes leave the tile's dirty flag alone.
#include <memory>
#include <string_view>

#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class TKCoinData;
class TKTileInstance;

class TKCoinInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinInstance";
    static constexpr std::string_view kModel = "Editor/mesh_pickup_coin";

    TKCoinInstance(TKTileInstance* tile, std::shared_ptr<TKCoinData> record);
    explicit TKCoinInstance(std::shared_ptr<TKCoinData> record) : TKCoinInstance(nullptr, std::move(record)) {}
    ~TKCoinInstance() override;

    virtual void OnCoinDataPositionChanged(eng::Vector3 position);
    void OnGUIPositionModified(eng::Vector3 position);

    void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level) override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _AddToScene(eng::Transform* parent) override;
    void _SetPosition(eng::Vector3 position) override;
    void _RemoveFromScene() override;
    eng::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    void _Update(float dt) override;

    std::shared_ptr<TKCoinData> data;
    TKTileInstance* TileParent = nullptr;  // cleared by the tile view when it goes
    eng::Ref<eng::GameObject> CoinMesh;
    TKGUIVector3Widget m_PositionWidget{"CoinPosition"};
    eng::Rect m_InspectorWindowRect;
};
