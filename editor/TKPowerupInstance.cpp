/*
 * Shows one power-up record of a tile in the editor, as a model in the scene, a hierarchy row and
 * an inspector. Edits from the inspector, the position widget and the keyboard are written to the
 * record, not to the model. The record's notifications then arrive in the On...Changed methods,
 * which refresh the model and the widgets and mark the tile dirty. A live PowerupMesh is the sign
 * that the view is in the scene, so without one those methods only mark the tile.
 */
#include "editor/TKPowerupInstance.h"

#include "editor/TKEditorUtility.h"
#include "editor/TKTileInstance.h"
#include "leveldata/TKPowerupData.h"
#include "leveldata/TKTileData.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"
#include "platform/log/log.h"

namespace GE = Vantrel::GameEngine;
using eng::gui::Style;

// Each name sits at the index of its enum value, so the inspector can pass a type as the popup's
// index and cast the pick back. This needs the values to run from 0 without gaps, since a value at
// or above the entry count would write past the vector.
const std::vector<std::string>& TKPowerupInstance::TypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(GE::kPowerUpTypeNames.size());
        for (auto& [v, name] : GE::kPowerUpTypeNames.entries) n[static_cast<size_t>(v)] = std::string(name);
        return n;
    }();
    return names;
}

// Kinds without a case of their own, such as 2, 6 and 8, get the gift box, so a new kind still has
// a path.
std::string_view TKPowerupInstance::GetMeshResourcePathFromType(PowerUpType type) {
    switch (static_cast<int>(type)) {
        case 0: return "Powerups/Fendrow/Invincibility";
        case 1: return "Editor/Powerups/mesh_pickup_sprint";
        case 3: return "Powerups/Fendrow/Magnet2";
        case 4: return "Powerups/Fendrow/Double Score";
        case 5: return "Powerups/Fendrow/FenTag";
        case 7: return "Editor/Powerups/mesh_pickup_slowtime";
        case 9: return "Powerups/Fendrow/Sprint";
        default: return "Powerups/Fendrow/GiftBox";
    }
}

TKPowerupInstance::TKPowerupInstance(TKTileInstance* tile, std::shared_ptr<TKPowerupData> record)
    : data(std::move(record)), TileParent(tile) {
    if (data) data->SubscribedPowerups.Add(this);
    // The rectangle is static and shared by all power-up views; a zero width means none has
    // computed it yet.
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    if (data) m_PositionWidget.SetPosition(data->Position());
    m_PositionWidget.OnPositionChanged = [this](eng::Vector3 p) { OnGUIPositionChanged(p); };
    _UpdateGUIWidgets();
}

TKPowerupInstance::~TKPowerupInstance() {
    // Views can be destroyed after the engine is gone, when Destroy must not be called.
    if (auto* mesh = PowerupMesh.Get(); mesh && eng::Engine::Exists()) eng::Destroy(mesh);
}

void TKPowerupInstance::MarkTileDirty() {
    if (TileParent && TileParent->data) TileParent->data->SetIsDirty(true);
}

// ------------------------------------------------------------------ record

void TKPowerupInstance::OnTypeChanged(PowerUpType newType) {
    if (PowerupMesh.Get()) {
        SetMeshFromType(newType);
        _UpdateGUIWidgets();
    }
    MarkTileDirty();
}

void TKPowerupInstance::OnSpawnChanceChanged(float) {
    if (PowerupMesh.Get()) _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKPowerupInstance::OnUseGlobalSpawnChanged(bool) {
    if (PowerupMesh.Get()) _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKPowerupInstance::OnPositionChanged(eng::Vector3 position) {
    if (PowerupMesh.Get()) {
        _SetPosition(position);
        _UpdateGUIWidgets();
    }
    MarkTileDirty();
}

void TKPowerupInstance::OnGUIPositionChanged(eng::Vector3 position) {
    if (data) data->SetPosition(position);
}

// ------------------------------------------------------------------ scene

void TKPowerupInstance::SetMeshFromType(PowerUpType type) {
    eng::Log::Info("SetMeshFromType [" + std::string(GE::NameOf(type)) + "]");
    // The old model goes first, even if no new one can be made; PowerupMesh is then null and the
    // triangle count 0.
    _RemoveFromScene();
    if (!TileParent || !data) return;
    eng::Log::Info("Parenting PowerupMesh to " + (TileParent->data ? TileParent->data->Name : std::string()));
    // shared_from_this needs a shared_ptr owner, so a model can't be made from the constructor.
    eng::GameObject* go = MakeModel(GetMeshResourcePathFromType(type), TileParent->GetCurrentTransform(), shared_from_this());
    if (!go) return;
    PowerupMesh = go;
    _PolyCount = TKUtility::CalculateObjectTriangleCount(go);
    _SetPosition(data->Position());
}

// The given parent is ignored: the model always hangs under TileParent's transform.
void TKPowerupInstance::_AddToScene(eng::Transform*) {
    if (data) SetMeshFromType(data->PowType());
}

void TKPowerupInstance::_SetPosition(eng::Vector3 position) {
    if (auto* mesh = PowerupMesh.Get()) mesh->transform().SetLocalPosition(position);
}

void TKPowerupInstance::_RemoveFromScene() {
    if (auto* mesh = PowerupMesh.Get()) {
        eng::Log::Info("Destroying PowerupMesh");
        eng::Destroy(mesh);
    }
    PowerupMesh = nullptr;
    _PolyCount = 0;
}

eng::Vector3 TKPowerupInstance::_GetWorldPosition() const {
    // Without a model the result is the zero vector, which is not a real position.
    if (auto* mesh = PowerupMesh.Get()) return mesh->transform().Position();
    return {};
}

void TKPowerupInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

// ------------------------------------------------------------------ GUI

std::string TKPowerupInstance::_GetHeirarchyName() const {
    return "Powerup: " + std::string(data ? GE::NameOf(data->PowType()) : std::string_view{});
}

void TKPowerupInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) { DrawLeafRow(gui, level); }

void TKPowerupInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

void TKPowerupInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_PositionWidget.SetPosition(data->Position());
    m_SpawnChanceStr = TKGUIFloatWidget::DefaultText(data->SpawnChance());
}

// Refreshing first replaces leftover text that never parsed, and catches up with changes that
// arrived while there was no model.
void TKPowerupInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    TKBaseInstance::_OnClickedInHeirarchy();
}

bool TKPowerupInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    if (!data) return false;
    // Keeps this view alive to the end of the call, whatever the edits and the remove button set
    // off.
    auto keep = shared_from_this();
    BeginInspector(gui, "Powerup Inspector", m_InspectorWindowRect);
    gui.BeginRow();
    gui.Label("Type:");
    int kind = static_cast<int>(data->PowType());
    int picked = m_TypeDropDown.List(gui, "PowerupType", TypeNames(), kind);
    gui.EndRow();
    // Written only on a real change; otherwise every drawn frame would go through the setter.
    if (picked != kind) data->SetPowType(static_cast<PowerUpType>(picked));
    gui.Space(8);
    gui.BeginRow();
    gui.Label("Spawn Chance (%):");
    // taken on every frame it reads as a number; text that does not changes nothing
    m_SpawnChanceStr = gui.TextField("SpawnChance", m_SpawnChanceStr, 46);
    gui.EndRow();
    if (auto chance = TKGUIFloatWidget::ParseDecimal(m_SpawnChanceStr); chance && *chance != data->SpawnChance()) {
        // The setter calls back into OnSpawnChanceChanged, which rewrites the field from the
        // record while a model exists, so the text is copied beforehand.
        std::string typed = m_SpawnChanceStr;
        data->SetSpawnChance(*chance);
        m_SpawnChanceStr = typed;  // keep what is being typed ("2." stays "2.")
    }
    gui.Space(8);
    bool global = gui.Toggle("UseGlobalSpawnChance", data->UseGlobalChance(), "Use Global Spawn Chance");
    if (global != data->UseGlobalChance()) data->SetUseGlobalChance(global);
    gui.Space(8);
    m_PositionWidget.OnDraw(gui);
    gui.Space(8);
    if (gui.Button("Remove Powerup from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<TKPowerupInstance>(shared_from_this()));
    return EndInspector(gui, m_InspectorWindowRect);
}

void TKPowerupInstance::_Update(float dt) {
    if (!data) return;
    auto record = data;
    // The position is read through a callback, so LaneKeys below starts from where a nudge in the
    // same frame left it.
    NudgeEachKey(dt, [&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
    if (DuplicateKeyPressed() && TileParent) TileParent->Duplicate(record);
    LaneKeys([&] { return record->Position(); }, [&](eng::Vector3 p) { record->SetPosition(p); });
}
