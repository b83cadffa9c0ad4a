#include "editor/TKCoinSetInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/TKEditorUtility.h"
#include "leveldata/TKCoinSetData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"

using eng::gui::Style;

TKCoinSetInstance::TKCoinSetInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinSetData> record)
    : data(std::move(record)), Parent(parent) {
    if (data) data->SubscribedEditorCoinSets.Add(this);
    if (data) {
        m_XOffsetArea.SetValue(data->XOffset());
        m_YOffsetArea.SetValue(data->YOffset());
        m_ZOffsetArea.SetValue(data->ZOffset());
        m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
    }
    m_PositionWidget.OnPositionChanged = [this](eng::Vector3 p) { OnGUIPositionModified(p); };
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    _UpdateGUIWidgets();
}

TKCoinSetInstance::~TKCoinSetInstance() {
    // the models must not outlive the view that made them
    if (CoinMeshes && eng::Engine::Exists())
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
}

// ------------------------------------------------------------------ record

void TKCoinSetInstance::Changed() {
    _SetPosition({});
    _UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}

void TKCoinSetInstance::OnCoinSetDataPositionChanged(eng::Vector3) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataCurveChanged(bool) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataLaneOffsetChanged(float) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataYOffsetChanged(float) { Changed(); }
void TKCoinSetInstance::OnCoinSetDataZOffsetChanged(float) { Changed(); }

void TKCoinSetInstance::OnGUIPositionModified(eng::Vector3 position) {
    if (data) data->SetPosition(position);
}

// ------------------------------------------------------------------ scene

void TKCoinSetInstance::_AddToScene(eng::GameObject*, eng::Vector3) {
    if (!data || !Parent) return;
    eng::Transform* parent = Parent->GetCurrentTransform();
    CoinMeshes.emplace();
    auto self = shared_from_this();
    for (size_t i = 0; i < data->CoinPositions().size(); ++i)
        if (auto* go = MakeModel(kModel, parent, self)) CoinMeshes->push_back(go);
    // the run counts four coins' worth, whatever its number of coins
    _PolyCount = CoinMeshes->empty() ? 0 : TKUtility::CalculateObjectTriangleCount((*CoinMeshes)[0].Get()) * 4;
    _SetPosition({});
}

void TKCoinSetInstance::_RemoveFromScene() {
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
    CoinMeshes.reset();
    _PolyCount = 0;
}

void TKCoinSetInstance::_SetPosition(eng::Vector3) {
    if (!CoinMeshes || !data) return;
    const auto& positions = data->CoinPositions();
    for (size_t i = 0; i < CoinMeshes->size() && i < positions.size(); ++i)
        if (auto* go = (*CoinMeshes)[i].Get()) go->transform().SetLocalPosition(positions[i]);
}

eng::Vector3 TKCoinSetInstance::_GetWorldPosition() const {
    eng::Vector3 sum;
    int n = 0;
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) {
                sum = sum + go->transform().Position();
                ++n;
            }
    if (n > 0) return sum * (1.0f / static_cast<float>(n));
    if (Parent)
        if (auto* t = const_cast<TKBaseInstance*>(Parent)->GetCurrentTransform()) return t->Position();
    return {};
}

// ------------------------------------------------------------------ GUI

std::string TKCoinSetInstance::_GetHeirarchyName() const {
    return "Coin Set " + PositionText(data ? data->Position() : eng::Vector3{});
}

void TKCoinSetInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) { DrawLeafRow(gui, level); }

void TKCoinSetInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

void TKCoinSetInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.UpdateStrings();
    m_XOffsetArea.SetValue(data->XOffset());
    m_YOffsetArea.SetValue(data->YOffset());
    m_ZOffsetArea.SetValue(data->ZOffset());
    m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
}

void TKCoinSetInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    TKBaseInstance::_OnClickedInHeirarchy();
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
    data->SetXOffset(m_XOffsetArea.OnDraw(gui));
    data->SetYOffset(m_YOffsetArea.OnDraw(gui));
    data->SetZOffset(m_ZOffsetArea.OnDraw(gui));
    float num = m_CoinNumOffset.OnDraw(gui);
    data->SetCoinNumOffset(static_cast<int>(std::trunc(std::clamp(num, -1.0e6f, 1.0e6f))));
    // an offset the record replaced (one that would leave no coin) shows what was stored
    if (static_cast<int>(std::trunc(m_CoinNumOffset.m_Value)) != data->CoinNumOffset() && gui.FocusedControl() != m_CoinNumOffset.m_UniqueName) {
        m_CoinNumOffset.SetValue(static_cast<float>(data->CoinNumOffset()));
        m_CoinNumOffset.m_PreviousTextString = m_CoinNumOffset.m_TextString;
    }
    gui.Space(8);
    if (gui.Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return EndInspector(gui, m_InspectorWindowRect);
}

void TKCoinSetInstance::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

void TKCoinSetInstance::_Update(float dt) {
    if (!data) return;
    auto record = data;
    NudgeEachKey(dt, [&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
    if (DuplicateKeyPressed() && Parent) Parent->Duplicate(record);
    LaneKeys([&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
}
