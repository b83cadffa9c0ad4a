/*
 * Shows and edits one coin arc. The number fields in the inspector are copies of the record's
 * values: drawing hands them back to the record, and the record's change handlers run Changed,
 * which places the models and refreshes the fields. The first view built also sets the inspector
 * rectangle, which all arc views share. Models, keys and removal from the scene come from
 * TKCoinRunInstance.
 */
#include "editor/TKCoinCurveInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/TKEditorUtility.h"
#include "leveldata/TKCoinCurveData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"

namespace GE = Vantrel::GameEngine;

namespace {

// Clamps before the cast, as converting a float outside int's range is undefined. 2.9 gives 2,
// -2.9 gives -2 and 5e9 gives 1000000.
int Whole(float v) { return static_cast<int>(std::trunc(std::clamp(v, -1.0e6f, 1.0e6f))); }

}  // namespace

// Places each name at its enum value, so a list index and a CoinJumpType convert by a plain cast;
// this needs values running from 0 without gaps.
const std::vector<std::string>& TKCoinCurveInstance::JumpTypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(GE::kCoinJumpTypeNames.size());
        for (auto& [v, name] : GE::kCoinJumpTypeNames.entries) n[static_cast<size_t>(v)] = std::string(name);
        return n;
    }();
    return names;
}

TKCoinCurveInstance::TKCoinCurveInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinCurveData> record)
    : TKCoinRunInstance(parent, std::move(record), "CoinCurvePosition") {
    if (data) data->SubscribedEditorCoinSets.Add(this);
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    _UpdateGUIWidgets();
}

// ------------------------------------------------------------------ record

void TKCoinCurveInstance::OnCoinSetDataPositionChanged(eng::Vector3) { Changed(); }
void TKCoinCurveInstance::OnJumpTypeChanged(GE::CoinJumpType) { Changed(); }
void TKCoinCurveInstance::OnFromCenterChanged(bool) { Changed(); }

// ------------------------------------------------------------------ GUI

std::string TKCoinCurveInstance::_GetHeirarchyName() const {
    return "Coin Curve " + PositionText(data ? data->Position() : eng::Vector3{});
}

void TKCoinCurveInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

void TKCoinCurveInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.UpdateStrings();
    m_CurrentSpeed.SetValue(data->CurrentSpeed());
    m_MinCoin.SetValue(static_cast<float>(data->MinCoins()));
    m_MaxCoin.SetValue(static_cast<float>(data->MaxCoins()));
}

bool TKCoinCurveInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    if (!data) return false;
    auto keep = shared_from_this();
    // the arc shares the coin run's title
    BeginInspector(gui, "Coin Set Inspector", m_InspectorWindowRect);
    gui.Label("Position:");
    m_PositionWidget.OnDraw(gui);
    gui.Space(8);
    gui.BeginRow();
    gui.EndRow();
    gui.Space(8);
    // Written on every draw, edited or not, so the fields must already hold the record's values; a
    // stale field would overwrite them.
    data->SetCurrentSpeed(m_CurrentSpeed.OnDraw(gui));
    data->SetMinCoins(Whole(m_MinCoin.OnDraw(gui)));
    data->SetMaxCoins(Whole(m_MaxCoin.OnDraw(gui)));
    gui.Space(8);
    gui.BeginRow();
    gui.Label("Type Of Jump:");
    int kind = static_cast<int>(data->JumpType());
    int picked = m_JumpTypeDropdown.List(gui, "JumpType", JumpTypeNames(), kind);
    gui.EndRow();
    // List returns kind itself when nothing new was picked, even a kind outside the names, so it
    // is not cast back and stored.
    if (picked != kind) data->SetJumpType(static_cast<GE::CoinJumpType>(picked));
    gui.Space(8);
    data->SetFromCenter(gui.Toggle("FromCenter", data->FromCenter(), "From Center"));
    gui.Space(8);
    if (gui.Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return EndInspector(gui, m_InspectorWindowRect);
}
