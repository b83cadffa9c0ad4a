#pragma once
// The editor's view of one coin run (TKCoinSetData), on a tile or on an obstacle: one coin
// model per coin position, a hierarchy row and an inspector. A change that can alter the number
// of coins makes the record rebuild the view's coin models (_RemoveFromScene, then _AddToScene)
// before it notifies; every change marks the owner's record dirty.
#include <memory>
#include <string>
#include <string_view>

#include "editor/TKCoinRunInstance.h"
#include "editor/TKGUIWidgets.h"
#include "platform/core/math.h"

class TKCoinSetData;

class TKCoinSetInstance : public TKCoinRunInstance<TKCoinSetData> {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinSetInstance";

    // The parent is the tile or obstacle view that owns this view (it clears the link when it goes).
    TKCoinSetInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinSetData> record);
    explicit TKCoinSetInstance(std::shared_ptr<TKCoinSetData> record) : TKCoinSetInstance(nullptr, std::move(record)) {}

    virtual void OnCoinSetDataPositionChanged(eng::Vector3 start);
    virtual void OnCoinSetDataCurveChanged(bool curved);
    virtual void OnCoinSetDataLaneOffsetChanged(float value);
    virtual void OnCoinSetDataYOffsetChanged(float value);
    virtual void OnCoinSetDataZOffsetChanged(float value);

    bool _DrawInspectorWindow(eng::gui::Gui& gui) override;
    void _OnScreenSizeChanged() override;
    std::string _GetHeirarchyName() const override;
    void _UpdateGUIWidgets() override;

    TKGUIFloatWidget m_XOffsetArea{"X Offset:", 0}, m_YOffsetArea{"Y Offset:", 0}, m_ZOffsetArea{"Z Offset:", 0},
        m_CoinNumOffset{"Coin Num Offset:", 0};
    static inline eng::Rect m_InspectorWindowRect;
};
