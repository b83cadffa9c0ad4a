/*
 * Shows one tile record as a view with a model, child views for the record's contents, and an
 * inspector. Edits run in a circle: a button queues an operation, the operation changes the
 * record, and the record's subscribed views add or drop child views through the Created and
 * Removed handlers. The child models hang under the tile's model, so a new tile model means taking
 * the children out and adding them again. Poly counts are cached and must be refreshed by
 * UpdatePolyCounts after the model or the list of children changes.
 */
#include "editor/TKTileInstance.h"

#include <algorithm>

#include "editor/TKCoinCurveInstance.h"
#include "editor/TKCoinInstance.h"
#include "editor/TKCoinSetInstance.h"
#include "editor/TKEditorUtility.h"
#include "editor/TKObstacleInstance.h"
#include "editor/TKPowerupInstance.h"
#include "editor/TKMain.h"
#include "editor/TKSegmentInstance.h"
#include "editor/TKSelectableObject.h"
#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinData.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKPowerupData.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/line_drawing.h"
#include "platform/physics/box_collider.h"
#include "platform/render/model_catalogue.h"

namespace GE = Vantrel::GameEngine;
using eng::gui::Effect;
using eng::gui::Style;

namespace {

// The inspector uses the numeric value of a CellType as an index into this list and casts the
// picked index back, so the entries table has to stay in the order of the enum, starting at 0.
const std::vector<std::string>& CellTypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& [v, name] : GE::kCellTypeNames.entries) n.emplace_back(name);
        return n;
    }();
    return names;
}

}  // namespace

// Subscribes to the record and makes a view for each child it already holds. Nothing enters the
// scene yet: models come with _AddToScene. The children get a raw pointer to this tile, since
// shared_from_this cannot be used inside a constructor; the destructor clears those pointers. A
// null record gives a tile without children.
TKTileInstance::TKTileInstance(std::shared_ptr<TKTileData> record) : data(std::move(record)) {
    if (data) {
        data->SubscribedTiles.Add(this);
        for (auto& r : data->Powerups) m_Powerups.push_back(std::make_shared<TKPowerupInstance>(this, r));
        for (auto& r : data->Obstacles) m_Obstacles.push_back(std::make_shared<TKObstacleInstance>(this, r));
        for (auto& r : data->CoinData) m_Coins.push_back(std::make_shared<TKCoinInstance>(this, r));
        for (auto& r : data->CoinSetData) m_CoinSets.push_back(std::make_shared<TKCoinSetInstance>(this, r));
        for (auto& r : data->CoinCurveData) m_CoinCurves.push_back(std::make_shared<TKCoinCurveInstance>(this, r));
    }
    UpdatePolyCounts();
}

TKTileInstance::~TKTileInstance() {
    // a child view held elsewhere (a queued operation, the selection) must not reach back
    for (auto& v : m_Powerups) v->TileParent = nullptr;
    for (auto& v : m_Obstacles) v->TileParent = nullptr;
    for (auto& v : m_Coins) v->TileParent = nullptr;
    for (auto& v : m_CoinSets) v->Parent = nullptr;
    for (auto& v : m_CoinCurves) v->Parent = nullptr;
    // A view may be destroyed after the engine has gone, and then there is nothing left to destroy
    // the mesh with.
    if (auto* mesh = m_TileMesh.Get(); mesh && eng::Engine::Exists()) eng::Destroy(mesh);
}

// ------------------------------------------------------------------ children

namespace {

// Takes out the view of one record, if there is one. It serves the five Removed handlers, which
// refresh the poly counts afterwards.
template <class View, class Record>
void DropView(std::vector<std::shared_ptr<View>>& views, const std::shared_ptr<Record>& record) {
    // Compares the record pointers, not their contents, so a duplicate with equal values is not
    // taken for the original.
    auto it = std::find_if(views.begin(), views.end(), [&](auto& v) { return v->data == record; });
    if (it == views.end()) return;
    // This copy keeps the view alive after the erase, for the steps that still need it.
    auto view = *it;
    view->_RemoveFromScene();
    views.erase(it);
    view->data = nullptr;  // leaves the record's subscribers as the view goes
    if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(view);
}

}  // namespace

// The common last part of the Created handlers. The view must already be in its list, because the
// recount at the end walks the lists. A tile outside the scene has no mesh to hang the child on;
// the child then gets its model when the tile is added.
template <class View>
void TKTileInstanceAddChild(TKTileInstance& tile, const std::shared_ptr<View>& view) {
    if (tile.TileMesh()) view->_AddToScene(&tile.TileMesh()->transform());
    if (tile.m_SelectNextCreatedObject) tile.SelectChildObject(view);
    // Reset after one child, so that a later child made without the request does not take the
    // selection.
    tile.m_SelectNextCreatedObject = false;
    // Comes after the child's model is added, so that the tile's totals are worked out with the
    // new child in place.
    tile.UpdatePolyCounts();
}

// Called when the record has gained a powerup; the other Created handlers work the same way on
// their own lists.
void TKTileInstance::OnPowerupCreated(const std::shared_ptr<TKPowerupData>& record) {
    m_Powerups.push_back(std::make_shared<TKPowerupInstance>(this, record));
    TKTileInstanceAddChild(*this, m_Powerups.back());
}
void TKTileInstance::OnObstacleCreated(const std::shared_ptr<TKObstacleData>& record) {
    m_Obstacles.push_back(std::make_shared<TKObstacleInstance>(this, record));
    TKTileInstanceAddChild(*this, m_Obstacles.back());
}
void TKTileInstance::OnCoinCreated(const std::shared_ptr<TKCoinData>& record) {
    m_Coins.push_back(std::make_shared<TKCoinInstance>(this, record));
    TKTileInstanceAddChild(*this, m_Coins.back());
}
void TKTileInstance::OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record) {
    m_CoinSets.push_back(std::make_shared<TKCoinSetInstance>(this, record));
    TKTileInstanceAddChild(*this, m_CoinSets.back());
}
void TKTileInstance::OnCoinCurveCreated(const std::shared_ptr<TKCoinCurveData>& record) {
    m_CoinCurves.push_back(std::make_shared<TKCoinCurveInstance>(this, record));
    TKTileInstanceAddChild(*this, m_CoinCurves.back());
}

// The recount follows the drop, or the inspector would go on showing the polys of the removed
// view.
void TKTileInstance::OnPowerupRemoved(const std::shared_ptr<TKPowerupData>& record) {
    DropView(m_Powerups, record);
    UpdatePolyCounts();
}
void TKTileInstance::OnObstacleRemoved(const std::shared_ptr<TKObstacleData>& record) {
    DropView(m_Obstacles, record);
    UpdatePolyCounts();
}
void TKTileInstance::OnCoinRemoved(const std::shared_ptr<TKCoinData>& record) {
    DropView(m_Coins, record);
    UpdatePolyCounts();
}
void TKTileInstance::OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record) {
    DropView(m_CoinSets, record);
    UpdatePolyCounts();
}
void TKTileInstance::OnCoinCurveRemoved(const std::shared_ptr<TKCoinCurveData>& record) {
    DropView(m_CoinCurves, record);
    UpdatePolyCounts();
}

// Opens the tile's row in any case, but selects the child only if the modifier key is down at this
// moment, which may be later than the click that asked for the child.
void TKTileInstance::SelectChildObject(const std::shared_ptr<TKBaseInstance>& child) {
    _Expanded = true;
    if (child && eng::Input::GetKey(TKSettings::CreateAndSelectModifier)) child->_OnClickedInHeirarchy();
}

void TKTileInstance::Duplicate(const std::shared_ptr<TKObstacleData>& record) {
    // Checked before the flag is set; otherwise a call that duplicates nothing would leave the
    // flag on for the next child to arrive.
    if (!data || !record) return;
    // Set before the record is changed, as the Created handler reads the flag when the new child
    // arrives.
    m_SelectNextCreatedObject = true;
    data->DuplicateObstacle(*record);
}
void TKTileInstance::Duplicate(const std::shared_ptr<TKCoinData>& record) {
    if (!data || !record) return;
    m_SelectNextCreatedObject = true;
    data->DuplicateCoin(*record);
}
void TKTileInstance::Duplicate(const std::shared_ptr<TKPowerupData>& record) {
    if (!data || !record) return;
    m_SelectNextCreatedObject = true;
    data->DuplicatePowerup(*record);
}

namespace {

// Puts off a removal until the queue runs, since it is asked for while the lists may be being
// drawn. The lambda holds shared pointers to the tile record, the view and the child's record, so
// all three live until then.
template <class View, class Remove>
void QueueRemoval(const std::shared_ptr<TKTileData>& tile, const std::shared_ptr<View>& view, Remove remove) {
    if (!tile || !view) return;
    // Taken now, because DropView clears the view's data when the record leaves the tile.
    auto record = view->data;
    TKMain::Queue([tile, view, record, remove] {
        // A view without a record has nothing to remove from the tile but is still unselected
        // below.
        if (record) ((*tile).*remove)(record);
        if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(view);
    });
}

}  // namespace

// The overloads differ only in the TKTileData method that gets queued.
void TKTileInstance::RemoveFromTile(const std::shared_ptr<TKPowerupInstance>& view) {
    QueueRemoval(data, view, &TKTileData::RemovePowerup);
}
void TKTileInstance::RemoveFromTile(const std::shared_ptr<TKObstacleInstance>& view) {
    QueueRemoval(data, view, &TKTileData::RemoveObstacle);
}
void TKTileInstance::RemoveFromTile(const std::shared_ptr<TKCoinInstance>& view) {
    QueueRemoval(data, view, &TKTileData::RemoveCoin);
}
void TKTileInstance::RemoveFromTile(const std::shared_ptr<TKCoinSetInstance>& view) {
    QueueRemoval(data, view, &TKTileData::RemoveCoinSet);
}
void TKTileInstance::RemoveFromTile(const std::shared_ptr<TKCoinCurveInstance>& view) {
    QueueRemoval(data, view, &TKTileData::RemoveCoinCurve);
}

// Finds the concrete type of a child known only by its base pointer: the list that holds the same
// address decides which RemoveFromTile overload runs. A pointer found in no list does nothing. The
// removal is queued, so the lists do not change while they are being searched.
void TKTileInstance::RemoveChild(TKBaseInstance* child) {
    for (auto& v : m_CoinSets)
        if (v.get() == child) return RemoveFromTile(v);
    for (auto& v : m_CoinCurves)
        if (v.get() == child) return RemoveFromTile(v);
    for (auto& v : m_Coins)
        if (v.get() == child) return RemoveFromTile(v);
    for (auto& v : m_Powerups)
        if (v.get() == child) return RemoveFromTile(v);
    for (auto& v : m_Obstacles)
        if (v.get() == child) return RemoveFromTile(v);
}

void TKTileInstance::_DrawExpandedGUI(eng::gui::Gui& gui, int level) {
    // copies: a row's click is queued, but a handler may still change a list while drawing
    int n = 0;
    // The counter runs on through all five lists, giving ids k0, k1, k2 and so on, so two children
    // of different kinds never share an id within the tile.
    auto row = [&](const std::shared_ptr<TKBaseInstance>& v) {
        gui.PushId("k" + std::to_string(n++));
        v->_DrawGUIInHierarchy(gui, level);
        gui.PopId();
    };
    for (auto v : m_Powerups) row(v);
    for (auto v : m_Obstacles) row(v);
    for (auto v : m_Coins) row(v);
    for (auto v : m_CoinSets) row(v);
    for (auto v : m_CoinCurves) row(v);
}

void TKTileInstance::_OnPostRender() {
    auto* mesh = m_TileMesh.Get();
    // A tile without a model has no place in the scene to draw a grid around.
    if (!mesh) return;
    eng::Vector3 w = mesh->transform().Position();
    eng::LineDrawing::Begin(TKSettings::GridColor);
    // Vertices go in pairs, one pair for each line, between Begin and End.
    for (auto& [from, to] : GridLines(w, TKSettings::Gridstep)) {
        eng::LineDrawing::Vertex(from);
        eng::LineDrawing::Vertex(to);
    }
    eng::LineDrawing::End();
}

// ------------------------------------------------------------------ model

std::string_view TKTileInstance::GetResourcePathFromType(GE::CellType type, const TKSegmentInstance* parent) {
    // A tile without a segment counts as Anywhere. Locations not tested below, Anywhere among
    // them, take the FenCity1 model for Run and CrossRoad.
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
            // The other types share one model, whatever the location.
            return "Env/FenPark1/Fen_Park_Var1_Tile_to_City1";
    }
}

// Replaces the tile's model with the one for its current type and location, and puts the children
// on it. Used both on entering the scene and on a type change. m_Position must be set beforehand,
// as the new model is placed from it.
void TKTileInstance::SetMeshFromType(eng::Transform* parent) {
    // the children's models stand on the tile's: they go with it and come back on the new one
    RemoveChildrenFromScene();
    if (auto* old = m_TileMesh.Get()) eng::Destroy(old);
    // Cleared before the exits below, so a missing record or model leaves the tile without a mesh
    // and not with a destroyed one.
    m_TileMesh = nullptr;
    if (!data) return;
    auto parentSegment = CurrentParent();
    std::string_view path = GetResourcePathFromType(data->Type(), parentSegment.get());
    auto model = eng::ModelCatalogue::Find(path);
    if (!model) {
        eng::Log::Error("TKTileInstance: no model at " + std::string(path));
        // The children stay out of the scene too, as there is no transform to hang them on.
        return;
    }
    eng::GameObject* go = eng::Instantiate(model, parent);
    go->transform().SetLocalPosition(m_Position);
    // every collider of the model picks this view
    TKUtility::ApplyMeshCollidersToGameObject(go);
    // Done before the children are added below: their models will lie under this object, and a
    // later search would also find their colliders and bind them to the tile.
    for (auto* collider : go->GetComponentsInChildren<eng::BoxCollider>(true))
        collider->gameObject()->AddComponent<TKSelectableObject>()->TKObject =
            std::static_pointer_cast<TKBaseInstance>(shared_from_this());
    m_TileMesh = go;
    eng::Transform* t = &go->transform();
    // The children go under the new model's transform, so they move along with the tile.
    for (auto& v : m_Powerups) v->_AddToScene(t);
    for (auto& v : m_Obstacles) v->_AddToScene(t);
    for (auto& v : m_Coins) v->_AddToScene(t);
    for (auto& v : m_CoinSets) v->_AddToScene(t);
    for (auto& v : m_CoinCurves) v->_AddToScene(t);
    UpdatePolyCounts();
}

void TKTileInstance::RemoveChildrenFromScene() {
    for (auto& v : m_Powerups) v->_RemoveFromScene();
    for (auto& v : m_Obstacles) v->_RemoveFromScene();
    for (auto& v : m_Coins) v->_RemoveFromScene();
    for (auto& v : m_CoinSets) v->_RemoveFromScene();
    for (auto& v : m_CoinCurves) v->_RemoveFromScene();
}

// The new type is read from the record in SetMeshFromType, so the argument is not needed.
void TKTileInstance::OnTileTypeChanged(GE::CellType) {
    // only views that are in the scene get a new model: a view that only sits in a master
    // segment has none and must not sprout one at the top of the scene
    if (m_TileMesh.Get()) SetMeshFromType(m_Parent);
    UpdatePolyCounts();
}

// Counts the tile's own model, then builds the totals by kind that the inspector lists. Without a
// mesh there is no model to count. The list is cleared first, so calling this again does not add
// the counts twice.
void TKTileInstance::UpdatePolyCounts() {
    _PolyCount = TKUtility::CalculateObjectTriangleCount(m_TileMesh.Get());
    m_PolyCounts.clear();
    auto add = [&](const std::string& kind, int n) {
        // Adds to an existing kind or appends a new one, which keeps the kinds in the order they
        // were first met, with Scenery at the top. Coin sets of 40 and 60 polys and a curve of 20
        // end up as one "Coins" entry of 120.
        for (auto& [k, count] : m_PolyCounts)
            if (k == kind) {
                count += n;
                return;
            }
        m_PolyCounts.emplace_back(kind, n);
    };
    add("Scenery", _PolyCount);
    for (auto& v : m_CoinSets) add("Coins", v->_PolyCount);
    for (auto& v : m_CoinCurves) add("Coins", v->_PolyCount);
    // Obstacles are grouped by the name of their type, so two of the same type share one line.
    for (auto& v : m_Obstacles) add(v->data ? std::string(GE::NameOf(v->data->ObsType())) : "Obstacle", v->_PolyCount);
    for (auto& v : m_Powerups) add("Powerups", v->_PolyCount);
}

int TKTileInstance::_GetPolyCountIncludingChildren() const {
    // an obstacle's own coin runs are not counted; single coins are counted with the rest
    int n = _PolyCount;
    for (auto& v : m_Powerups) n += v->_PolyCount;
    for (auto& v : m_Obstacles) n += v->_PolyCount;
    for (auto& v : m_Coins) n += v->_PolyCount;
    for (auto& v : m_CoinSets) n += v->_PolyCount;
    for (auto& v : m_CoinCurves) n += v->_PolyCount;
    return n;
}

// Gives the end points of a square grid of side kTileLength centred on origin, in world
// coordinates. Each step adds one line along z and one along x.
std::vector<std::pair<eng::Vector3, eng::Vector3>> TKTileInstance::GridLines(eng::Vector3 origin, float step) {
    std::vector<std::pair<eng::Vector3, eng::Vector3>> lines;
    // With a step of 0 or less the loop below would never end; written this way, the test also
    // turns away NaN.
    if (!(step > 0)) return lines;
    const float half = kTileLength / 2;
    // Raised a little, so the lines do not lie in the same plane as a surface at the height of the
    // origin.
    const float y = origin.y + 0.01f;
    // Both edges are included when the step divides the length evenly: a step of kTileLength / 4
    // gives 5 values of s and so 10 lines. With a step that does not fit, the last lines fall
    // short of the far edge.
    for (float s = 0; s <= kTileLength; s += step) {
        lines.push_back({{origin.x - half + s, y, origin.z - half}, {origin.x - half + s, y, origin.z + half}});
        lines.push_back({{origin.x - half, y, origin.z - half + s}, {origin.x + half, y, origin.z - half + s}});
    }
    return lines;
}

// ------------------------------------------------------------------ scene

void TKTileInstance::_AddToScene(eng::Transform* parent) {
    // Remembered so that OnTileTypeChanged can build the new model under the same parent.
    m_Parent = parent;
    SetMeshFromType(parent);
}

void TKTileInstance::_SetPosition(eng::Vector3 position) {
    // Stored even when there is no model, because SetMeshFromType places the next one from it.
    m_Position = position;
    if (auto* mesh = m_TileMesh.Get()) mesh->transform().SetLocalPosition(position);
}

void TKTileInstance::_RemoveFromScene() {
    // The children let go of their models first, while the tile's model that carries them still
    // exists.
    RemoveChildrenFromScene();
    if (auto* mesh = m_TileMesh.Get()) eng::Destroy(mesh);
    m_TileMesh = nullptr;
    m_Parent = nullptr;
    // The mesh is gone by now, so the cached counts must be worked out again.
    UpdatePolyCounts();
}

eng::Vector3 TKTileInstance::_GetWorldPosition() const {
    if (auto* mesh = m_TileMesh.Get()) return mesh->transform().Position();
    // Without a model this is the stored position, which is relative to the segment.
    return m_Position;
}

// Null while the tile has no model, so callers must check the result.
eng::Transform* TKTileInstance::GetCurrentTransform() {
    if (auto* mesh = m_TileMesh.Get()) return &mesh->transform();
    eng::Log::Info("Bad Transform for TKTileInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "]");
    return nullptr;
}

void TKTileInstance::_SetDirty() {
    // The mark goes on the record, which other views of the same tile may share, and not on the
    // segment that holds this view.
    if (data) data->SetIsDirty(true);
}

void TKTileInstance::_Update(float) {}

std::string TKTileInstance::_GetHeirarchyName() const { return data ? data->Name : std::string("Tile"); }

// ------------------------------------------------------------------ list operations

void TKTileInstance::MoveUpParentSegmentList() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    // Queued because the swap reorders the segment's list, which may be being drawn right now. The
    // parent is looked up when the operation runs, as an earlier one in the queue may have taken
    // the tile out of its segment.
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
        // The selection is dropped first, then the tile leaves its segment and the scene, and last
        // it stops listening to the record. The captured self keeps the view alive through all
        // three steps, so the raw pointer passed to Remove is still valid.
        if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(self);
        if (auto segment = self->CurrentParent()) segment->RemoveTileFromList(self);
        if (self->data) self->data->SubscribedTiles.Remove(self.get());
    });
}

void TKTileInstance::RemoveFromWorkspace() {
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    TKMain::Queue([self] {
        if (auto* main = TKMain::Instance.Get()) main->RemoveFromWorkspace(self);
        // Unsubscribed after leaving the workspace, so the record no longer tells this view about
        // new or removed children.
        if (self->data) self->data->SubscribedTiles.Remove(self.get());
    });
}

// ------------------------------------------------------------------ inspector

bool TKTileInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    // Leaves before anything is opened in the GUI, so no area or scroll is left half drawn.
    if (!data) return false;
    _DrawInspectorHeader(gui, "Tile Inspector");
    gui.BeginArea("Tile Inspector", InspectorRect(gui.ScreenSize()), Style::Box);
    _InspectorScrollVector = gui.BeginScroll("TileScroll", _InspectorScrollVector);
    gui.Label(data->Name, Style::LabelBold);
    gui.BeginRow();
    gui.Label("Polys: " + std::to_string(_GetPolyCountIncludingChildren()));
    if (gui.Button("Rename")) {
        // Copied, as the dialog opens from the queue after this pass. The true marks a tile's
        // name.
        std::string name = data->Name;
        TKMain::Queue([name] {
            if (auto* main = TKMain::Instance.Get()) main->OpenRenameDialog(name, true);
        });
    }
    gui.EndRow();
    // These lines come from the cache of UpdatePolyCounts and are not counted again in each pass.
    for (auto& [kind, n] : m_PolyCounts) gui.Label(kind + ": " + std::to_string(n));
    gui.BeginRow();
    gui.Label("Type:");
    int type = static_cast<int>(data->Type());
    int picked = m_TypePopup.List(gui, "TileType", CellTypeNames(), type);
    gui.EndRow();
    if (picked != type) {
        auto record = data;
        auto newType = static_cast<GE::CellType>(picked);
        // Queued, as a new type makes views in the scene rebuild their models. The lambda holds
        // the record itself, so the change reaches it even if this view goes first.
        TKMain::Queue([record, newType] { record->SetType(newType); });
    }
    auto record = data;
    auto self = std::static_pointer_cast<TKTileInstance>(shared_from_this());
    // with Shift held, the new child is selected as it arrives
    auto create = [&](void (TKTileData::*make)()) {
        // Read at the click, since Shift may be up again by the time the queue runs.
        bool select = TKUtility::ShiftHeld();
        TKMain::Queue([self, record, make, select] {
            if (select) self->m_SelectNextCreatedObject = true;
            ((*record).*make)();
            // Cleared here as well, in case no child arrived to use up the request.
            self->m_SelectNextCreatedObject = false;
        });
    };
    gui.BeginRow();
    if (gui.Button("+ Powerup")) create(&TKTileData::CreateNewPowerup);
    if (gui.Button("+ Obstacle")) create(&TKTileData::CreateNewObstacle);
    gui.EndRow();
    gui.BeginRow();
    if (gui.Button("+ Coin Set")) create(&TKTileData::CreateNewCoinSet);
    if (gui.Button("+ Coin Curve")) create(&TKTileData::CreateNewCoinCurve);
    gui.EndRow();
    // A tile inside a segment can be moved or taken out of it; a tile without one can only leave
    // the workspace.
    if (CurrentParent()) {
        gui.BeginRow();
        if (gui.Button("Move Up List")) MoveUpParentSegmentList();
        if (gui.Button("Move Down List")) MoveDownParentSegmentList();
        gui.EndRow();
        if (gui.Button("Remove Tile From Segment", Style::ButtonRed)) RemoveFromParentSegment();
    } else {
        if (gui.Button("Remove Tile From Workspace", Style::ButtonRed)) RemoveFromWorkspace();
    }
    return EndInspector(gui, InspectorRect(gui.ScreenSize()));
}
