#pragma once
// The editor's view of one obstacle record (TKObstacleData) on a tile: the model at the start of
// its path, a ghost model at the end while selected and the ends differ, the views of its own
// coin runs, a hierarchy row, an inspector, the path and bounds drawn after the camera, and
// keyboard nudging. Every change goes through the record, whose notifications come back to
// every view of it; each marks the tile dirty, the coin runs' edits included.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "run/ObstacleType.h"

class TKObstacleData;
class TKCoinSetData;
class TKCoinSetInstance;
class TKTileInstance;

class TKObstacleInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKObstacleInstance";
    using ObstacleType = Vantrel::GameEngine::ObstacleType;

    TKObstacleInstance(TKTileInstance* tile, std::shared_ptr<TKObstacleData> record);
    explicit TKObstacleInstance(std::shared_ptr<TKObstacleData> record) : TKObstacleInstance(nullptr, std::move(record)) {}
    ~TKObstacleInstance() override;

    virtual void OnTypeChanged(ObstacleType newType);
    virtual void OnSpeedChanged(float value);
    virtual void OnRotationSpeedChanged(float value);
    virtual void OnActivationDistanceChanged(float value);
    virtual void OnRotationActivationDistanceChanged(float value);
    virtual void OnAnimationOverrideChanged(Vantrel::GameEngine::ObstacleAnimationType value);
    virtual void OnHitSoundChanged(Vantrel::GameEngine::ObstacleHitSound value);
    virtual void OnIdleSoundChanged(Vantrel::GameEngine::ObstacleIdleSound value);
    virtual void OnPositionsChanged(eng::Vector3 start, eng::Vector3 end);
    virtual void OnRotationsChanged(eng::Vector3 startRotation, eng::Vector3 endRotation);
    virtual void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record);
    virtual void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record);

    static std::string_view GetMeshResourcePathFromType(ObstacleType type);
    // Replaces the model with the type's; the obstacle's coin runs are made again on it.
    void SetMeshFromType(ObstacleType type);
    static void ParentObjectToTile(eng::GameObject* model, TKTileInstance* tile);
    // Queued: the coin run leaves the obstacle record (and the selection).
    void RemoveFromTile(const std::shared_ptr<TKCoinSetInstance>& coinSet);
    void UpdateInspectorRect() { _OnScreenSizeChanged(); }

    // The path's two ends in world space: the record's positions are the tile's local ones.
    eng::Vector3 PathPointInWorld(eng::Vector3 local) const;

    void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level) override;
    void _DrawExpandedGUI(eng::gui::Gui& gui, int level) override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnLostFocusInHeirarchy() override;
    void _AddToScene(eng::Transform* parent) override;
    void _SetPosition(eng::Vector3) override {}
    void _RemoveFromScene() override;
    eng::Vector3 _GetWorldPosition() const override;
    void _OnPostRender() override;
    eng::Transform* GetCurrentTransform() override;
    void RemoveChild(TKBaseInstance* child) override;
    void _Update(float dt) override;
    // A coin run's edit marks the tile, which is what gets saved.
    void _SetDirty() override;

    std::shared_ptr<TKObstacleData> data;
    TKTileInstance* TileParent = nullptr;  // cleared by the tile view when it goes
    TKGUIVector3Widget m_StartPositionWidget{"StartPosition"}, m_EndPositionWidget{"EndPosition"},
        m_StartRotationWidget{"StartRotation"}, m_EndRotationWidget{"EndRotation"};
    TKGUIFloatWidget m_ActivationDistanceWidget, m_RotationActivationDistanceWidget, m_SpeedWidget,
        m_RotationSpeedWidget;
    GUIPopup m_TypeDropDown, m_HitSoundDropDown, m_IdleSoundDropDown, m_AnimationOverrideDropDown;
    static const std::vector<std::string>& ObstacleTypeNames();
    static const std::vector<std::string>& HitSoundNames();
    static const std::vector<std::string>& IdleSoundNames();
    static const std::vector<std::string>& AnimationNames();
    eng::Ref<eng::GameObject> ObstacleMesh, ObstacleEndMesh;
    eng::Vector3 m_BoundsMin, m_BoundsMax;
    static inline eng::Rect m_InspectorWindowRect;
    std::vector<std::shared_ptr<TKCoinSetInstance>> EditorCoinSets;

private:
    void MarkTileDirty();
    void UpdateGhost();
};
