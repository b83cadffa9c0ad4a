#include "editor/TKCoinCurveInstance.h"

#include <algorithm>
#include <cmath>

#include "editor/TKCoinSetInstance.h"
#include "editor/TKEditorUtility.h"
#include "leveldata/TKCoinCurveData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"

namespace GE = Vantrel::GameEngine;

namespace {

int Whole(float v) { return static_cast<int>(std::trunc(std::clamp(v, -1.0e6f, 1.0e6f))); }

}  // namespace

const std::vector<std::string>& TKCoinCurveInstance::JumpTypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(GE::kCoinJumpTypeNames.size());
        for (auto& [v, name] : GE::kCoinJumpTypeNames.entries) n[static_cast<size_t>(v)] = std::string(name);
        return n;
    }();
    return names;
}

TKCoinCurveInstance::TKCoinCurveInstance(TKBaseInstance* parent, std::shared_ptr<TKCoinCurveData> record)
    : data(std::move(record)), Parent(parent) {
    if (data) data->SubscribedEditorCoinSets.Add(this);
    m_PositionWidget.OnPositionChanged = [this](eng::Vector3 p) { OnGUIPositionModified(p); };
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    _UpdateGUIWidgets();
}

TKCoinCurveInstance::~TKCoinCurveInstance() {
    if (CoinMeshes && eng::Engine::Exists())
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
}

// ------------------------------------------------------------------ record

void TKCoinCurveInstance::Changed() {
    _SetPosition({});
    _UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}

void TKCoinCurveInstance::OnCoinSetDataPositionChanged(eng::Vector3) { Changed(); }
void TKCoinCurveInstance::OnJumpTypeChanged(GE::CoinJumpType) { Changed(); }
void TKCoinCurveInstance::OnFromCenterChanged(bool) { Changed(); }

void TKCoinCurveInstance::OnGUIPositionModified(eng::Vector3 position) {
    if (data) data->SetPosition(position);
}

// ------------------------------------------------------------------ scene

void TKCoinCurveInstance::_AddToScene(eng::GameObject*, eng::Vector3) {
    if (!data || !Parent) return;
    eng::Transform* parent = Parent->GetCurrentTransform();
    CoinMeshes.emplace();
    auto self = shared_from_this();
    for (size_t i = 0; i < data->CoinPositions().size(); ++i)
        if (auto* go = MakeModel(TKCoinSetInstance::kModel, parent, self)) CoinMeshes->push_back(go);
    _PolyCount = CoinMeshes->empty() ? 0 : TKUtility::CalculateObjectTriangleCount((*CoinMeshes)[0].Get()) * 4;
    _SetPosition({});
}

void TKCoinCurveInstance::_RemoveFromScene() {
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
    CoinMeshes.reset();
    _PolyCount = 0;
}

void TKCoinCurveInstance::_SetPosition(eng::Vector3) {
    if (!CoinMeshes || !data) return;
    const auto& positions = data->CoinPositions();
    for (size_t i = 0; i < CoinMeshes->size() && i < positions.size(); ++i)
        if (auto* go = (*CoinMeshes)[i].Get()) go->transform().SetLocalPosition(positions[i]);
}

eng::Vector3 TKCoinCurveInstance::_GetWorldPosition() const {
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

std::string TKCoinCurveInstance::_GetHeirarchyName() const {
    return "Coin Curve " + PositionText(data ? data->Position() : eng::Vector3{});
}

void TKCoinCurveInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) { DrawLeafRow(gui, level); }

void TKCoinCurveInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

void TKCoinCurveInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.UpdateStrings();
    m_CurrentSpeed.SetValue(data->CurrentSpeed());
    m_MinCoin.SetValue(static_cast<float>(data->MinCoins()));
    m_MaxCoin.SetValue(static_cast<float>(data->MaxCoins()));
}

void TKCoinCurveInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    TKBaseInstance::_OnClickedInHeirarchy();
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
    data->SetCurrentSpeed(m_CurrentSpeed.OnDraw(gui));
    data->SetMinCoins(Whole(m_MinCoin.OnDraw(gui)));
    data->SetMaxCoins(Whole(m_MaxCoin.OnDraw(gui)));
    gui.Space(8);
    gui.BeginRow();
    gui.Label("Type Of Jump:");
    int kind = static_cast<int>(data->JumpType());
    int picked = m_JumpTypeDropdown.List(gui, "JumpType", JumpTypeNames(), kind);
    gui.EndRow();
    if (picked != kind) data->SetJumpType(static_cast<GE::CoinJumpType>(picked));
    gui.Space(8);
    data->SetFromCenter(gui.Toggle("FromCenter", data->FromCenter(), "From Center"));
    gui.Space(8);
    if (gui.Button("Remove Coin") && Parent) Parent->RemoveChild(this);
    return EndInspector(gui, m_InspectorWindowRect);
}

void TKCoinCurveInstance::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

void TKCoinCurveInstance::_Update(float dt) {
    if (!data) return;
    auto record = data;
    NudgeEachKey(dt, [&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
    if (DuplicateKeyPressed() && Parent) Parent->Duplicate(record);
    LaneKeys([&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
}
