#pragma once
// The editor's view of one coin run (TKCoinSetData), on a tile or on an obstacle: one coin
// model per coin position, a hierarchy row and an inspector. A change that can alter the number
// of coins makes the record rebuild the view's coin models (_RemoveFromScene, then _AddToScene)
// before it notifies; every change marks the owner's record dirty.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

class TKCoinSetData;

class TKCoinSetInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinSetInstance";
    static constexpr std::string_view kModel = "Powerups/Fendrow/Coin";

    // The parent is the tile or obstacle view that owns this view (it clears the link when it goes).
    TKCoinSetInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinSetData> record);
    explicit TKCoinSetInstance(std::shared_ptr<TKCoinSetData> record) : TKCoinSetInstance(nullptr, std::move(record)) {}
    ~TKCoinSetInstance() override;

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start);
    virtual void OnCoinSetDataCurveChanged(bool curved);
    virtual void OnCoinSetDataLaneOffsetChanged(float value);
    virtual void OnCoinSetDataYOffsetChanged(float value);
    virtual void OnCoinSetDataZOffsetChanged(float value);
    void OnGUIPositionModified(eng::Vector3 position);

    // Makes the coin models at the record's positions under the owner's transform; neither
    // argument is used.
    virtual void _AddToScene(eng::GameObject* parent, eng::Vector3 position);
    void _AddToScene(eng::Transform* parent) override { _AddToScene(nullptr, eng::Vector3{}); }
    void _RemoveFromScene() override;
    void _SetPosition(eng::Vector3 position) override;
    eng::Vector3 _GetWorldPosition() const override;
    void _DrawGUIInHierarchy(eng::gui::Gui& gui, int level) override;
    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _OnPostRender() override;
    void _Update(float dt) override;

    // The coin models; none until the view is in the scene.
    std::optional<std::vector<eng::Ref<eng::GameObject>>> CoinMeshes;
    std::shared_ptr<TKCoinSetData> data;
    TKBaseInstance* Parent = nullptr;
    TKGUIVector3Widget m_PositionWidget{"CoinSetPosition"};
    TKGUIFloatWidget m_XOffsetArea{"X Offset:", 0}, m_YOffsetArea{"Y Offset:", 0}, m_ZOffsetArea{"Z Offset:", 0},
        m_CoinNumOffset{"Coin Num Offset:", 0};
    static inline eng::Rect m_InspectorWindowRect;

private:
    void Changed();
};
