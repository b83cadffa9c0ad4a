#include "editor/TKTileInstance.h"

#include <algorithm>

#include "editor/TKEditorUtility.h"
#include "editor/TKMain.h"
#include "editor/TKSegmentInstance.h"
#include "editor/TKSelectableObject.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/gui/gui.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/model_catalogue.h"

namespace GE = Vantrel::GameEngine;
using eng::gui::Effect;
using eng::gui::Style;

namespace {

const std::vector<std::string>& CellTypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& [v, name] : GE::kCellTypeNames.entries) n.emplace_back(name);
        return n;
    }();
    return names;
}

}  // namespace

TKTileInstance::TKTileInstance(std::shared_ptr<TKTileData> record) : data(std::move(record)) {
    if (data) data->SubscribedTiles.Add(this);
    UpdatePolyCounts();
}

TKTileInstance::~TKTileInstance() {
    if (auto* mesh = m_TileMesh.Get()) eng::Destroy(mesh);
}

// ------------------------------------------------------------------ model

std::string_view TKTileInstance::GetResourcePathFromType(GE::CellType type, const TKSegmentInstance* parent) {
    auto loc = parent ? parent->SegmentLocation() : GE::SegmentSpawnLoc::Anywhere;
    switch (type) {
        case GE::CellType::Run:
            if (loc == GE::SegmentSpawnLoc::City2) return "Env/FenCity2/Fen_City_Var2_Tile_Straight";
            if (loc == GE::SegmentSpawnLoc::Park) return "Env/FenPark1/Fen_Park_Var1_Tile_Straight";
            if (loc == GE::SegmentSpawnLoc::Park2) return "Env/FenPark2/Fen_Park_Var2_Tile_Straight";
            return "Env/FenCity1/Fen_City_Var1_Tile_Straight";
        case GE::CellType::CrossRoad:
            if (loc == GE::SegmentSpawnLoc::City2) return "Env/FenCity2/Fen_City_Var2_Tile_Crossroad";
            if (loc == GE::SegmentSpawnLoc::Park) return "Env/FenPark1/Fen_Park_Var1_Tile_Crossroad";
            if (loc == GE::SegmentSpawnLoc::Park2) return "Env/FenPark2/Fen_Park_Var2_Tile_Crossroad";
            return "Env/FenCity1/Fen_City_Var1_Tile_Crossroad";
        default:
            return "Env/FenPark1/Fen_Park_Var1_Tile_to_City1";
    }
}

void TKTileInstance::SetMeshFromType(eng::Transform* parent) {
    if (auto* old = m_TileMesh.Get()) eng::Destroy(old);
    m_TileMesh = nullptr;
    if (!data) return;
    auto parentSegment = CurrentParent();
    std::string_view path = GetResourcePathFromType(data->Type(), parentSegment.get());
    auto model = eng::ModelCatalogue::Find(path);
    if (!model) {
        eng::Log::Error("TKTileInstance: no model at " + std::string(path));
        return;
    }
    eng::GameObject* go = eng::Instantiate(model, parent);
    go->transform().SetLocalPosition(m_Position);
    // every collider of the model picks this view
    TKUtility::ApplyMeshCollidersToGameObject(go);
    for (auto* collider : go->GetComponentsInChildren<eng::BoxCollider>(true))
        collider->gameObject()->AddComponent<TKSelectableObject>()->TKObject =
            std::static_pointer_cast<TKBaseInstance>(shared_from_this());
    m_TileMesh = go;
    UpdatePolyCounts();
}

void TKTileInstance::OnTileTypeChanged(GE::CellType) {
    // only views that are in the scene get a new model: a view that only sits in a master
    // segment has none and must not sprout one at the top of the scene
    if (m_TileMesh.Get()) SetMeshFromType(m_Parent);
    UpdatePolyCounts();
}

void TKTileInstance::UpdatePolyCounts() {
    m_PolyCounts.clear();
    m_PolyCounts.emplace_back("Scenery", TKUtility::CalculateObjectTriangleCount(m_TileMesh.Get()));
    _PolyCount = 0;
    for (auto& [kind, n] : m_PolyCounts) _PolyCount += n;
}

int TKTileInstance::_GetPolyCountIncludingChildren() const { return _PolyCount; }

std::vector<std::pair<eng::Vector3, eng::Vector3>> TKTileInstance::GridLines(eng::Vector3 origin, float step) {
    std::vector<std::pair<eng::Vector3, eng::Vector3>> lines;
    if (!(step > 0)) return lines;
    const float half = kTileLength / 2;
    const float y = origin.y + 0.01f;
    for (float s = 0; s <= kTileLength; s += step) {
        lines.push_back({{origin.x - half + s, y, origin.z - half}, {origin.x - half + s, y, origin.z + half}});
        lines.push_back({{origin.x - half, y, origin.z - half + s}, {origin.x + half, y, origin.z - half + s}});
    }
    return lines;
}

// ------------------------------------------------------------------ scene

void TKTileInstance::_AddToScene(eng::Transform* parent) {
    m_Parent = parent;
    SetMeshFromType(parent);
}

void TKTileInstance::_SetPosition(eng::Vector3 position) {
    m_Position = position;
    if (auto* mesh = m_TileMesh.Get()) mesh->transform().SetLocalPosition(position);
}

void TKTileInstance::_RemoveFromScene() {
    if (auto* mesh = m_TileMesh.Get()) eng::Destroy(mesh);
    m_TileMesh = nullptr;
    m_Parent = nullptr;
    UpdatePolyCounts();
}

eng::Vector3 TKTileInstance::_GetWorldPosition() const {
    if (auto* mesh = m_TileMesh.Get()) return mesh->transform().Position();
    return m_Position;
}

eng::Transform* TKTileInstance::GetCurrentTransform() {
    if (auto* mesh = m_TileMesh.Get()) return &mesh->transform();
    eng::Log::Info("Bad Transform for TKTileInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "]");
    return nullptr;
}

void TKTileInstance::_SetDirty() {
    if (data) data->SetIsDirty(true);
}

void TKTileInstance::_Update(float) {}

std::string TKTileInstance::_GetHeirarchyName() const { return data ? data->Name : std::string("Tile"); }

// ------------------------------------------------------------------ list operations

void TKTileInstance::MoveUpParentSegmentList() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    TKMain::Queue([self] {
        if (auto segment = self->CurrentParent()) segment->MoveTileUpList(self);
    });
}

void TKTileInstance::MoveDownParentSegmentList() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    TKMain::Queue([self] {
        if (auto segment = self->CurrentParent()) segment->MoveTileDownList(self);
    });
}

void TKTileInstance::RemoveFromParentSegment() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    TKMain::Queue([self] {
        if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(self);
        if (auto segment = self->CurrentParent()) segment->RemoveTileFromList(self);
        if (self->data) self->data->SubscribedTiles.Remove(self.get());
    });
}

void TKTileInstance::RemoveFromWorkspace() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    TKMain::Queue([self] {
        if (auto* main = TKMain::Instance.Get()) main->RemoveFromWorkspace(self);
        if (self->data) self->data->SubscribedTiles.Remove(self.get());
    });
}

// ------------------------------------------------------------------ inspector

bool TKTileInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    if (!data) return false;
    _DrawInspectorHeader(gui, "Tile Inspector");
    gui.BeginArea("Tile Inspector", InspectorRect(gui.ScreenSize()), Style::Box);
    _InspectorScrollVector = gui.BeginScroll("TileScroll", _InspectorScrollVector);
    gui.Label(data->Name, Style::LabelBold);
    gui.BeginRow();
    gui.Label("Polys: " + std::to_string(_GetPolyCountIncludingChildren()));
    if (gui.Button("Rename")) {
        std::string name = data->Name;
        TKMain::Queue([name] {
            if (auto* main = TKMain::Instance.Get()) main->OpenRenameDialog(name, true);
        });
    }
    gui.EndRow();
    for (auto& [kind, n] : m_PolyCounts) gui.Label(kind + ": " + std::to_string(n));
    gui.BeginRow();
    gui.Label("Type:");
    int type = static_cast<int>(data->Type());
    int picked = m_TypePopup.List(gui, "TileType", CellTypeNames(), type);
    gui.EndRow();
    if (picked != type) {
        auto record = data;
        auto newType = static_cast<GE::CellType>(picked);
        TKMain::Queue([record, newType] { record->SetType(newType); });
    }
    auto record = data;
    gui.BeginRow();
    if (gui.Button("+ Powerup")) TKMain::Queue([record] { record->CreateNewPowerup(); });
    if (gui.Button("+ Obstacle")) TKMain::Queue([record] { record->CreateNewObstacle(); });
    gui.EndRow();
    gui.BeginRow();
    if (gui.Button("+ Coin Set")) TKMain::Queue([record] { record->CreateNewCoinSet(); });
    if (gui.Button("+ Coin Curve")) TKMain::Queue([record] { record->CreateNewCoinCurve(); });
    gui.EndRow();
    if (CurrentParent()) {
        gui.BeginRow();
        if (gui.Button("Move Up List")) MoveUpParentSegmentList();
        if (gui.Button("Move Down List")) MoveDownParentSegmentList();
        gui.EndRow();
        if (gui.Button("Remove Tile From Segment", Style::ButtonRed)) RemoveFromParentSegment();
    } else {
        if (gui.Button("Remove Tile From Workspace", Style::ButtonRed)) RemoveFromWorkspace();
    }
    gui.EndScroll();
    gui.EndArea();
    return true;
}
