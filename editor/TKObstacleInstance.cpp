/*
 * Shows one obstacle record of a tile as a model in the editor's scene, a row in the hierarchy and
 * an inspector window, and turns key presses and typed values into changes of that record. Edits
 * go one way: keys and widgets call the record's setters, and the change handlers here then move
 * or rebuild the model, refresh the widgets and mark the tile dirty. Positions and rotations are
 * kept in the tile's space, so the model and the ghost at the path's end both hang under the
 * tile's model. Coin sets have views of their own, which enter and leave the scene with the
 * obstacle's model. Removing or adding a coin set from the GUI goes through TKMain's queue.
 */
#include "editor/TKObstacleInstance.h"

#include <algorithm>

#include "editor/TKCoinSetInstance.h"
#include "editor/TKEditorUtility.h"
#include "editor/TKMain.h"
#include "editor/TKTileInstance.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/line_drawing.h"
#include "platform/render/model_catalogue.h"

namespace GE = Vantrel::GameEngine;
using eng::Input;
using eng::KeyCode;
using eng::gui::Effect;
using eng::gui::Style;

namespace {

// Puts each name at the index equal to its enum value, because the inspector casts a picked list
// index straight back to the enum. A value without an entry leaves an empty string, and a value of
// N or more is dropped.
template <class E, size_t N>
std::vector<std::string> NamesByValue(const GE::EnumNames<E, N>& table) {
    std::vector<std::string> n(N);
    for (auto& [v, name] : table.entries)
        if (static_cast<size_t>(v) < N) n[static_cast<size_t>(v)] = std::string(name);
    return n;
}

// Compares the squared distance with 1e-10, so points closer than 0.00001 count as one. A gap of
// 0.000005 squares to 2.5e-11 and is the same; a gap of 0.001 squares to 1e-6 and is not.
bool Same(eng::Vector3 a, eng::Vector3 b) {
    eng::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

// The list is built on the first call and kept for the program's life, so the returned reference
// stays valid. The three lists below work the same way.
const std::vector<std::string>& TKObstacleInstance::ObstacleTypeNames() {
    static const auto names = NamesByValue(GE::kObstacleTypeNames);
    return names;
}
const std::vector<std::string>& TKObstacleInstance::HitSoundNames() {
    static const auto names = NamesByValue(GE::kObstacleHitSoundNames);
    return names;
}
const std::vector<std::string>& TKObstacleInstance::IdleSoundNames() {
    static const auto names = NamesByValue(GE::kObstacleIdleSoundNames);
    return names;
}
const std::vector<std::string>& TKObstacleInstance::AnimationNames() {
    static const auto names = NamesByValue(GE::kObstacleAnimationTypeNames);
    return names;
}

std::string_view TKObstacleInstance::GetMeshResourcePathFromType(ObstacleType type) {
    // Indexed by the enum's value, so the order here must follow ObstacleType: a path inserted in
    // the middle shifts the model of every later type.
    static constexpr std::string_view kPaths[] = {
        "Obstacles/Fendrow/Fen_Barricade",
        "Obstacles/Fendrow/Fen_Bench",
        "Obstacles/Fendrow/Fen_FlyingBirds",
        "Obstacles/Fendrow/Fen_Hydrant",
        "Obstacles/Fendrow/Fen_Pond",
        "Obstacles/Fendrow/Fen_PostBox",
        "Obstacles/Fendrow/Fen_TeleophoneLine",
        "Obstacles/Fendrow/Fen_TrashCan",
        "Obstacles/Fendrow/Fen_Tree",
        "Obstacles/Fendrow/Fen_TreeBranch",
        "Obstacles/Fendrow/Fen_TreeBranchFlipped",
        "Obstacles/Fendrow/Fen_WoodenLog",
        "Obstacles/Fendrow/Fen_Bunting",
        "Obstacles/Fendrow/Fen_BirdNest",
        "Obstacles/Fendrow/Fen_Ramp",
        "Obstacles/Fendrow/Fen_Tunnel",
        "Obstacles/Fendrow/Fen_Hoop",
        "Obstacles/Fendrow/Fen_DuckSign",
        "Obstacles/Fendrow/Fen_Slide",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueLong",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueLongDown",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueLongPlatform",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueLongUp",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueSmall",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueSmallDown",
        "Obstacles/Fendrow/Ramps/Fen_RampBlueSmallUp",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkLong",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkLongDown",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkLongPlatform",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkLongUp",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkSmall",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkSmallDown",
        "Obstacles/Fendrow/Ramps/Fen_RampPinkSmallUp",
        "Obstacles/ObsSpeedLane",
        "Obstacles/ObsSpeedLane",  // the slow lane shows the speed lane's model
        "Obstacles/ObsJumpPad",
    };
    // The table holds 36 paths, so 0 to 35 are looked up directly, while -1 or 36 falls back to
    // index 5 instead of reading outside the array.
    int v = static_cast<int>(type);
    if (v < 0 || v >= static_cast<int>(std::size(kPaths))) return kPaths[5];  // the post box
    return kPaths[v];
}

// A null record is accepted and the number widgets then start at 0. The initialisers after the
// first read data, not record, since record has been moved from.
TKObstacleInstance::TKObstacleInstance(TKTileInstance* tile, std::shared_ptr<TKObstacleData> record)
    : data(std::move(record)),
      TileParent(tile),
      m_ActivationDistanceWidget("Activation Distance", data ? data->ActivationDistance() : 0),
      m_RotationActivationDistanceWidget("Rotation Activation Distance", data ? data->RotationActivationDistance() : 0),
      m_SpeedWidget("Speed", data ? data->Speed() : 0),
      m_RotationSpeedWidget("Rotation Speed", data ? data->RotationSpeed() : 0) {
    // The record is given a plain pointer to this view, not a share in owning it.
    if (data) data->SubscribedObstacles.Add(this);
    // The four vector widgets report edits through callbacks that write to the record only; the
    // model follows through OnPositionsChanged and OnRotationsChanged. The rotation widgets use
    // the same callback name.
    m_StartPositionWidget.OnPositionChanged = [this](eng::Vector3 v) { if (data) data->SetStartPosition(v); };
    m_EndPositionWidget.OnPositionChanged = [this](eng::Vector3 v) { if (data) data->SetEndPosition(v); };
    m_StartRotationWidget.OnPositionChanged = [this](eng::Vector3 v) { if (data) data->SetStartRotation(v); };
    m_EndRotationWidget.OnPositionChanged = [this](eng::Vector3 v) { if (data) data->SetEndRotation(v); };
    if (m_InspectorWindowRect.width == 0) _OnScreenSizeChanged();
    // Covers the coin sets the record already holds; ones made later arrive through
    // OnCoinSetCreated. Nothing enters the scene here, as there is no model yet.
    if (data)
        for (auto& coinSet : data->CoinSetData) EditorCoinSets.push_back(std::make_shared<TKCoinSetInstance>(this, coinSet));
    _UpdateGUIWidgets();
}

TKObstacleInstance::~TKObstacleInstance() {
    // Coin set views are shared, and the selection or a queued operation may still hold one after
    // this view is gone, so their plain back pointer is cleared.
    for (auto& coinSet : EditorCoinSets) coinSet->Parent = nullptr;
    // A view can be destroyed after the engine at shutdown, when there is no scene left to destroy
    // objects in.
    if (eng::Engine::Exists()) {
        if (auto* ghost = ObstacleEndMesh.Get()) eng::Destroy(ghost);
        if (auto* mesh = ObstacleMesh.Get()) eng::Destroy(mesh);
    }
}

// The tile's record is what carries the dirty flag for saving, so an obstacle edit has to be noted
// there. Without a parent or its record nothing is marked.
void TKObstacleInstance::MarkTileDirty() {
    if (TileParent && TileParent->data) TileParent->data->SetIsDirty(true);
}

void TKObstacleInstance::_SetDirty() { MarkTileDirty(); }

// ------------------------------------------------------------------ record

void TKObstacleInstance::OnTypeChanged(ObstacleType newType) {
    eng::Log::Info("TKObstacleInstance.OnTypeChanged");
    // Only a view that already has a model is rebuilt. One outside the scene picks up the new type
    // when _AddToScene reads it from the record.
    if (ObstacleMesh.Get()) SetMeshFromType(newType);
    MarkTileDirty();
}

void TKObstacleInstance::OnAnimationOverrideChanged(GE::ObstacleAnimationType) {
    eng::Log::Info("TKObstacleInstance.Onanimationchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnHitSoundChanged(GE::ObstacleHitSound) {
    eng::Log::Info("TKObstacleInstance.onhitsoundchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnIdleSoundChanged(GE::ObstacleIdleSound) {
    eng::Log::Info("TKObstacleInstance.onidlesoundchanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

// The argument is unused because _UpdateGUIWidgets reads the record again, so the record must
// already hold the new value when this runs. The other number handlers rely on the same.
void TKObstacleInstance::OnSpeedChanged(float) {
    eng::Log::Info("TKObstacleInstance.OnSpeedChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnRotationSpeedChanged(float) {
    eng::Log::Info("TKObstacleInstance.OnRotationSpeedChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnActivationDistanceChanged(float) {
    eng::Log::Info("TKObstacleInstance.OnActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnRotationActivationDistanceChanged(float) {
    eng::Log::Info("TKObstacleInstance.OnRotationActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTileDirty();
}

// Only the start has an object to move here. The ghost at the end is placed by UpdateGhost, which
// _Update calls while it runs for this view.
void TKObstacleInstance::OnPositionsChanged(eng::Vector3 start, eng::Vector3) {
    if (auto* mesh = ObstacleMesh.Get()) mesh->transform().SetLocalPosition(start);
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnRotationsChanged(eng::Vector3 start, eng::Vector3) {
    if (auto* mesh = ObstacleMesh.Get()) mesh->transform().SetLocalEulerAngles(start);
    _UpdateGUIWidgets();
    MarkTileDirty();
}

void TKObstacleInstance::OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>& record) {
    auto view = std::make_shared<TKCoinSetInstance>(this, record);
    EditorCoinSets.push_back(view);
    // Without an obstacle model there is nothing to stand the coins on; SetMeshFromType adds every
    // coin set view once a model exists.
    if (ObstacleMesh.Get()) view->_AddToScene(nullptr, record->Position());
    if (TileParent) TileParent->_SetDirty();
}

void TKObstacleInstance::OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>& record) {
    auto it = std::find_if(EditorCoinSets.begin(), EditorCoinSets.end(), [&](auto& v) { return v->data == record; });
    if (it == EditorCoinSets.end()) return;
    // This copy keeps the view alive past the erase below, which may drop the list's share of it
    // while Parent still has to be cleared.
    auto view = *it;
    view->_RemoveFromScene();
    // The record holds a plain pointer to the view, so it must be taken out before the view can be
    // freed.
    if (record) record->SubscribedEditorCoinSets.Remove(view.get());
    EditorCoinSets.erase(it);
    view->Parent = nullptr;
    if (TileParent) TileParent->_SetDirty();
}

// ------------------------------------------------------------------ scene

void TKObstacleInstance::ParentObjectToTile(eng::GameObject* model, TKTileInstance* tile) {
    // A missing model, tile or tile model is logged and the parent is left as it was; the caller
    // carries on.
    if (!model) return eng::Log::Info("ParentObjectToTile: model null");
    if (!tile) return eng::Log::Info("ParentObjectToTile: tile null");
    if (!tile->TileMesh()) return eng::Log::Info("ParentObjectToTile: tile.TileMesh null");
    model->transform().SetParent(tile->GetCurrentTransform(), false);
}

// Builds the model for a type and makes it the current one. Needs the view to be owned by a
// shared_ptr, because the mouse selectors receive shared_from_this; that rules out calling it from
// the constructor.
void TKObstacleInstance::SetMeshFromType(ObstacleType type) {
    // The old model goes first, so when the lookup below fails the obstacle is left with no model
    // rather than with one of the wrong type.
    _RemoveFromScene();
    auto model = eng::ModelCatalogue::Find(GetMeshResourcePathFromType(type));
    if (!model || !data) {
        eng::Log::Error("TKObstacleInstance: no model at " + std::string(GetMeshResourcePathFromType(type)));
        return;
    }
    eng::GameObject* go = eng::Instantiate(model);
    TKUtility::ApplyMeshCollidersToGameObject(go);
    // measured before the model is placed: the bounds are the model's own
    TKUtility::CalculateColliderBounds(go, m_BoundsMin, m_BoundsMax);
    TKUtility::ApplyMouseSelectorsToGameObject(go, shared_from_this());
    _PolyCount = TKUtility::CalculateObjectTriangleCount(go);
    // Parenting comes before the placing, since the record's start position and rotation are
    // relative to the tile.
    ParentObjectToTile(go, TileParent);
    go->transform().SetLocalPosition(data->StartPosition());
    go->transform().SetLocalEulerAngles(data->StartRotation());
    // Set before the coin sets are added, so that GetCurrentTransform already answers with the new
    // model.
    ObstacleMesh = go;
    // the coin runs stood on the old model: they are made again on the new one
    for (auto& coinSet : EditorCoinSets) coinSet->_AddToScene(nullptr, coinSet->data->Position());
    _UpdateGUIWidgets();
}

// The transform passed in is not used: the model's parent is always taken from TileParent.
void TKObstacleInstance::_AddToScene(eng::Transform*) {
    if (data) SetMeshFromType(data->ObsType());
}

void TKObstacleInstance::_RemoveFromScene() {
    for (auto& coinSet : EditorCoinSets) coinSet->_RemoveFromScene();
    // The ghost is removed too, because it was made from the old type's model and UpdateGhost
    // creates one only when none exists.
    if (auto* ghost = ObstacleEndMesh.Get()) eng::Destroy(ghost);
    if (auto* mesh = ObstacleMesh.Get()) eng::Destroy(mesh);
    ObstacleEndMesh = nullptr;
    ObstacleMesh = nullptr;
    _PolyCount = 0;
}

// Follows the end that the keys are editing: with Shift held it is the ghost, if there is one,
// otherwise the model. With neither in the scene it is the origin.
eng::Vector3 TKObstacleInstance::_GetWorldPosition() const {
    if (TKUtility::ShiftHeld())
        if (auto* ghost = ObstacleEndMesh.Get()) return ghost->transform().Position();
    if (auto* mesh = ObstacleMesh.Get()) return mesh->transform().Position();
    return {};
}

eng::Transform* TKObstacleInstance::GetCurrentTransform() {
    if (auto* mesh = ObstacleMesh.Get()) return &mesh->transform();
    eng::Log::Info("Bad Transform for TKObstacleInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "]");
    return nullptr;
}

// Turns a point in the tile's space into a world point. Without a tile model the point is returned
// unchanged.
eng::Vector3 TKObstacleInstance::PathPointInWorld(eng::Vector3 local) const {
    if (TileParent)
        if (auto* tile = TileParent->TileMesh()) return tile->transform().TransformPoint(local);
    return local;
}

void TKObstacleInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
    if (!data) return;
    const eng::Vector3 up{0, 0.01f, 0};
    if (!Same(data->StartPosition(), data->EndPosition()))
        eng::LineDrawing::Line(PathPointInWorld(data->StartPosition()) + up, PathPointInWorld(data->EndPosition()) + up,
                               TKSettings::LineObstaclePositionColor);
    eng::Vector3 w = _GetWorldPosition() + up;
    // The bounds were measured before the model was placed, so they are offsets from its position.
    // A minimum of (-1, 0, -1) with the obstacle at (5, 0, 20) puts the corner at (4, 0.01, 19).
    DrawBox(w + m_BoundsMin, w + m_BoundsMax, TKSettings::BoundsColor);
}

void TKObstacleInstance::RemoveChild(TKBaseInstance* child) {
    for (auto& coinSet : EditorCoinSets)
        if (coinSet.get() == child) return RemoveFromTile(coinSet);
}

// Despite the name, this takes a coin set off the obstacle. The work waits for the next frame, so
// the lists are not changed while they are being drawn, and the operation holds the record and the
// coin set view themselves, so it does not depend on this view surviving until then.
void TKObstacleInstance::RemoveFromTile(const std::shared_ptr<TKCoinSetInstance>& coinSet) {
    auto record = data;
    TKMain::Queue([record, coinSet] {
        if (record) record->RemoveCoinSet(coinSet->data);
        if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(coinSet);
    });
}

// Brings the ghost in line with the record: none while start and end share a position, even if
// their rotations differ, otherwise one model standing at the end.
void TKObstacleInstance::UpdateGhost() {
    if (!data) return;
    if (Same(data->StartPosition(), data->EndPosition())) {
        if (auto* ghost = ObstacleEndMesh.Get()) eng::Destroy(ghost);
        ObstacleEndMesh = nullptr;
        return;
    }
    if (!ObstacleEndMesh.Get()) {
        auto model = eng::ModelCatalogue::Find(GetMeshResourcePathFromType(data->ObsType()));
        // Not an error: with no model or no tile in the scene the ghost is skipped and tried again
        // at the next update.
        if (!model || !TileParent || !TileParent->TileMesh()) return;
        eng::GameObject* ghost = eng::Instantiate(model, TileParent->GetCurrentTransform());
        // the ghost only shows where the path ends: it must not catch the mouse's rays
        for (auto* collider : ghost->GetComponentsInChildren<eng::BoxCollider>(true)) collider->SetEnabled(false);
        ObstacleEndMesh = ghost;
    }
    if (auto* ghost = ObstacleEndMesh.Get()) {
        ghost->transform().SetLocalPosition(data->EndPosition());
        ghost->transform().SetLocalEulerAngles(data->EndRotation());
    }
}

void TKObstacleInstance::_Update(float dt) {
    if (!data) return;
    auto record = data;  // a setter's handlers may drop this view
    eng::Vector3 move;
    // Speeds are units per second scaled by the frame time: 8 along the track, 4 sideways, 2 up
    // and down, and 50 degrees for turning. With dt 0.02, W moves 0.16.
    if (Input::GetKey(KeyCode::W)) move.z += dt * 8;
    if (Input::GetKey(KeyCode::S)) move.z -= dt * 8;
    if (Input::GetKey(KeyCode::A)) move.x -= dt * 4;
    // D is ignored while Ctrl is held, so a Ctrl+D shortcut does not also slide the obstacle.
    if (Input::GetKey(KeyCode::D) && !TKUtility::CommandControlHeld()) move.x += dt * 4;
    if (Input::GetKey(KeyCode::R)) move.y += 2 * dt;
    if (Input::GetKey(KeyCode::F)) move.y -= 2 * dt;
    eng::Vector3 turn;
    if (Input::GetKey(KeyCode::Q)) turn.y -= dt * 50;
    if (Input::GetKey(KeyCode::E)) turn.y += dt * 50;
    bool shift = TKUtility::ShiftHeld();
    if (shift) {
        record->SetEndPosition(record->EndPosition() + move);
        record->SetEndRotation(record->EndRotation() + turn);
    } else {
        // An obstacle without a path moves both points, and the start is copied from the end so
        // they stay exactly equal. From (0, 0, 10) with W and dt 0.02 both become (0, 0, 10.16);
        // moving the start alone would open a path 0.16 long.
        if (Same(record->StartPosition(), record->EndPosition())) {
            record->SetEndPosition(record->EndPosition() + move);
            record->SetStartPosition(record->EndPosition());
        } else {
            record->SetStartPosition(record->StartPosition() + move);
        }
        // the two rotations stay together while they are equal
        if (Same(record->StartRotation(), record->EndRotation())) {
            record->SetEndRotation(record->EndRotation() + turn);
            record->SetStartRotation(record->EndRotation());
        } else {
            record->SetStartRotation(record->StartRotation() + turn);
        }
    }
    // The quarter turns act on the start rotation whether or not Shift is held, and leave the
    // end's alone. From 0 and 0 one press gives 90 and 0, after which Q and E without Shift turn
    // only the start.
    if (Input::GetKeyDown(static_cast<KeyCode>(','))) {
        eng::Vector3 r = record->StartRotation();
        record->SetStartRotation({r.x, r.y + 90, r.z});
    }
    if (Input::GetKeyDown(static_cast<KeyCode>('.'))) {
        eng::Vector3 r = record->StartRotation();
        record->SetStartRotation({r.x, r.y - 90, r.z});
    }
    if (DuplicateKeyPressed() && TileParent) TileParent->Duplicate(record);
    // Runs after the movement keys, so the ghost shows this frame's position. A lane change below
    // reaches it at the next update.
    UpdateGhost();
    // Moves x to the neighbouring lane and keeps y and z. With Shift only the end moves; otherwise
    // the start does, taking the end along when both are at one place so that no path appears.
    auto lane = [&](bool left) {
        auto step = [&](float x) { return left ? LaneLeft(x) : LaneRight(x); };
        if (shift) {
            eng::Vector3 e = record->EndPosition();
            record->SetEndPosition({step(e.x), e.y, e.z});
            return;
        }
        eng::Vector3 s = record->StartPosition();
        eng::Vector3 moved{step(s.x), s.y, s.z};
        if (Same(s, record->EndPosition())) record->SetEndPosition(moved);
        record->SetStartPosition(moved);
    };
    if (Input::GetKeyDown(static_cast<KeyCode>('['))) lane(true);
    if (Input::GetKeyDown(static_cast<KeyCode>(']'))) lane(false);
}

// ------------------------------------------------------------------ GUI

std::string TKObstacleInstance::_GetHeirarchyName() const {
    return "Obstacle: " + std::string(data ? GE::NameOf(data->ObsType()) : std::string_view{});
}

void TKObstacleInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) {
    gui.BeginRow();
    gui.Space(static_cast<float>(level) * 20);
    // The button is drawn only when there are coin sets to unfold, as the size test comes first.
    if (!EditorCoinSets.empty() && gui.Button(_Expanded ? "-" : "+", Style::Button, 20, 20)) _Expanded = !_Expanded;
    if (_Selected)
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Shadowed, Style::LabelBold);
    else
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Outlined);
    // Tests the GUI object drawn last, so it must directly follow the label; anything drawn in
    // between would take the click instead.
    if (TKUtility::CheckLastGUIObjectMouseDown(gui)) _OnClickedInHeirarchy();
    gui.EndRow();
    _DrawExpandedGUI(gui, level + 1);
}

void TKObstacleInstance::_DrawExpandedGUI(eng::gui::Gui& gui, int level) {
    if (!_Expanded) return;
    // Drawing goes over a copy, so a change to EditorCoinSets during the loop neither breaks the
    // iteration nor frees a view being drawn.
    auto sets = EditorCoinSets;
    for (size_t i = 0; i < sets.size(); ++i) {
        // Each coin set gets its own id by index, which keeps apart the controls that look alike
        // in several rows.
        gui.PushId("c" + std::to_string(i));
        sets[i]->_DrawGUIInHierarchy(gui, level);
        gui.PopId();
    }
}

void TKObstacleInstance::_OnScreenSizeChanged() { m_InspectorWindowRect = InspectorRect(BaseScreen()); }

// Copies the record's values into the widgets. Vector widgets need UpdateStrings after SetPosition
// so that their text follows the new numbers.
void TKObstacleInstance::_UpdateGUIWidgets() {
    if (!data) return;
    m_StartPositionWidget.SetPosition(data->StartPosition());
    m_StartPositionWidget.UpdateStrings();
    m_EndPositionWidget.SetPosition(data->EndPosition());
    m_EndPositionWidget.UpdateStrings();
    m_StartRotationWidget.SetPosition(data->StartRotation());
    m_StartRotationWidget.UpdateStrings();
    m_EndRotationWidget.SetPosition(data->EndRotation());
    m_EndRotationWidget.UpdateStrings();
    m_ActivationDistanceWidget.SetValue(data->ActivationDistance());
    m_RotationActivationDistanceWidget.SetValue(data->RotationActivationDistance());
    m_SpeedWidget.SetValue(data->Speed());
    m_RotationSpeedWidget.SetValue(data->RotationSpeed());
}

// The ghost belongs to the selected state: _Update creates it again when this obstacle is next
// edited and has a path.
void TKObstacleInstance::_OnLostFocusInHeirarchy() {
    if (auto* ghost = ObstacleEndMesh.Get()) eng::Destroy(ghost);
    ObstacleEndMesh = nullptr;
    TKBaseInstance::_OnLostFocusInHeirarchy();
}

bool TKObstacleInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    if (!data) return false;
    // A setter below may lead to this view being dropped from its tile; holding it and the record
    // keeps both alive until the window is finished.
    auto keep = shared_from_this();
    auto record = data;
    BeginInspector(gui, "Obstacle Inspector", m_InspectorWindowRect);
    auto dropDown = [&](const char* label, const char* id, GUIPopup& popup, const std::vector<std::string>& names,
                        int current) {
        gui.BeginRow();
        gui.Label(label);
        int picked = popup.List(gui, id, names, current);
        gui.EndRow();
        return picked;
    };
    int type = static_cast<int>(record->ObsType());
    // The setter is called only for a different choice, so drawing an untouched inspector does not
    // rebuild the model or mark the tile dirty. The other fields follow the same pattern.
    if (int v = dropDown("Type:", "ObstacleType", m_TypeDropDown, ObstacleTypeNames(), type); v != type)
        record->SetObsType(static_cast<ObstacleType>(v));
    int hit = static_cast<int>(record->GetHitSound());
    if (int v = dropDown("Hit Sound:", "HitSound", m_HitSoundDropDown, HitSoundNames(), hit); v != hit)
        record->SetHitSound(static_cast<GE::ObstacleHitSound>(v));
    int idle = static_cast<int>(record->GetIdleSound());
    if (int v = dropDown("Idle Sound:", "IdleSound", m_IdleSoundDropDown, IdleSoundNames(), idle); v != idle)
        record->SetIdleSound(static_cast<GE::ObstacleIdleSound>(v));
    int anim = static_cast<int>(record->AnimationOverride());
    if (int v = dropDown("Animation Override:", "AnimationOverride", m_AnimationOverrideDropDown, AnimationNames(), anim);
        v != anim)
        record->SetAnimationOverride(static_cast<GE::ObstacleAnimationType>(v));

    // The widget's own number is compared with the record's, so it must be refreshed whenever the
    // record changes elsewhere. A stale widget would write its old number back here, which is why
    // the change handlers call _UpdateGUIWidgets.
    if (float v = m_ActivationDistanceWidget.OnDraw(gui); v != record->ActivationDistance()) record->SetActivationDistance(v);
    if (float v = m_RotationActivationDistanceWidget.OnDraw(gui); v != record->RotationActivationDistance())
        record->SetRotationActivationDistance(v);
    if (float v = m_SpeedWidget.OnDraw(gui); v != record->Speed()) record->SetSpeed(v);
    if (float v = m_RotationSpeedWidget.OnDraw(gui); v != record->RotationSpeed()) record->SetRotationSpeed(v);

    gui.Label("Start/End Position:");
    // The results of these four are not compared here, because edits reach the record through the
    // callbacks set in the constructor.
    m_StartPositionWidget.OnDraw(gui);
    m_EndPositionWidget.OnDraw(gui);
    gui.Label("Start/End Rotation:");
    m_StartRotationWidget.OnDraw(gui);
    m_EndRotationWidget.OnDraw(gui);

    gui.Space(8);
    if (gui.Button("Remove Obstacle from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<TKObstacleInstance>(shared_from_this()));
    // Creating a coin set adds to the list that the hierarchy draws, so it is queued; the
    // operation holds the record, not this view.
    if (gui.Button("Add Coin Set")) TKMain::Queue([record] { record->CreateNewCoinSet(); });
    return EndInspector(gui, m_InspectorWindowRect);
}
