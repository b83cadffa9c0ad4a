#pragma once
// The editor's view of one coin arc (TKCoinCurveData): coin models along the arc, a hierarchy
// row and an inspector. Every change of an arc can alter its number of coins, so the record
// rebuilds the view's coin models (_RemoveFromScene, then _AddToScene) before it notifies.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/GUIPopup.h"
#include "editor/TKCoinRunInstance.h"
#include "editor/TKGUIWidgets.h"
#include "leveldata/LevelEnums.h"
#include "platform/core/math.h"

class TKCoinCurveData;

class TKCoinCurveInstance : public TKCoinRunInstance<TKCoinCurveData> {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinCurveInstance";

    TKCoinCurveInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinCurveData> record);
    explicit TKCoinCurveInstance(std::shared_ptr<TKCoinCurveData> record) : TKCoinCurveInstance(nullptr, std::move(record)) {}

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start);
    virtual void OnJumpTypeChanged(Vantrel::GameEngine::CoinJumpType jumpType);
    virtual void OnFromCenterChanged(bool fromCenter);

    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;

    static const std::vector<std::string>& JumpTypeNames();

    TKGUIFloatWidget m_CurrentSpeed{"Current Speed:", 0}, m_MinCoin{"Min Coins:", 0}, m_MaxCoin{"Max Coins:", 0};
    GUIPopup m_JumpTypeDropdown;
    static inline eng::Rect m_InspectorWindowRect;
};
