#pragma once
// The editor's view of one power-up spot (TKPowerupData): the pickup's model on its tile, a
// hierarchy row and an inspector (kind, spawn chance, use-global-chance, position). All edits go
// through the record; every change it announces marks the tile dirty.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "run/PowerUpType.h"

class TKPowerupData;
class TKTileInstance;

class TKPowerupInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKPowerupInstance";
    using PowerUpType = Vantrel::GameEngine::PowerUpType;

    TKPowerupInstance(TKTileInstance* tile, std::shared_ptr<TKPowerupData> record);
    explicit TKPowerupInstance(std::shared_ptr<TKPowerupData> record) : TKPowerupInstance(nullptr, std::move(record)) {}
    ~TKPowerupInstance() override;

    virtual void OnTypeChanged(PowerUpType newType);
    virtual void OnSpawnChanceChanged(float chance);
    virtual void OnUseGlobalSpawnChanged(bool useGlobal);
    virtual void OnPositionChanged(eng::Vector3 position);
    void OnGUIPositionChanged(eng::Vector3 position);

    static std::string_view GetMeshResourcePathFromType(PowerUpType type);
    static const std::vector<std::string>& TypeNames();
    void SetMeshFromType(PowerUpType type);

    void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level) override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _AddToScene(eng::Transform* parent) override;
    void _SetPosition(eng::Vector3 position) override;
    void _RemoveFromScene() override;
    eng::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    void _Update(float dt) override;

    std::shared_ptr<TKPowerupData> data;
    TKTileInstance* TileParent = nullptr;  // cleared by the tile view when it goes
    GUIPopup m_TypeDropDown;
    TKGUIVector3Widget m_PositionWidget{"PowerupPosition"};
    std::string m_SpawnChanceStr = "0";
    eng::Ref<eng::GameObject> PowerupMesh;
    static inline eng::Rect m_InspectorWindowRect;

private:
    void MarkTileDirty();
};
