#pragma once
// The level editor's main behaviour: its master lists of tiles and segments, the workspace of
// views being edited and the selection, the queue of work the GUI hands to the next frame, the
// camera and keys, the captured log, the download from the level store, the saving and loading
// of the pair of level files in the in-memory file table, and the test launch into the run.
//
// Two forms are drawn: the device panel alone (the phone form: download, test speed, "Play! "),
// and, at a desktop, the toolbox, hierarchy, inspectors and status around a device panel in the
// middle, since a desktop designer has no other way to fill the workspace. The setting
// EDITOR_PHONE_FORM=1 keeps to the phone form.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/time/datetime.h"

namespace Vantrel::GameEngine {
class csSmoothFollow;
}

namespace eng {
class Camera;
class GameObject;
namespace gui {
class Gui;
}
}  // namespace eng
class TKTileData;
class TKBaseInstance;
class TKSegmentInstance;
class TKTileInstance;

// One captured log line.
struct TKLog {
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    LogType LType = LogType::Log;
    std::string Message;
};

class TKMain : public eng::Component {
    ENG_CLASS("TKMain")

    using Node = nlohmann::ordered_json;
    using Operation = std::function<void()>;

    // Set by the test launch and never cleared: the run's level loaders then read the working
    // pair from the in-memory file table, and the editor skips its download and per-frame work.
    static inline bool IsInTestingMode = false;
    static inline eng::Ref<TKMain> Instance;
    // Run speed chosen on the device panel; the remote minimum until first read.
    static float TestingSpeed();
    static void SetTestingSpeed(float value);
    static inline bool IsIncrementingSpeed = false;
    // Draw the desktop panels as well as the device panel (off in the phone form).
    static inline bool DrawDesktopPanels = true;

    // Base names of a pair of level files: base + "_tiles.json" and base + "_segments.json".
    static constexpr std::string_view TempFileName = "tempeditorfile";
    static constexpr std::string_view LevelDataFileName = "Assets/Resources/JSON/LevelData/ServerData";
    static constexpr float kWorkspaceSpacing = 79.98f;
    static constexpr size_t kMaxDebugLogs = 5000;
    static constexpr float kMinGridstep = 0.1f;
    // The panels' widths: the toolbox's buttons fit their texts in the window's font.
    static constexpr float kToolboxWidth = 112, kToolboxButtonWidth = 96, kHierarchyWidth = 240;
    // A segment whose six heaviest tiles in a row hold more triangles than this is listed in
    // the warning (in red above the alarm count).
    static constexpr int kPolyWarningCount = 25000, kPolyAlarmCount = 30000;
    static constexpr std::string_view kEmptyWorkspaceText =
        "Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so.";

    // ---- the queue: GUI handlers hand their work to the start of the next frame
    static void Queue(Operation op);
    // Runs the operations queued before the call, newest first; a failing one is logged as an
    // error and dropped. Operations queued meanwhile wait for the next call.
    void RunPendingOperations();
    std::vector<Operation> PendingGUIOperations;

    // ---- store and files
    // Logs "Load" and starts the store download.
    void Load();
    // Reads the pair under the base from the in-memory file table: tiles, then segments.
    void Load(std::string_view baseName);
    // Writes the segments file, then the tiles file, under the base; online, every dirty record
    // is also sent to the level store and made clean. A record the store does not take is made
    // dirty again, with a warning, so the next save sends it once more.
    void Save(std::string_view baseName, bool online = true);
    // Adds a clean tile record unless one of that name is already there (the first one stays).
    void ParseTile(const Node& node);
    // Adds a clean segment named by the given name, or by its "Name" when the name is empty.
    void ParseSegment(const std::string& name, const Node& node);
    void ParseSegment(const Node& node) { ParseSegment(std::string(), node); }
    std::shared_ptr<TKTileData> GetTileByName(std::string_view name) const;
    std::shared_ptr<TKSegmentInstance> GetSegmentByName(std::string_view name) const;

    // Level-store callbacks.
    void OnTileLoad(const std::string& name, const std::string& text);
    void OnSegmentLoad(const std::string& name, const std::string& text);
    void OnRenameSuccess(const std::string& oldName, const std::string& newName, bool isTile);
    void OnDeleteResponse(const std::string& name, bool isTile);

    // Saves the working pair online, switches to testing mode and loads the run's scene.
    void StartTest();

    // ---- workspace and selection
    void AddToWorkspace(const std::shared_ptr<TKSegmentInstance>& segment);
    void AddToWorkspace(const std::shared_ptr<TKTileInstance>& tile);
    void AddToWorkspace(const std::shared_ptr<TKTileData>& record);
    void AddToSegment(const std::shared_ptr<TKTileData>& record);
    void RemoveFromWorkspace(const std::shared_ptr<TKSegmentInstance>& segment);
    void RemoveFromWorkspace(const std::shared_ptr<TKTileInstance>& tile);
    // Both take the views' models out of the scene; a deleted tile also leaves every segment
    // that held it (those segments become dirty), so no saved segment names a missing tile.
    void DeleteSegment(const std::shared_ptr<TKSegmentInstance>& segment);
    void DeleteTile(const std::shared_ptr<TKTileData>& record);
    // A plain click selects only the view (nothing when it is already the only one); with Ctrl
    // held it toggles the view in the selection.
    void SetSelectedHeirarchyObject(const std::shared_ptr<TKBaseInstance>& view);
    bool IsObjectSelected(const TKBaseInstance* view) const;
    void UnselectObjectIfSelected(const std::shared_ptr<TKBaseInstance>& view);
    void UnselectAllObjects();
    // Lays the workspace out: segment i at i x 79.98, loose tile j after the segments.
    void RefreshLayout();

    // ---- creating records (each new record is saved online at once, being dirty)
    std::shared_ptr<TKSegmentInstance> CreateNewSegment(const std::string& name);
    void CreateNewSegmentInWorkspace(const std::string& name);
    std::shared_ptr<TKTileInstance> CreateNewTile(const std::string& name);
    void CreateNewTileInWorkspace(const std::string& name);
    // The new tile joins the segment, whose row opens.
    void CreateNewTileInSegment(const std::shared_ptr<TKSegmentInstance>& segment, const std::string& name);

    // ---- the desktop panels' windows (one of each, reused)
    void OpenRenameDialog(const std::string& name, bool isTile);
    void OpenSegmentExplorer();
    void OpenTileExplorer();
    void OpenLogs();
    void OpenCoinSettings();
    void OpenCreateSegmentDialog();
    // For a segment, the new tile goes into it; without one, into the workspace.
    void OpenCreateTileDialog(const std::shared_ptr<TKSegmentInstance>& segment);
    // What is wrong with a name that would break a level file or the store (not UTF-8; a quote,
    // a backslash or a control character; nothing but blanks), for the dialogs to show; empty
    // for a name that may be used.
    static std::string NameRefusal(std::string_view name);
    static bool IsValidName(std::string_view name) { return NameRefusal(name).empty(); }

    // ---- log capture (any thread may log; lines are kept in order)
    static std::vector<TKLog> DebugLogs();
    static void ClearDebugLogs();

    // ---- the device panel
    // Draws the panel inside the region (the whole screen in the phone form).
    bool OnGUI_LiveDevice(eng::gui::Gui& gui, eng::Rect region);

    std::vector<std::shared_ptr<TKSegmentInstance>> m_MasterSegments;
    std::vector<std::shared_ptr<TKTileData>> m_MasterTiles;
    std::vector<std::shared_ptr<TKSegmentInstance>> m_WorkspaceSegments;
    std::vector<std::shared_ptr<TKTileInstance>> m_WorkspaceTiles;
    std::vector<std::shared_ptr<TKBaseInstance>> m_SelectedHierarchyObjects;
    bool RequiresRefresh = false;
    bool m_HasEverDownloaded = false;
    eng::DateTime m_LastUpdateTime;
    float m_CameraZoom = 1, m_CameraHeight = 1;
    // Set by the GUI pass when the pointer is over a panel; read by the next frame's camera and
    // mouse pick, then cleared.
    bool HasInteractedWithGUILastFrame = false;
    bool m_PolyWarning = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;
    void OnPostRender() override;

private:
    bool ReadPair(std::string_view baseName);
    void InitCameraSettings();
    void UpdateCamera(float dt);
    // Up and Down, and the mouse wheel unless the pointer was over a panel in the last pass.
    void UpdateZoom(float dt);
    // The grid step and test speed keys.
    void UpdateGrid(float dt);
    void PickWithMouse();
    void DrawDesktopGUI(eng::gui::Gui& gui);
    // Each says whether the pointer is over it.
    bool DrawToolbox(eng::gui::Gui& gui);
    bool DrawHierarchy(eng::gui::Gui& gui);
    void DrawStatus(eng::gui::Gui& gui, eng::Rect rect);
    // Lists the master segments whose poly count is over the warning count.
    void DrawPolyCountWarning(eng::gui::Gui& gui, eng::Rect rect);
    void DrawWindows(eng::gui::Gui& gui);
    static void CaptureLog(int level, const std::string& text);

    int m_TileLoadId = 0, m_SegmentLoadId = 0, m_RenameId = 0, m_DeleteId = 0, m_LogListener = 0;
    eng::Ref<eng::Camera> m_MainCamera;
    eng::Ref<eng::GameObject> m_CameraTarget;
    // the run's follow rig on the main camera: it stands behind and above the camera target
    eng::Ref<Vantrel::GameEngine::csSmoothFollow> m_SmoothFollowCamera;
    eng::Vector3 m_CameraTargetPosition, m_CameraTargetTargetPosition;
    eng::Vector2 m_WorkspaceHierarchyScrollVector;
    eng::Vector2 m_LastScreenSize;

    static inline std::mutex s_LogMutex;
    static inline std::deque<TKLog> s_DebugLogs;
};
