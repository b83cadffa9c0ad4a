/*
 * Manages the coin models that belong to one record, for both record types. An empty CoinMeshes
 * optional means the view is out of the scene; _AddToScene fills it, with one model per position,
 * and _RemoveFromScene empties it again. Moving goes through the record: a field edit or a key
 * calls its setter, and the view's handlers answer with Changed. Changed only moves existing
 * models, so a new number of coins needs _RemoveFromScene and then _AddToScene first.
 */
#include "editor/TKCoinRunInstance.h"

#include "editor/TKEditorUtility.h"
#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinSetData.h"
#include "platform/core/engine.h"

template <class Record>
TKCoinRunInstance<Record>::TKCoinRunInstance(TKBaseInstance* parent, std::shared_ptr<Record> record,
                                             std::string positionWidgetId)
    : data(std::move(record)), Parent(parent), m_PositionWidget(std::move(positionWidgetId)) {
    m_PositionWidget.OnPositionChanged = [this](eng::Vector3 p) { OnGUIPositionModified(p); };
}

template <class Record>
TKCoinRunInstance<Record>::~TKCoinRunInstance() {
    // the models must not outlive the view that made them
    if (CoinMeshes && eng::Engine::Exists())
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
}

// ------------------------------------------------------------------ record

template <class Record>
void TKCoinRunInstance<Record>::Changed() {
    // The argument is ignored; the positions are read from the record.
    _SetPosition({});
    _UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}

template <class Record>
void TKCoinRunInstance<Record>::OnGUIPositionModified(eng::Vector3 position) {
    if (data) data->SetPosition(position);
}

// ------------------------------------------------------------------ scene

template <class Record>
void TKCoinRunInstance<Record>::_AddToScene(eng::GameObject*, eng::Vector3) {
    if (!data || !Parent) return;
    eng::Transform* parent = Parent->GetCurrentTransform();
    // Drops references to earlier models without destroying them, so _RemoveFromScene has to come
    // first.
    CoinMeshes.emplace();
    auto self = shared_from_this();
    for (size_t i = 0; i < data->CoinPositions().size(); ++i)
        if (auto* go = MakeModel(kModel, parent, self)) CoinMeshes->push_back(go);
    // the run counts four coins' worth, whatever its number of coins
    _PolyCount = CoinMeshes->empty() ? 0 : TKUtility::CalculateObjectTriangleCount((*CoinMeshes)[0].Get()) * 4;
    _SetPosition({});
}

template <class Record>
void TKCoinRunInstance<Record>::_RemoveFromScene() {
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (auto* go = mesh.Get()) eng::Destroy(go);
    CoinMeshes.reset();
    _PolyCount = 0;
}

template <class Record>
void TKCoinRunInstance<Record>::_SetPosition(eng::Vector3) {
    if (!CoinMeshes || !data) return;
    const auto& positions = data->CoinPositions();
    // Stops at the shorter list, as the counts can differ until the models are rebuilt: with 5
    // models and 3 positions, the last 2 stay put.
    for (size_t i = 0; i < CoinMeshes->size() && i < positions.size(); ++i)
        if (auto* go = (*CoinMeshes)[i].Get()) go->transform().SetLocalPosition(positions[i]);
}

template <class Record>
eng::Vector3 TKCoinRunInstance<Record>::_GetWorldPosition() const {
    // Averages the models that still exist: world positions (0, 0, 0) and (0, 0, 4) give (0, 0,
    // 2). With none, the owner's transform stands in, then the origin.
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

template <class Record>
void TKCoinRunInstance<Record>::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    TKBaseInstance::_OnClickedInHeirarchy();
}

template <class Record>
void TKCoinRunInstance<Record>::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

template <class Record>
void TKCoinRunInstance<Record>::_Update(float dt) {
    if (!data) return;
    // Keeps the record alive through callbacks that might replace or release it in the view.
    auto record = data;
    NudgeEachKey(dt, [&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
    if (DuplicateKeyPressed() && Parent) Parent->Duplicate(record);
    LaneKeys([&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
}

// The bodies are defined only here, so a further record type needs its own line, matched by an
// extern one in the header.
template class TKCoinRunInstance<TKCoinSetData>;
template class TKCoinRunInstance<TKCoinCurveData>;
