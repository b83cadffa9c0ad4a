#pragma once
// The editor's view of one coin arc (TKCoinCurveData): coin models along the arc, a hierarchy
// row and an inspector. Every change of an arc can alter its number of coins, so the record
// rebuilds the view's coin models (_RemoveFromScene, then _AddToScene) before it notifies.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKBaseInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "platform/core/gameobject.h"
#include "platform/core/math.h"

class TKCoinCurveData;

class TKCoinCurveInstance : public TKBaseInstance, public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinCurveInstance";

    TKCoinCurveInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinCurveData> record);
    explicit TKCoinCurveInstance(std::shared_ptr<TKCoinCurveData> record) : TKCoinCurveInstance(nullptr, std::move(record)) {}
    ~TKCoinCurveInstance() override;

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start);
    virtual void OnJumpTypeChanged(Vantrel::GameEngine::CoinJumpType jumpType);
    virtual void OnFromCenterChanged(bool fromCenter);
    void OnGUIPositionModified(eng::Vector3 position);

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

    static const std::vector<std::string>& JumpTypeNames();

    std::optional<std::vector<eng::Ref<eng::GameObject>>> CoinMeshes;
    std::shared_ptr<TKCoinCurveData> data;
    TKBaseInstance* Parent = nullptr;
    TKGUIVector3Widget m_PositionWidget{"CoinCurvePosition"};
    TKGUIFloatWidget m_CurrentSpeed{"Current Speed:", 0}, m_MinCoin{"Min Coins:", 0}, m_MaxCoin{"Max Coins:", 0};
    GUIPopup m_JumpTypeDropdown;
    static inline eng::Rect m_InspectorWindowRect;

private:
    void Changed();
};
