/*
 * Shows and edits one run of coins. The constructor subscribes to the record and loads the fields
 * from it; from then on the handlers for the record's changes all run Changed, which places the
 * models, refreshes the fields and marks the owner dirty. Drawing the inspector writes the fields
 * back to the record. Models, keys and scene removal come from TKCoinRunInstance.
 */
#include "editor/TKCoinSetInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/TKEditorUtility.h"
#include "leveldata/TKCoinSetData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"

using eng::gui::Style;

TKCoinSetInstance::TKCoinSetInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinSetData> record)
    : TKCoinRunInstance(parent, std::move(record), "CoinSetPosition") {
    if (data) data->SubscribedEditorCoinSets.Add(this);
    if (data) {
        m_XOffsetArea.SetValue(data->XOffset());
        m_YOffsetArea.SetValue(data->YOffset());
        m_ZOffsetArea.SetValue(data->ZOffset());
        m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
    }
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    _UpdateGUIWidgets();
}

// ------------------------------------------------------------------ record

void TKCoinSetInstance::OnCoinSetDataPositionChanged(eng::Vector3) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataCurveChanged(bool) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataLaneOffsetChanged(float) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataYOffsetChanged(float) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataZOffsetChanged(float) { Changed(); }

// ------------------------------------------------------------------ GUI

std::string TKCoinSetInstance::_GetHeirarchyName() const {
    return "Coin Set " + PositionText(data ? data->Position() : eng::Vector3{});
}

void TKCoinSetInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

// Has to cover every field the inspector writes back: one left out would put its old value over a
// change made by keys or another view.
void TKCoinSetInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.UpdateStrings();
    m_XOffsetArea.SetValue(data->XOffset());
    m_YOffsetArea.SetValue(data->YOffset());
    m_ZOffsetArea.SetValue(data->ZOffset());
    m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
}

bool TKCoinSetInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    if (!data) return false;
    auto keep = shared_from_this();  // a setter may take this view out of its owner's list
    BeginInspector(gui, "Coin Set Inspector", m_InspectorWindowRect);
    gui.Label("Position:");
    m_PositionWidget.OnDraw(gui);
    gui.Space(8);
    gui.BeginRow();
    bool curved = gui.Toggle("Curved", data->Curved(), "Curved");
    gui.EndRow();
    data->SetCurved(curved);
    gui.Space(8);
    // A setter that notifies runs Changed at once, so the fields still to be drawn are reloaded
    // from the record midway.
    data->SetXOffset(m_XOffsetArea.OnDraw(gui));
    data->SetYOffset(m_YOffsetArea.OnDraw(gui));
    data->SetZOffset(m_ZOffsetArea.OnDraw(gui));
    float num = m_CoinNumOffset.OnDraw(gui);
    // Clamped first, since casting a float beyond int's range is undefined; the fraction is cut,
    // so 3.7 gives 3 and -3.7 gives -3.
    data->SetCoinNumOffset(static_cast<int>(std::trunc(std::clamp(num, -1.0e6f, 1.0e6f))));
    // an offset the record replaced (one that would leave no coin) shows what was stored
    if (static_cast<int>(std::trunc(m_CoinNumOffset.m_Value)) != data->CoinNumOffset() && gui.FocusedControl() != m_CoinNumOffset.m_UniqueName) {
        // Waits until the field loses focus, so a number being typed is not replaced. If 9 was
        // typed and the record kept 4, the field turns to 4.
        m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
        m_CoinNumOffset.m_PreviousTextString = m_CoinNumOffset.m_TextString;
    }
    gui.Space(8);
    if (gui.Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return EndInspector(gui, m_InspectorWindowRect);
}
