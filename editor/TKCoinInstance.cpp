/*
 * Keeps one coin model and one position field in step with a coin record. Edits from the field and
 * the keys go to the record alone; the view is subscribed to it, and OnCoinDataPositionChanged
 * then moves the model and refreshes the field. The model hangs under the tile's transform, so the
 * record's position is local to the tile. Without a tile or a record nothing is put in the scene.
 */
#include "editor/TKCoinInstance.h"

#include "editor/TKEditorUtility.h"
#include "editor/TKTileInstance.h"
#include "leveldata/TKCoinData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"
#include "platform/log/log.h"

TKCoinInstance::TKCoinInstance(TKTileInstance* tile, std::shared_ptr<TKCoinData> record)
    : data(std::move(record)), TileParent(tile) {
    if (data) data->SubscribedEditorCoins.Add(this);
    // The widget is a member, so this callback goes with the view it points to.
    m_PositionWidget.OnPositionChanged = [this](eng::Vector3 p) { OnGUIPositionModified(p); };
    // set once: a single coin's inspector keeps the place it was given
    m_InspectorWindowRect = InspectorRect(BaseScreen());
}

TKCoinInstance::~TKCoinInstance() {
    // A view can be released after the engine has gone, and Destroy is then skipped.
    if (auto* mesh = CoinMesh.Get(); mesh && eng::Engine::Exists()) eng::Destroy(mesh);
}

void TKCoinInstance::OnCoinDataPositionChanged(eng::Vector3 position) {
    if (auto* mesh = CoinMesh.Get()) mesh->transform().SetLocalPosition(position);
    _UpdateGUIWidgets();
}

void TKCoinInstance::OnGUIPositionModified(eng::Vector3 position) {
    if (data) data->SetPosition(position);
}

std::string TKCoinInstance::_GetHeirarchyName() const {
    return "Coin " + PositionText(data ? data->Position() : eng::Vector3{});
}

void TKCoinInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) { DrawLeafRow(gui, level); }

void TKCoinInstance::_UpdateGUIWidgets() {
    if (data) m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.UpdateStrings();
}

void TKCoinInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    TKBaseInstance::_OnClickedInHeirarchy();
}

bool TKCoinInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    BeginInspector(gui, "Coin Inspector", m_InspectorWindowRect);
    gui.Label("Position:");
    m_PositionWidget.OnDraw(gui);
    gui.Space(8);
    if (gui.Button("Remove Coin from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<TKCoinInstance>(shared_from_this()));
    return EndInspector(gui, m_InspectorWindowRect);
}

void TKCoinInstance::_AddToScene(eng::Transform*) {
    eng::Log::Info("TKCoinInstance._AddToScene");
    // Drops an earlier model first, so adding twice still leaves one coin.
    _RemoveFromScene();
    if (!TileParent || !data) return;
    eng::GameObject* go = MakeModel(kModel, TileParent->GetCurrentTransform(), shared_from_this());
    if (!go) return;
    CoinMesh = go;
    _PolyCount = TKUtility::CalculateObjectTriangleCount(go);
    _SetPosition(data->Position());
}

void TKCoinInstance::_SetPosition(eng::Vector3 position) {
    if (auto* mesh = CoinMesh.Get()) mesh->transform().SetLocalPosition(position);
}

void TKCoinInstance::_RemoveFromScene() {
    if (auto* mesh = CoinMesh.Get()) eng::Destroy(mesh);
    CoinMesh = nullptr;
    _PolyCount = 0;
}

eng::Vector3 TKCoinInstance::_GetWorldPosition() const {
    // Falls back from the coin's model to the tile's model, then to the origin.
    if (auto* mesh = CoinMesh.Get()) return mesh->transform().Position();
    if (TileParent)
        if (auto* mesh = TileParent->TileMesh()) return mesh->transform().Position();
    return {};
}

void TKCoinInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

void TKCoinInstance::_Update(float dt) {
    if (!data) return;
    // A local reference keeps the record alive while its setters and Duplicate call out to other
    // code.
    auto record = data;
    NudgeEachKey(dt, [&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
    // Copies the record after the nudges of this frame but before the lane keys.
    if (DuplicateKeyPressed() && TileParent) TileParent->Duplicate(record);
    LaneKeys([&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
}
