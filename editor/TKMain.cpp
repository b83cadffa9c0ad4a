/*
 * Runs the level editor's scene and owns its master lists of tiles and segments. Records arrive as
 * JSON from the store's events or from a pair of files and pass through ParseTile and
 * ParseSegment; tiles must come first, because a segment finds its tiles by name. Each frame
 * Update runs queued operations, then the camera, picking and layout, while OnGUI draws the panels
 * and queues the clicks that load, save or test. StartTest saves, cuts the event links and loads
 * the main scene, after which IsInTestingMode stops the per-frame work.
 */
#include "editor/TKMain.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "editor/BaseWindow.h"
#include "editor/TKEditorUtility.h"
#include "editor/TKSegmentInstance.h"
#include "editor/TKSelectableObject.h"
#include "editor/TKTileInstance.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/studio/CurrentCompileTime.h"
#include "foundation/studio/MWFile.h"
#include "leveldata/TKDataStore.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "leveldata/TKUtility.h"
#include "platform/core/engine.h"
#include "platform/data/json_read.h"
#include "platform/device/settings.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scenes/scene.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/text/utf8.h"
#include "platform/threads/main_thread.h"
#include "platform/time/clock.h"
#include "run/camera/GameCamera.h"
#include "run/ZKSegmentManager.h"

using Json = TKUtility::JSONParsing;
using Morrowick::IO::MWFile;
using eng::gui::Effect;
using eng::gui::Style;
using eng::Input;
using eng::KeyCode;

namespace {

// Empty until the first read or set, so a speed chosen in the editor is not replaced by the
// configured minimum later on.
std::optional<float> g_TestingSpeed;
// Counts up on whichever thread logs an error and is read by DrawWindows on each pass, hence the
// atomic.
std::atomic<int> g_ErrorsCaptured{0};

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

float TKMain::TestingSpeed() {
    // read lazily: the remote configuration's defaults are not there at static start-up
    if (!g_TestingSpeed) g_TestingSpeed = Vantrel::GameEngine::RemoteConfiguration::MinSpeed();
    return *g_TestingSpeed;
}

void TKMain::SetTestingSpeed(float value) { g_TestingSpeed = value; }

// ------------------------------------------------------------------ lifecycle

void TKMain::Awake() {
    Instance = this;
    // The subscriptions are made in Awake so that they are in place before Start asks the store
    // for a download. The ids are kept because OnDestroy needs them to take the handlers off
    // again; the handlers capture this editor.
    m_TileLoadId = TKDataStore::OnTileLoad.Subscribe(
        [this](const std::string& n, const std::string& t) { OnTileLoad(n, t); });
    m_SegmentLoadId = TKDataStore::OnSegmentLoad.Subscribe(
        [this](const std::string& n, const std::string& t) { OnSegmentLoad(n, t); });
    m_RenameId = TKDataStore::OnRenameSuccess.Subscribe(
        [this](const std::string& o, const std::string& n, bool isTile) { OnRenameSuccess(o, n, isTile); });
    m_DeleteId = TKDataStore::OnDeleteResponse.Subscribe(
        [this](const std::string& n, bool isTile) { OnDeleteResponse(n, isTile); });
    // Only the value "1" switches to the phone form. Without the setting the flag keeps the value
    // it already has.
    if (auto form = eng::Settings::Get("EDITOR_PHONE_FORM")) DrawDesktopPanels = *form != "1";
}

void TKMain::Start() {
    Instance = this;
    InitCameraSettings();
    if (!IsInTestingMode) Load();
    BaseWindow::ReportRefreshRequired();
    // the log is captured from the start; lines may come from worker threads
    m_LogListener = eng::Log::AddListener([](eng::LogLevel level, const std::string& text) {
        // The lambda captures nothing and CaptureLog is static, so a line from a worker thread
        // does not touch this editor object directly.
        CaptureLog(static_cast<int>(level), text);
    });
}

void TKMain::OnDestroy() {
    // the store's events outlive the editor's scene: nothing may call into a gone editor
    TKDataStore::OnTileLoad.Unsubscribe(m_TileLoadId);
    TKDataStore::OnSegmentLoad.Unsubscribe(m_SegmentLoadId);
    TKDataStore::OnRenameSuccess.Unsubscribe(m_RenameId);
    TKDataStore::OnDeleteResponse.Unsubscribe(m_DeleteId);
    if (m_LogListener) eng::Log::RemoveListener(m_LogListener);
    m_LogListener = 0;
    // After StartTest the instance is already reset and the windows are gone, so this part is
    // skipped. It is skipped as well when another editor has taken over Instance, whose windows
    // must stay.
    if (Instance.Get() == this) {
        Instance.Reset();
        // the windows work on this editor's lists: they go with it
        BaseWindow::DestroyAllWindows();
    }
}

void TKMain::OnPostRender() {
    if (IsInTestingMode) return;
    // The loop walks a copy, which keeps the views alive and the iteration valid if a callback
    // changes the selection.
    auto selected = m_SelectedHierarchyObjects;
    for (auto& view : selected) view->_OnPostRender();
}

void TKMain::InitCameraSettings() {
    eng::Log::Info("InitCameraSettings");
    m_MainCamera = eng::Camera::Main();
    // The target is created even when there is no main camera. The rig is then missing, and
    // UpdateCamera checks each of the three handles separately before using it.
    m_CameraTarget = eng::CreateGameObject("Camera Target");
    if (eng::Camera* camera = m_MainCamera.Get()) {
        auto* rig = camera->gameObject()->AddComponent<Vantrel::GameEngine::csSmoothFollow>();
        rig->target = m_CameraTarget;
        rig->MaxDistance = 100;
        rig->rotationDamping = rig->heightDamping = rig->distanceDamping = 20;
        m_SmoothFollowCamera = rig;
    }
    m_CameraZoom = 1;
    m_CameraHeight = 1;
}

// ------------------------------------------------------------------ queue

void TKMain::Queue(Operation op) {
    // An operation queued while no editor is alive is dropped without a message.
    if (auto* main = Instance.Get()) main->PendingGUIOperations.push_back(std::move(op));
}

void TKMain::RunPendingOperations() {
    std::vector<Operation> batch;
    // The list is swapped out first, so an operation that queues another one puts it into the next
    // frame's batch instead of growing the list being walked. The batch runs newest first: if A
    // and then B were queued, B runs before A.
    batch.swap(PendingGUIOperations);
    for (size_t i = batch.size(); i-- > 0;) {
        try {
            batch[i]();
        } catch (const std::exception& e) {
            // A failing operation is logged and the remaining ones in the batch still run.
            eng::Log::Error(std::string("TKMain: a queued operation failed: ") + e.what());
        }
        // the test launch leaves the editor: nothing older may run on a gone workspace
        if (IsInTestingMode) return;
    }
}

// ------------------------------------------------------------------ frame

void TKMain::Update() {
    if (IsInTestingMode) return;
    float dt = eng::Time::DeltaTime();
    RunPendingOperations();
    // Checked a second time because one of the operations just run may have been StartTest, which
    // has already given up the instance and asked for another scene.
    if (IsInTestingMode) return;
    // The camera and the mouse read what the last GUI pass found (the pointer over a panel)
    // before the flag is cleared for this frame's pass: the wheel over a panel never zooms, and
    // a click on a panel never picks the model behind it.
    UpdateCamera(dt);
    if (!HasInteractedWithGUILastFrame) PickWithMouse();
    HasInteractedWithGUILastFrame = false;
    if (RequiresRefresh) RefreshLayout();
    for (auto& segment : m_WorkspaceSegments) {
        // This covers workspace segments only. A master segment that is not on show keeps the
        // count it was loaded with, and DrawPolyCountWarning reads that number through
        // MaxPolyCount.
        int polys = segment->GetMaxPolys(6);
        if (polys != segment->MaxPolyCount()) segment->SetMaxPolyCount(polys);
    }
    auto selected = m_SelectedHierarchyObjects;
    for (auto& view : selected) view->_Update(dt);
    UpdateGrid(dt);
    if (Input::GetKeyDown(KeyCode::Escape)) eng::Engine::Get().Quit();
}

void TKMain::RefreshLayout() {
    // Segments take the first slots and loose tiles follow, so removing an item closes its gap on
    // the next refresh. With two segments, tile 0 stands in slot 2, at x = 2 * kWorkspaceSpacing.
    // The order of the two lists is therefore the order on screen.
    const size_t segments = m_WorkspaceSegments.size();
    for (size_t i = 0; i < segments; ++i) {
        m_WorkspaceSegments[i]->_Refresh();
        m_WorkspaceSegments[i]->_SetPosition({static_cast<float>(i) * kWorkspaceSpacing, 0, 0});
    }
    for (size_t j = 0; j < m_WorkspaceTiles.size(); ++j) {
        m_WorkspaceTiles[j]->_Refresh();
        m_WorkspaceTiles[j]->_SetPosition({static_cast<float>(j + segments) * kWorkspaceSpacing, 0, 0});
    }
    RequiresRefresh = false;
}

void TKMain::UpdateCamera(float dt) {
    eng::Vector3 sum;
    if (!m_SelectedHierarchyObjects.empty()) {
        for (auto& v : m_SelectedHierarchyObjects) sum = sum + v->_GetWorldPosition();
        // The camera aims at the mean of the selected positions: views at x = 0 and x = 10 give x
        // = 5. With nothing selected the last aim is kept, and the check also avoids a division by
        // zero.
        m_CameraTargetTargetPosition = sum * (1.0f / static_cast<float>(m_SelectedHierarchyObjects.size()));
    }
    // The target covers a share of the remaining way each frame: 0.16 of it at dt = 0.016. From dt
    // = 0.1 upwards the factor is clamped to 1, so a slow frame lands on the aim instead of
    // shooting past it.
    m_CameraTargetPosition = eng::Vector3::Lerp(m_CameraTargetPosition, m_CameraTargetTargetPosition, Clamp01(dt * 10));
    eng::GameObject* target = m_CameraTarget.Get();
    if (target) {
        target->transform().SetLocalPosition(m_CameraTargetPosition);
        // the arrows turn the target; the rig swings round behind it
        float turn = 0;
        if (Input::GetKey(KeyCode::LeftArrow)) turn += 140 * dt;
        if (Input::GetKey(KeyCode::RightArrow)) turn -= 140 * dt;
        // With both arrows held the two turns cancel out and the target is left alone.
        if (turn != 0) target->transform().Rotate({0, turn, 0});
    }
    UpdateZoom(dt);
    // 30 x height above the target and 30 x zoom behind it (the rig caps the distance at 100)
    if (auto* rig = m_SmoothFollowCamera.Get()) {
        rig->height = m_CameraHeight * 30;
        rig->TargetDistance = m_CameraZoom * 30;
    }
    if (auto* camera = m_MainCamera.Get()) {
        if (Input::GetKeyDown(KeyCode::P)) camera->orthographic = false;
        if (Input::GetKeyDown(KeyCode::O)) camera->orthographic = true;
    }
}

void TKMain::UpdateZoom(float dt) {
    float a = 0;
    if (Input::GetKey(KeyCode::UpArrow)) a = -dt;
    if (Input::GetKey(KeyCode::DownArrow)) a += dt;
    // The sign makes a positive wheel delta move the camera closer: a delta of 100 gives -0.003.
    // The flag still describes the last GUI pass here, because Update clears it only after the
    // camera has run.
    if (!HasInteractedWithGUILastFrame) a += Input::MouseScrollDelta().y * -0.00003f;
    // Steps grow with the current zoom, so zooming feels even at any distance: at zoom 2 and a =
    // 0.02 the result is 2.04. Below 0.1 the step stops shrinking, so the zoom can climb out of
    // small values again. Holding Ctrl or Cmd freezes the zoom and changes only the height.
    if (!TKUtility::CommandControlHeld()) m_CameraZoom = std::max(0.01f, m_CameraZoom + a * std::max(m_CameraZoom, 0.1f));
    m_CameraHeight = std::max(0.01f, m_CameraHeight + a * std::max(m_CameraHeight, 0.1f));
}

void TKMain::UpdateGrid(float dt) {
    // a grid step at or below zero would never finish drawing: it keeps a floor
    if (Input::GetKey(static_cast<KeyCode>('-'))) TKSettings::Gridstep -= 0.2f * dt;
    if (Input::GetKey(static_cast<KeyCode>('='))) TKSettings::Gridstep += 0.2f * dt;
    if (Input::GetKeyDown(KeyCode::Backspace)) TKSettings::Gridstep = 1.5f;
    // The floor is applied every frame, whether or not a key was pressed, so it also catches a
    // step that was set elsewhere.
    TKSettings::Gridstep = std::max(kMinGridstep, TKSettings::Gridstep);
    float speed = TestingSpeed();
    if (Input::GetKey(static_cast<KeyCode>(','))) speed -= 0.2f * dt;
    if (Input::GetKey(static_cast<KeyCode>('.'))) speed += 0.2f * dt;
    using Vantrel::GameEngine::RemoteConfiguration;
    // std::clamp requires that the minimum is not above the maximum, so the remote configuration
    // has to keep its two speeds in that order.
    SetTestingSpeed(std::clamp(speed, RemoteConfiguration::MinSpeed(), RemoteConfiguration::MaxSpeed()));
}

void TKMain::PickWithMouse() {
    if (!Input::GetMouseButtonDown(0)) return;
    auto* camera = m_MainCamera.Get();
    if (!camera) return;
    eng::Vector2 m = Input::MousePosition();
    // The ray is built from the same pixel on the near and the far plane. That works for both
    // camera modes: in the orthographic view the rays are parallel, so a ray from the camera's own
    // position would miss what is under the pointer.
    eng::Vector3 nearPoint = camera->ScreenToWorldPoint({m.x, m.y, camera->nearClipPlane});
    eng::Vector3 farPoint = camera->ScreenToWorldPoint({m.x, m.y, camera->farClipPlane});
    auto hit = eng::Physics::Raycast(nearPoint, (farPoint - nearPoint).Normalized());
    if (!hit) return;
    if (auto* go = hit->gameObject())
        if (auto* selectable = go->GetComponent<TKSelectableObject>()) selectable->OnMouseDown();
}

// ------------------------------------------------------------------ workspace and selection

void TKMain::AddToWorkspace(const std::shared_ptr<TKSegmentInstance>& segment) {
    if (!segment) return;
    // A segment can stand in the workspace only once. A second request logs a line and leaves the
    // selection as it is.
    if (std::find(m_WorkspaceSegments.begin(), m_WorkspaceSegments.end(), segment) != m_WorkspaceSegments.end()) {
        eng::Log::Info("Workspace already contains this segment: " + segment->Name());
    } else {
        m_WorkspaceSegments.push_back(segment);
        segment->_AddToScene(nullptr);
        // The segment is already in the list, so its slot is the size minus one: the third segment
        // goes to slot 2.
        segment->_SetPosition({static_cast<float>(m_WorkspaceSegments.size() - 1) * kWorkspaceSpacing, 0, 0});
        SetSelectedHeirarchyObject(segment);
    }
    // A new segment pushes the loose tiles one slot along; the refresh in Update moves them there.
    RequiresRefresh = true;
}

void TKMain::AddToWorkspace(const std::shared_ptr<TKTileInstance>& tile) {
    if (!tile) return;
    m_WorkspaceTiles.push_back(tile);
    tile->_AddToScene(nullptr);
    // Loose tiles come after all segments. With two segments and this as the first tile, the slot
    // is 2 + 1 - 1 = 2.
    tile->_SetPosition({static_cast<float>(m_WorkspaceSegments.size() + m_WorkspaceTiles.size() - 1) * kWorkspaceSpacing, 0, 0});
    SetSelectedHeirarchyObject(tile);
    RequiresRefresh = true;
}

void TKMain::AddToWorkspace(const std::shared_ptr<TKTileData>& record) {
    // Each call wraps the record in a new view, so one record can stand in the workspace several
    // times and all its views share the same data.
    if (record) AddToWorkspace(std::make_shared<TKTileInstance>(record));
}

void TKMain::AddToSegment(const std::shared_ptr<TKTileData>& record) {
    // The target is the selection itself: exactly one object has to be selected and it must be a
    // segment. In all other cases nothing is added.
    if (!record || m_SelectedHierarchyObjects.size() != 1) return;
    auto segment = std::dynamic_pointer_cast<TKSegmentInstance>(m_SelectedHierarchyObjects[0]);
    if (!segment) return;
    segment->AddTileToSegment(std::make_shared<TKTileInstance>(record), true);
}

void TKMain::RemoveFromWorkspace(const std::shared_ptr<TKSegmentInstance>& segment) {
    // This takes the segment off the screen only. It stays in m_MasterSegments, so it is still
    // saved and can be added again.
    auto it = std::find(m_WorkspaceSegments.begin(), m_WorkspaceSegments.end(), segment);
    if (it != m_WorkspaceSegments.end()) {
        m_WorkspaceSegments.erase(it);
        segment->_RemoveFromScene();
    }
    UnselectObjectIfSelected(segment);
    RequiresRefresh = true;
}

void TKMain::RemoveFromWorkspace(const std::shared_ptr<TKTileInstance>& tile) {
    // The view goes, but its record stays in m_MasterTiles and in the segments that use it. The
    // deselection below also runs for a tile that was not in the workspace list.
    auto it = std::find(m_WorkspaceTiles.begin(), m_WorkspaceTiles.end(), tile);
    if (it != m_WorkspaceTiles.end()) {
        m_WorkspaceTiles.erase(it);
        tile->_RemoveFromScene();
    }
    UnselectObjectIfSelected(tile);
    RequiresRefresh = true;
}

void TKMain::DeleteSegment(const std::shared_ptr<TKSegmentInstance>& segment) {
    if (!segment) return;
    UnselectObjectIfSelected(segment);
    // The tile views inside the segment can be selected on their own, so they have to leave the
    // selection too; otherwise their inspectors would go on drawing after the segment is gone.
    for (auto& tile : segment->m_Tiles) UnselectObjectIfSelected(tile);
    auto ws = std::find(m_WorkspaceSegments.begin(), m_WorkspaceSegments.end(), segment);
    if (ws != m_WorkspaceSegments.end()) m_WorkspaceSegments.erase(ws);
    auto ms = std::find(m_MasterSegments.begin(), m_MasterSegments.end(), segment);
    if (ms != m_MasterSegments.end()) m_MasterSegments.erase(ms);
    // a deleted segment must not stay visible or pickable
    segment->_RemoveFromScene();
    RequiresRefresh = true;
}

void TKMain::DeleteTile(const std::shared_ptr<TKTileData>& record) {
    if (!record) return;
    // Several workspace views may share the record, so the loop does not stop at the first match.
    // Going from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = m_WorkspaceTiles.size(); i-- > 0;)
        if (m_WorkspaceTiles[i]->data == record) {
            // This copy holds the view alive after the erase, until it has been deselected and
            // taken out of the scene.
            auto view = m_WorkspaceTiles[i];
            m_WorkspaceTiles.erase(m_WorkspaceTiles.begin() + static_cast<std::ptrdiff_t>(i));
            UnselectObjectIfSelected(view);
            view->_RemoveFromScene();
        }
    // a segment that still named the tile would make the level files unreadable for the run
    for (auto& segment : m_MasterSegments) {
        for (auto& tile : segment->m_Tiles)
            if (tile->data == record) UnselectObjectIfSelected(tile);
        // The views are deselected before they are removed here. Only segments that lost a tile
        // become dirty, so the next online save sends their shortened tile lists and leaves the
        // others alone.
        if (segment->RemoveTilesOfRecord(record.get())) segment->SetIsDirty(true);
    }
    m_MasterTiles.erase(std::remove(m_MasterTiles.begin(), m_MasterTiles.end(), record), m_MasterTiles.end());
    RequiresRefresh = true;
}

void TKMain::SetSelectedHeirarchyObject(const std::shared_ptr<TKBaseInstance>& view) {
    if (!view) return;
    bool selected = IsObjectSelected(view.get());
    // With Ctrl or Cmd held the click toggles one view and leaves the rest selected. Without it
    // the view becomes the only selection: with A and B selected, a plain click on A leaves just
    // A, while clicking a view that is already alone does nothing and sends no focus calls.
    if (TKUtility::CommandControlHeld()) {
        if (selected) {
            UnselectObjectIfSelected(view);
            return;
        }
    } else {
        if (selected && m_SelectedHierarchyObjects.size() == 1) return;
        UnselectAllObjects();
    }
    view->_Selected = true;
    m_SelectedHierarchyObjects.push_back(view);
    view->_OnGainedFocusInHeirarchy();
}

bool TKMain::IsObjectSelected(const TKBaseInstance* view) const {
    for (auto& v : m_SelectedHierarchyObjects)
        if (v.get() == view) return true;
    return false;
}

void TKMain::UnselectObjectIfSelected(const std::shared_ptr<TKBaseInstance>& view) {
    auto it = std::find(m_SelectedHierarchyObjects.begin(), m_SelectedHierarchyObjects.end(), view);
    if (it == m_SelectedHierarchyObjects.end()) return;
    view->_Selected = false;
    // The callback runs while the view is still in the list and the iterator is still needed, so
    // it must not add to or remove from m_SelectedHierarchyObjects.
    view->_OnLostFocusInHeirarchy();
    m_SelectedHierarchyObjects.erase(it);
}

void TKMain::UnselectAllObjects() {
    // The list is moved out first, so the callbacks already see an empty selection and the loop
    // runs over its own vector.
    auto selected = std::move(m_SelectedHierarchyObjects);
    m_SelectedHierarchyObjects.clear();
    for (auto& v : selected) {
        v->_Selected = false;
        v->_OnLostFocusInHeirarchy();
    }
}

// ------------------------------------------------------------------ log capture

void TKMain::CaptureLog(int level, const std::string& text) {
    TKLog line;
    line.Message = text;
    // Every level other than error and warning is shown as a plain log line.
    line.LType = level == static_cast<int>(eng::LogLevel::Error)     ? TKLog::LogType::Error
                 : level == static_cast<int>(eng::LogLevel::Warning) ? TKLog::LogType::Warning
                                                                      : TKLog::LogType::Log;
    std::lock_guard lock(s_LogMutex);
    s_DebugLogs.push_back(std::move(line));
    while (s_DebugLogs.size() > kMaxDebugLogs) s_DebugLogs.pop_front();
    if (level != static_cast<int>(eng::LogLevel::Error)) return;
    // The counter is a second way to the log window. If no editor is alive when the error arrives,
    // the raised count remains, and the next DrawWindows pass sees the difference.
    ++g_ErrorsCaptured;
    // an error opens the log window: at once on the main thread (even while the windows are
    // being drawn), otherwise on the main thread's next frame
    if (eng::MainThread::IsMainThread()) {
        if (auto* main = Instance.Get()) main->OpenLogs();
    } else {
        // The instance is looked up when the posted call runs, because the editor may have gone by
        // then.
        eng::MainThread::Post([] {
            if (auto* main = Instance.Get()) main->OpenLogs();
        });
    }
}

std::vector<TKLog> TKMain::DebugLogs() {
    std::lock_guard lock(s_LogMutex);
    // Callers get a copy, so they can draw the lines without holding the lock while other threads
    // go on logging.
    return {s_DebugLogs.begin(), s_DebugLogs.end()};
}

void TKMain::ClearDebugLogs() {
    std::lock_guard lock(s_LogMutex);
    s_DebugLogs.clear();
}

std::string TKMain::NameRefusal(std::string_view name) {
    // the level store keeps only UTF-8 text: such a name would fail every later save
    if (!eng::IsValidUtf8(name)) return "Names must be UTF-8 text.";
    bool visible = false;
    for (char ch : name) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and
        // would fall under the control character test. As every byte of a multi-byte UTF-8
        // character is at least 0x80, testing byte by byte leaves accented and other non-ASCII
        // letters alone.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f) return "Names cannot hold quotes, backslashes or control characters.";
        if (c != ' ') visible = true;
    }
    // A name made only of spaces is refused in the same way as an empty one.
    if (!visible) return "Names cannot be empty.";
    return {};
}

void TKMain::OpenRenameDialog(const std::string& name, bool isTile) {
    auto dialog = BaseWindow::GetWindow<RenameDialog>();
    dialog->IsTile = isTile;
    dialog->OriginalName = name;
    dialog->Open();
}

void TKMain::OpenSegmentExplorer() { BaseWindow::GetWindow<SegmentExplorerWindow>()->Open(); }
void TKMain::OpenTileExplorer() { BaseWindow::GetWindow<TileExplorerWindow>()->Open(); }
void TKMain::OpenLogs() { BaseWindow::GetWindow<DebugLogWindow>()->Open(); }
void TKMain::OpenCoinSettings() { BaseWindow::GetWindow<GlobalCoinSettingsWindow>()->Open(); }
void TKMain::OpenCreateSegmentDialog() { BaseWindow::GetWindow<CreateSegmentDialog>()->Open(); }

void TKMain::OpenCreateTileDialog(const std::shared_ptr<TKSegmentInstance>& segment) {
    auto dialog = BaseWindow::GetWindow<CreateTileDialog>();
    // A null segment, as the toolbox passes, means the dialog has no segment to add the new tile
    // to.
    dialog->SegmentToAddTo = segment;
    dialog->Open();
}

// ------------------------------------------------------------------ creating records

std::shared_ptr<TKSegmentInstance> TKMain::CreateNewSegment(const std::string& name) {
    auto segment = std::make_shared<TKSegmentInstance>();
    segment->SetName(name);
    m_MasterSegments.push_back(segment);
    // Creating a segment saves at once, into the temp pair and not into the LevelDataFileName pair
    // that the toolbox button writes. The name is not checked here, so callers should pass it
    // through NameRefusal first.
    Save(TempFileName, true);
    return segment;
}

void TKMain::CreateNewSegmentInWorkspace(const std::string& name) { AddToWorkspace(CreateNewSegment(name)); }

std::shared_ptr<TKTileInstance> TKMain::CreateNewTile(const std::string& name) {
    auto record = std::make_shared<TKTileData>();
    record->Name = name;
    m_MasterTiles.push_back(record);
    Save(TempFileName, true);
    // The record is in the master list, but the returned view is not placed anywhere yet; the
    // caller puts it into the workspace or a segment.
    return std::make_shared<TKTileInstance>(record);
}

void TKMain::CreateNewTileInWorkspace(const std::string& name) { AddToWorkspace(CreateNewTile(name)); }

void TKMain::CreateNewTileInSegment(const std::shared_ptr<TKSegmentInstance>& segment, const std::string& name) {
    if (!segment) return;
    segment->AddTileToSegment(CreateNewTile(name), true);
    segment->_Expanded = true;
}

// ------------------------------------------------------------------ GUI

void TKMain::OnGUI() {
    if (IsInTestingMode) return;
    eng::gui::Gui* gui = eng::gui::Current();
    if (!gui) return;
    eng::Vector2 screen = gui->ScreenSize();
    // The count starts again on every pass so that each number field gets the same control name as
    // in the pass before, which is how a field recognises its own focus.
    TKUtility::DrawCalls = 0;
    // A size change is passed on before anything is drawn, so windows and inspectors can adapt
    // within the same pass.
    if (screen.x != m_LastScreenSize.x || screen.y != m_LastScreenSize.y) {
        m_LastScreenSize = screen;
        BaseWindow::ReportResolutionChange();
        for (auto& view : m_SelectedHierarchyObjects) view->_OnScreenSizeChanged();
    }
    if (!DrawDesktopPanels) {
        OnGUI_LiveDevice(*gui, {0, 0, screen.x, screen.y});
        return;
    }
    DrawDesktopGUI(*gui);
}

bool TKMain::OnGUI_LiveDevice(eng::gui::Gui& gui, eng::Rect r) {
    // The panel has three states, tested in this order: a download is running, nothing has been
    // downloaded yet, or the speed bar and the play button are shown. The first two return early,
    // so a test cannot be started from this panel before some data has arrived.
    if (TKDataStore::IsDownloadingNewData) {
        TKUtility::LabelAt(gui, {r.x, r.y, r.width, r.height}, "Downloading", Effect::Outlined);
        return true;
    }
    if (!m_HasEverDownloaded) {
        // The click only queues the download; it starts from Update, outside the GUI pass.
        if (gui.ButtonAt({r.x, r.y, r.width, r.height}, "Download")) Queue([] { TKDataStore::Instance()->Load(); });
        return true;
    }
    using Vantrel::GameEngine::RemoteConfiguration;
    float minSpeed = RemoteConfiguration::MinSpeed(), maxSpeed = RemoteConfiguration::MaxSpeed();
    // Positions are shares of the panel: in a panel 1000 wide the bar starts 200 from the left
    // edge and is 600 wide.
    SetTestingSpeed(gui.HScrollbarAt("TestingSpeed", {r.x + 0.2f * r.width, r.y + 0.2f * r.height, 0.6f * r.width, 0.3f * r.height},
                                     TestingSpeed(), 0.1f, minSpeed, maxSpeed + 0.1f));
    std::string speedText;
    // The lowest speed doubles as a switch: a bar at the minimum means that the speed increases
    // during the run, and anything above it is a fixed speed.
    if (TestingSpeed() > minSpeed) {
        IsIncrementingSpeed = false;
        speedText = "Speed: " + eng::Format("{0:N3}", TestingSpeed());
    } else {
        IsIncrementingSpeed = true;
        speedText = "Speed: Incrementing";
    }
    gui.LabelAt({r.x + 0.2f * r.width, r.y + 0.3f * r.height, 0.6f * r.width, 0.3f * r.height}, speedText);
    float halfH = std::floor(r.height / 2);
    if (gui.ButtonAt({r.x, r.y + halfH, r.width, halfH}, "Play! " + eng::DateTimeToString(m_LastUpdateTime)))
        Queue([] {
            if (auto* main = Instance.Get()) main->StartTest();
        });
    return true;
}

void TKMain::DrawDesktopGUI(eng::gui::Gui& gui) {
    eng::Vector2 screen = gui.ScreenSize();
    const float W = screen.x, H = screen.y;
    const eng::Vector2 mouse = gui.MousePosition();
    bool overPanel = DrawToolbox(gui);
    overPanel |= DrawHierarchy(gui);
    // the middle, between the toolbox and the inspectors: status, warnings and the device panel
    const float middleX = kToolboxWidth + 5, middleW = std::max(200.0f, W - 510 - 5 - middleX);
    const eng::Rect status{middleX, 0, middleW, 180};
    DrawStatus(gui, status);
    // The height allows 24 for the heading and 24 for each master segment, which covers the case
    // where all of them are too heavy: three segments give 96.
    DrawPolyCountWarning(gui, {middleX, status.height + 5, middleW, 24.0f * static_cast<float>(m_MasterSegments.size() + 1)});
    // inspectors of the selection
    auto selected = m_SelectedHierarchyObjects;
    for (size_t i = 0; i < selected.size(); ++i) {
        // Two selected views of the same kind draw the same controls, and the index in the id
        // keeps those apart.
        gui.PushId("sel" + std::to_string(i));
        // The |= always evaluates its right side, so each inspector is drawn. A short-circuiting
        // || would stop drawing them as soon as the pointer was over a panel.
        overPanel |= selected[i]->_DrawInspectorWindow(gui);
        gui.PopId();
    }
    // the device panel's controls stand at fixed places on the screen itself, so it comes after
    // the panels that are areas of their own
    const eng::Rect device{middleX, H - 220, middleW, 200};
    OnGUI_LiveDevice(gui, device);
    overPanel |= status.Contains(mouse) || device.Contains(mouse);
    DrawWindows(gui);
    // Windows are tested after drawing, against the rectangles they have now. They can lie over
    // the 3D view, outside all the fixed panels.
    for (auto& window : BaseWindow::Windows())
        if (window->IsOpen() && window->m_WindowRect.Contains(mouse)) overPanel = true;
    // The flag is only raised here. The next Update reads it for the wheel and for picking, and
    // then clears it.
    if (overPanel) HasInteractedWithGUILastFrame = true;
}

bool TKMain::DrawToolbox(eng::gui::Gui& gui) {
    const float H = gui.ScreenSize().y;
    const float w = kToolboxButtonWidth;
    gui.BeginArea("Toolbox", {0, 0, kToolboxWidth, H}, Style::Box);
    if (gui.Button("New Seg.", Style::Button, w)) OpenCreateSegmentDialog();
    if (gui.Button("New Tile", Style::Button, w)) OpenCreateTileDialog(nullptr);
    gui.Space(24);
    // Save, Load and Test are queued, because they walk or change the lists that the rest of this
    // pass still draws from. The buttons that only open a window act at once.
    if (gui.Button("Save", Style::Button, w)) Queue([this] { Save(LevelDataFileName, true); });
    if (gui.Button("Load", Style::Button, w)) Queue([this] { Load(TempFileName); });
    gui.Space(24);
    if (gui.Button("Coin Sett.", Style::Button, w)) OpenCoinSettings();
    gui.Space(24);
    if (gui.Button("Segments", Style::Button, w)) OpenSegmentExplorer();
    if (gui.Button("Tiles", Style::Button, w)) OpenTileExplorer();
    gui.Space(24);
    if (gui.Button("Test", Style::Button, w))
        Queue([] {
            if (auto* main = Instance.Get()) main->StartTest();
        });
    gui.Space(24);
    if (gui.Button("Logs", Style::Button, w)) OpenLogs();
    gui.EndArea();
    return eng::Rect{0, 0, kToolboxWidth, H}.Contains(gui.MousePosition());
}

bool TKMain::DrawHierarchy(eng::gui::Gui& gui) {
    eng::Vector2 screen = gui.ScreenSize();
    const float x = screen.x - kHierarchyWidth;
    gui.BeginArea("Hierarchy Header", {x, 0, kHierarchyWidth, 32}, Style::Box);
    TKUtility::Label(gui, "Workspace", Effect::Shadowed, Style::LabelBold);
    gui.EndArea();
    gui.BeginArea("Hierarchy", {x, 32, kHierarchyWidth, screen.y - 32});
    gui.BeginRow();
    m_WorkspaceHierarchyScrollVector = gui.BeginScroll("HierarchyScroll", m_WorkspaceHierarchyScrollVector, Style::Box);
    if (m_WorkspaceSegments.empty() && m_WorkspaceTiles.empty())
        TKUtility::Label(gui, kEmptyWorkspaceText, Effect::Outlined, Style::Label, kHierarchyWidth - 40);
    for (size_t i = 0; i < m_WorkspaceSegments.size(); ++i) {
        // The prefixes "s" and "t" keep segment 0 and tile 0 from sharing an id, which would mix
        // up the state of their controls.
        gui.PushId("s" + std::to_string(i));
        m_WorkspaceSegments[i]->_DrawGUIInHierarchy(gui, 0);
        gui.PopId();
    }
    for (size_t i = 0; i < m_WorkspaceTiles.size(); ++i) {
        gui.PushId("t" + std::to_string(i));
        // A loose tile belongs to no segment, so its row is drawn without a parent.
        m_WorkspaceTiles[i]->SetCurrentParent(nullptr);
        m_WorkspaceTiles[i]->_DrawGUIInHierarchy(gui, 0);
        gui.PopId();
    }
    gui.EndScroll();
    gui.EndRow();
    gui.EndArea();
    return eng::Rect{x, 0, kHierarchyWidth, screen.y}.Contains(gui.MousePosition());
}

void TKMain::DrawStatus(eng::gui::Gui& gui, eng::Rect rect) {
    using Vantrel::GameEngine::RemoteConfiguration;
    gui.BeginArea("Status", rect, Style::Box);
    TKUtility::Label(gui, "Build: " + CurrentCompileTime::Time, Effect::Outlined);
    TKUtility::Label(gui, "Cam Zoom: " + eng::Format("{0:N2}", m_CameraZoom) + "   /   Cam Height: " + eng::Format("{0:N2}", m_CameraHeight),
                     Effect::Outlined);
    TKUtility::Label(gui, "Grid Size: " + eng::Format("{0:N1}", TKSettings::Gridstep), Effect::Outlined);
    TKUtility::Label(gui,
                     "Testing Speeds: Min[" + eng::Format("{0:N2}", RemoteConfiguration::MinSpeed()) + "] / Max[" +
                         eng::Format("{0:N2}", RemoteConfiguration::MaxSpeed()) + "] / Current[" +
                         eng::Format("{0:N3}", TestingSpeed()) + "]",
                     Effect::Outlined);
    TKUtility::Label(gui, "Requests In Progress: " + std::to_string(TKDataStore::RequestsInProgress), Effect::Outlined);
    // The date is shown only after a record has been read, since until then there is no update
    // time to show.
    TKUtility::Label(gui, m_HasEverDownloaded ? "Last Update: " + eng::DateTimeToString(m_LastUpdateTime) : std::string("No data downloaded"),
                     Effect::Outlined);
    if (TKDataStore::IsDownloadingNewData) TKUtility::Label(gui, "Downloading", Effect::Outlined);
    gui.EndArea();
}

void TKMain::DrawPolyCountWarning(eng::gui::Gui& gui, eng::Rect rect) {
    m_PolyWarning = false;
    for (auto& segment : m_MasterSegments) {
        const int count = segment->MaxPolyCount();
        // A count equal to the limit does not warn yet. Above kPolyWarningCount the line is
        // yellow, and above kPolyAlarmCount it is red.
        if (count <= kPolyWarningCount) continue;
        // The area and its heading are opened by the first heavy segment, so nothing is drawn when
        // all are within the limit. The flag also tells the end of the method whether there is an
        // area to close.
        if (!m_PolyWarning) {
            gui.BeginArea("Poly Warning", rect);
            gui.PushColor(eng::Color::White());
            TKUtility::Label(gui, "####### Poly counts high on following segments ####### ", Effect::Outlined);
            gui.PopColor();
            m_PolyWarning = true;
        }
        gui.PushColor(count > kPolyAlarmCount ? eng::Color(1, 0, 0) : eng::Color(1, 0.92f, 0.016f));
        TKUtility::Label(gui, "'" + segment->Name() + "' Sequential Poly Count: " + std::to_string(count), Effect::Outlined);
        gui.PopColor();
    }
    if (m_PolyWarning) gui.EndArea();
}

void TKMain::DrawWindows(eng::gui::Gui& gui) {
    static int errorsSeen = 0;
    // Several errors between two passes change the count but open the window once. The value last
    // seen is static, so it carries over from one editor to the next and old errors do not open
    // the window again.
    if (int errors = g_ErrorsCaptured.load(); errors != errorsSeen) {
        errorsSeen = errors;
        OpenLogs();  // an error opens the log window; warnings do not
    }
    BaseWindow::DrawAllWindows(gui);
}

// ------------------------------------------------------------------ store

void TKMain::Load() {
    // the store client logs "Load" itself: one line per download
    TKDataStore::Instance()->Load();
}

void TKMain::OnTileLoad(const std::string& name, const std::string& text) try {
    std::string error;
    auto node = eng::ReadJson(text, &error);
    if (!node) {
        eng::Log::Error("TKMain.OnTileLoad: the record of tile " + name + " is not JSON: " + error);
        return;
    }
    ParseTile(*node);
    // Reached for every text that is valid JSON, including a record that ParseTile refuses with an
    // error of its own.
    m_HasEverDownloaded = true;
    m_LastUpdateTime = eng::Clock::Current().UtcNow();
} catch (const std::exception& e) {
    // one bad record must not stop the rest of the download
    eng::Log::Error("TKMain.OnTileLoad: tile " + name + " could not be read: " + e.what());
}

void TKMain::OnSegmentLoad(const std::string& name, const std::string& text) try {
    std::string error;
    auto node = eng::ReadJson(text, &error);
    if (!node) {
        eng::Log::Error("TKMain.OnSegmentLoad: the record of segment " + name + " is not JSON: " + error);
        return;
    }
    // The name from the event is passed along and takes precedence over the "Name" in the record.
    ParseSegment(name, *node);
    m_HasEverDownloaded = true;
    m_LastUpdateTime = eng::Clock::Current().UtcNow();
} catch (const std::exception& e) {
    eng::Log::Error("TKMain.OnSegmentLoad: segment " + name + " could not be read: " + e.what());
}

void TKMain::OnRenameSuccess(const std::string& oldName, const std::string& newName, bool isTile) {
    if (isTile) {
        auto tile = GetTileByName(oldName);
        if (!tile) return;
        // The views share this record, so they all show the new name at once.
        tile->Name = newName;
        // The store keeps the record text it was sent, whose "Name" is still the old one, and a
        // download names tiles by that text: send the tile again under its new name.
        tile->SetIsDirty(true);
        // Segments store their tiles by name, so each one that uses the tile has to be sent again
        // as well. The temp save below then sends the tile and these segments together.
        for (auto& segment : m_MasterSegments)
            for (auto& view : segment->m_Tiles)
                if (view && view->data == tile) segment->SetIsDirty(true);
        Save(TempFileName, true);
    } else {
        for (auto& segment : m_MasterSegments)
            if (segment->Name() == oldName) {
                segment->SetName(newName);
                break;
            }
    }
}

void TKMain::OnDeleteResponse(const std::string& name, bool isTile) {
    if (isTile) {
        // The local record is removed when the store's answer arrives, and an unknown name is
        // ignored.
        if (auto tile = GetTileByName(name)) DeleteTile(tile);
    } else if (auto segment = GetSegmentByName(name)) {
        DeleteSegment(segment);
    }
}

void TKMain::StartTest() {
    Vantrel::GameEngine::ZKSegmentManager::EditorReset();
    // Clear drops every subscriber of these events, not only this editor, so an answer that
    // arrives during the test reaches no handler. The ids are zeroed to match.
    TKDataStore::OnTileLoad.Clear();
    TKDataStore::OnSegmentLoad.Clear();
    TKDataStore::OnRenameSuccess.Clear();
    TKDataStore::OnDeleteResponse.Clear();
    m_TileLoadId = m_SegmentLoadId = m_RenameId = m_DeleteId = 0;
    // The save comes before the flag is set and the instance is given up, so the temp pair on disk
    // holds the current state when the test begins. The callbacks it leaves with the store hold
    // weak pointers to records and not to this editor.
    Save(TempFileName, true);
    IsInTestingMode = true;
    BaseWindow::DestroyAllWindows();
    Instance.Reset();
    eng::Engine::Get().Scenes().LoadScene("main");
}

// ------------------------------------------------------------------ records

std::shared_ptr<TKTileData> TKMain::GetTileByName(std::string_view name) const {
    // Names are compared exactly, case included, and the first match wins. A null result means
    // there is no such tile, which callers have to check.
    for (auto& t : m_MasterTiles)
        if (t->Name == name) return t;
    return nullptr;
}

std::shared_ptr<TKSegmentInstance> TKMain::GetSegmentByName(std::string_view name) const {
    for (auto& s : m_MasterSegments)
        if (s->Name() == name) return s;
    return nullptr;
}

void TKMain::ParseTile(const Node& node) {
    std::string error;
    auto tile = TKTileData::CreateFromJSONNode(node, &error);
    if (!tile) {
        eng::Log::Error("TKMain.ParseTile: " + error);
        return;
    }
    // A record that was just read matches its source, so it must not be sent back by the next
    // online save.
    tile->SetIsDirty(false);
    // A name that is already in the list is skipped, so reading the same tile again does not
    // overwrite edits held in memory or cut the views loose from their record.
    for (auto it = m_MasterTiles.rbegin(); it != m_MasterTiles.rend(); ++it)
        if ((*it)->Name == tile->Name) return;  // the first one stays
    m_MasterTiles.push_back(std::move(tile));
}

void TKMain::ParseSegment(const std::string& name, const Node& node) {
    if (!node.is_object()) {
        eng::Log::Error("TKMain.ParseSegment: a segment record is not a JSON object" +
                        (name.empty() ? std::string() : ": " + name));
        return;
    }
    auto segment = std::make_shared<TKSegmentInstance>();
    // A download passes the segment's name in; records from a file come with an empty name and use
    // their own "Name".
    segment->SetName(name.empty() ? Json::Text(node, "Name") : name);
    // one guarded step: a location that is not a spawn location ends it
    segment->SetMaxPolyCount(Json::ToInt(Json::Text(node, "MaxPolyCount")));
    segment->SetShouldTest(Json::ToBool(Json::Text(node, "ShouldTest")));
    if (segment->ShouldTest()) eng::Log::Info("Should test: " + segment->Name());
    std::string location = Json::Text(node, "location");
    TKSegmentInstance::SegmentSpawnLoc loc{};
    // An unknown location is not fatal: the segment keeps its default location, "EditorDev" is not
    // read, and the distances and tiles below are still taken over.
    if (Vantrel::GameEngine::TryParseName(location, loc)) {
        segment->SetSegmentLocation(loc);
        segment->m_IsEditorDevVersion = Json::ToBool(Json::Text(node, "EditorDev"));
    } else {
        eng::Log::Warning("Exception on le parsing: Requested value '" + location + "' was not found.");
    }
    segment->SetMinSpawn(Json::ToFloat(Json::Text(node, "MinSpawnDistance")));
    segment->SetMaxSpawn(Json::ToFloat(Json::Text(node, "MaxSpawnDistance")));
    // Each entry gets its own view, so a tile listed twice appears twice while both views share
    // one record. A name that matches no loaded tile is left out, which is why tiles have to be
    // loaded before segments.
    if (const Node* tiles = Json::Member(node, "Tiles"); tiles && tiles->is_array())
        for (const Node& entry : *tiles)
            if (auto tile = GetTileByName(Json::NodeText(entry)))
                segment->AddTileToSegment(std::make_shared<TKTileInstance>(tile), false);
    segment->m_NameChanged = false;
    // Cleared last, after the setters and the added tiles, so that no change mark from building
    // the segment survives and leads to a needless upload.
    segment->SetIsDirty(false);
    m_MasterSegments.push_back(std::move(segment));
}

// ------------------------------------------------------------------ files

void TKMain::Save(std::string_view baseName, bool online) {
    eng::Log::Info("Save");
    std::string base(baseName);
    std::string segments = "{\"Version\":1,\"Level\":\"default\",\"Segments\":[";
    for (size_t i = 0; i < m_MasterSegments.size(); ++i) {
        auto& segment = m_MasterSegments[i];
        std::string text = segment->ConstructJSONString();
        // The files receive every record, while the store is sent only those changed since their
        // last upload.
        if (online && segment->IsDirty()) {
            std::weak_ptr<TKSegmentInstance> weak = segment;
            std::string name = segment->Name();
            // The flag is cleared before the request goes out. An edit made while the request is
            // running sets it again and is sent by the next save; clearing it on success would
            // lose that edit. If the store refuses, the callback sets the flag back.
            segment->SetIsDirty(false);
            TKDataStore::Instance()->Add(name, text, false, [weak, name](bool stored) {
                if (stored) return;
                if (auto s = weak.lock()) s->SetIsDirty(true);
                eng::Log::Warning("The level store did not take segment " + name + "; it stays unsaved");
            });
        }
        // The comma goes before every record but the first, so two records give "A,B" and an empty
        // list stays valid JSON.
        if (i) segments += ',';
        segments += text;
    }
    segments += "]}";
    MWFile::WriteAllText(base + "_segments.json", segments);

    std::string tiles = "{\"Version\":1,\"Tiles\":[";
    for (size_t i = 0; i < m_MasterTiles.size(); ++i) {
        auto& tile = m_MasterTiles[i];
        std::string text = tile->ConstructJSONString();
        if (online && tile->IsDirty()) {
            // The weak pointer lets the tile be deleted while its request is still open; the
            // callback then only logs the failure.
            std::weak_ptr<TKTileData> weak = tile;
            std::string name = tile->Name;
            tile->SetIsDirty(false);
            // The third argument tells the store which kind of record this is: true for a tile,
            // false for a segment.
            TKDataStore::Instance()->Add(name, text, true, [weak, name](bool stored) {
                if (stored) return;
                if (auto t = weak.lock()) t->SetIsDirty(true);
                eng::Log::Warning("The level store did not take tile " + name + "; it stays unsaved");
            });
        }
        if (i) tiles += ',';
        tiles += text;
    }
    tiles += "]}";
    MWFile::WriteAllText(base + "_tiles.json", tiles);
}

void TKMain::Load(std::string_view baseName) {
    // After a pair has been read, the packaged-data pair is read once more in the same way;
    // that second read never leads to a third.
    if (ReadPair(baseName) && baseName != LevelDataFileName) ReadPair(LevelDataFileName);
}

bool TKMain::ReadPair(std::string_view baseName) {
    std::string base(baseName);
    std::string tilesPath = base + "_tiles.json", segmentsPath = base + "_segments.json";
    // Both files are needed, because segments refer to tiles by name and one file alone would give
    // an incomplete level.
    if (!MWFile::Exists(tilesPath) || !MWFile::Exists(segmentsPath)) {
        eng::Log::Info("Tile/Segment file doesn't exist");
        return false;
    }
    // Both files are read and parsed as JSON before any record is taken over, so a broken second
    // file leaves the master lists as they were.
    Node tiles, segments;
    try {
        auto read = [](const std::string& path) {
            std::string error;
            auto node = eng::ReadJson(MWFile::ReadAllText(path), &error);
            // Throwing here sends bad JSON down the same path as a failed read, so both end in one
            // log line and a false result.
            if (!node) throw std::runtime_error(path + ": " + error);
            return std::move(*node);
        };
        tiles = read(tilesPath);
        segments = read(segmentsPath);
    } catch (const std::exception& e) {
        eng::Log::Error("Error Loading [" + base + "]: " + e.what());
        return false;
    }
    // Tiles go in first so that ParseSegment can find them. A missing or wrongly typed list counts
    // as empty, and the result is true even if single records were refused.
    if (const Node* list = Json::Member(tiles, "Tiles"); list && list->is_array())
        for (const Node& t : *list) ParseTile(t);
    if (const Node* list = Json::Member(segments, "Segments"); list && list->is_array())
        for (const Node& s : *list) ParseSegment(s);
    return true;
}
