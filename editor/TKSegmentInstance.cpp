/*
 * Keeps an ordered list of tile views and turns it into a JSON segment object, a row of models in
 * the scene and an inspector. A tile's index fixes its z position, so a swap or a removal is
 * followed by _RefreshPositions. A tile picks its model by asking its segment for the location, so
 * both the tile's parent and the segment's location must be set before the tile enters the scene.
 * Inspector actions that rebuild models are handed to TKMain::Queue together with a shared pointer
 * that keeps the segment alive until they run.
 */
#include "editor/TKSegmentInstance.h"

#include "editor/TKTileInstance.h"
#include "leveldata/TKTileData.h"
#include "leveldata/TKUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"

using Json = TKUtility::JSONParsing;
using eng::gui::Effect;
using eng::gui::Style;
namespace GE = Vantrel::GameEngine;

TKSegmentInstance::~TKSegmentInstance() {
    // The tile models are laid under this object. Get() gives null when the segment is not in the
    // scene, and then there is nothing to destroy.
    if (auto* parent = m_RenderParent.Get()) eng::Destroy(parent);
}

void TKSegmentInstance::SetMinSpawn(float value) {
    // Setting the same value again must not mark the segment dirty; the other setters keep the
    // same rule.
    if (value == m_MinSpawn) return;
    m_MinSpawn = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetMaxSpawn(float value) {
    if (value == m_MaxSpawn) return;
    m_MaxSpawn = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetMaxPolyCount(int value) {
    if (value == m_MaxPolyCount) return;
    m_MaxPolyCount = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetShouldTest(bool value) {
    if (value == m_ShouldTest) return;
    m_ShouldTest = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetEditorDev(bool value) {
    if (value == m_IsEditorDevVersion) return;
    m_IsEditorDevVersion = value;
    m_IsDirty = true;
}

void TKSegmentInstance::SetSegmentLocation(SegmentSpawnLoc value) {
    if (value == m_SegmentLocation) return;
    // Stored before the tiles are touched, because each tile reads the location back from its
    // segment while it builds its new model.
    m_SegmentLocation = value;
    m_IsDirty = true;
    if (auto* parent = m_RenderParent.Get()) {
        for (size_t i = 0; i < m_Tiles.size(); ++i) {
            // Taking a tile out clears the scene parent it remembers, so it is added again under
            // the same render parent. Its position is set in between, as the new model is placed
            // from m_Position: the tile at index 2 starts at z = 2 * kTileLength.
            m_Tiles[i]->_RemoveFromScene();
            m_Tiles[i]->m_Position = {0, 0, static_cast<float>(i) * TKTileInstance::kTileLength};
            m_Tiles[i]->_AddToScene(&parent->transform());
        }
    }
}


std::string TKSegmentInstance::ConstructJSONString() const {
    std::string s = "{";
    Json::AppendKeyValueJSONPair("Name", m_Name, s);
    s += ',';
    Json::AppendKeyValueJSONPair("ShouldTest", m_ShouldTest, s);
    s += ',';
    Json::AppendKeyValueJSONPair("EditorDev", m_IsEditorDevVersion, s);
    s += ',';
    Json::AppendKeyValueJSONPair("MaxPolyCount", m_MaxPolyCount, s);
    s += ',';
    Json::AppendKeyValueJSONPair("location", std::string(Vantrel::GameEngine::NameOf(m_SegmentLocation)), s);
    s += ",\"Tiles\":[";
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i) s += ',';
        const auto& view = m_Tiles[i];
        // A view without a record still writes an empty name, so the array keeps one entry for
        // each tile and the order of the others holds.
        s += Json::Quote(view && view->data ? view->data->Name : std::string());
    }
    s += "],";
    Json::AppendKeyValueJSONPair("MinSpawnDistance", Json::FloatText(m_MinSpawn), s);
    s += ',';
    Json::AppendKeyValueJSONPair("MaxSpawnDistance", Json::FloatText(m_MaxSpawn), s);
    s += ',';
    Json::AppendKeyValueJSONPair("TimeUntilNextAllowed", "0", s);
    s += '}';
    return s;
}

// ------------------------------------------------------------------ tiles

void TKSegmentInstance::AddTileToSegment(std::shared_ptr<TKTileInstance> tile, bool addToScene) {
    if (!tile) return;
    // the parent first: the model a tile gets depends on its segment's area
    tile->SetCurrentParent(std::static_pointer_cast<TKSegmentInstance>(weak_from_this().lock()));
    // Pushed before the layout below, which takes size() - 1 as the index of the new tile: the
    // third tile gets index 2.
    m_Tiles.push_back(tile);
    m_IsDirty = true;
    if (addToScene)
        if (auto* parent = m_RenderParent.Get()) {
            tile->m_Position = {0, 0, static_cast<float>(m_Tiles.size() - 1) * TKTileInstance::kTileLength};
            tile->_AddToScene(&parent->transform());
        }
}

void TKSegmentInstance::RemoveTileFromList(const std::shared_ptr<TKTileInstance>& tile) {
    auto it = std::find(m_Tiles.begin(), m_Tiles.end(), tile);
    if (it == m_Tiles.end()) return;
    // The model goes while the tile still has its parent; the erase follows, and then the tiles
    // behind move up to close the gap. The argument may refer to an element of m_Tiles itself, so
    // it must not be used after the erase.
    tile->_RemoveFromScene();
    tile->SetCurrentParent(nullptr);
    m_Tiles.erase(it);
    m_IsDirty = true;
    _RefreshPositions();
}

bool TKSegmentInstance::RemoveTilesOfRecord(const TKTileData* record) {
    bool removed = false;
    // Runs from the back, since an erase shifts only the later elements, which have been checked
    // already. One record may have several views in the segment.
    for (size_t i = m_Tiles.size(); i-- > 0;)
        if (m_Tiles[i] && m_Tiles[i]->data.get() == record) {
            // A copy, not a reference into m_Tiles: the erase inside RemoveTileFromList would
            // change the element under a reference.
            auto tile = m_Tiles[i];
            RemoveTileFromList(tile);
            removed = true;
        }
    return removed;
}

void TKSegmentInstance::MoveTileUpList(const std::shared_ptr<TKTileInstance>& tile) {
    auto it = std::find(m_Tiles.begin(), m_Tiles.end(), tile);
    if (it == m_Tiles.end() || it == m_Tiles.begin()) return;
    // With tiles A, B, C, moving C up gives A, C, B. Only the list changes here; the models follow
    // in _RefreshPositions.
    std::iter_swap(it, it - 1);
    m_IsDirty = true;  // the new order must reach the store
    _RefreshPositions();
}

void TKSegmentInstance::MoveTileDownList(const std::shared_ptr<TKTileInstance>& tile) {
    auto it = std::find(m_Tiles.begin(), m_Tiles.end(), tile);
    if (it == m_Tiles.end() || it + 1 == m_Tiles.end()) return;
    std::iter_swap(it, it + 1);
    m_IsDirty = true;
    _RefreshPositions();
}

int TKSegmentInstance::GetPolysAtTileIndex(int index) const {
    // An index outside the list counts as 0 polys, which lets GetMaxPolys run its window past the
    // end without a check of its own.
    if (index < 0 || index >= static_cast<int>(m_Tiles.size()) || !m_Tiles[static_cast<size_t>(index)]) return 0;
    return m_Tiles[static_cast<size_t>(index)]->_GetPolyCountIncludingChildren();
}

int TKSegmentInstance::GetMaxPolys(int n) const {
    int best = 0;
    // Tries a window of n tiles from each start. With counts 100, 300, 200 and n = 2 the sums are
    // 400, 500 and 200, so the result is 500. An empty segment gives 0.
    for (int start = 0; start < static_cast<int>(m_Tiles.size()); ++start) {
        int sum = 0;
        for (int k = 0; k < n; ++k) sum += GetPolysAtTileIndex(start + k);
        best = std::max(best, sum);
    }
    return best;
}

// ------------------------------------------------------------------ scene

void TKSegmentInstance::_AddToScene(eng::Transform* parent) {
    // An existing render parent is kept, and the parent argument is then not used. The tiles are
    // laid out again in either case.
    if (!m_RenderParent.Get()) m_RenderParent = eng::CreateGameObject(m_Name, parent);
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        m_Tiles[i]->SetCurrentParent(std::static_pointer_cast<TKSegmentInstance>(weak_from_this().lock()));
        m_Tiles[i]->m_Position = {0, 0, static_cast<float>(i) * TKTileInstance::kTileLength};
        m_Tiles[i]->_AddToScene(&m_RenderParent->transform());
    }
}

void TKSegmentInstance::_SetPosition(eng::Vector3 position) {
    if (auto* parent = m_RenderParent.Get()) parent->transform().SetLocalPosition(position);
}

void TKSegmentInstance::_RemoveFromScene() {
    // The tiles go first, so that they and their children let go of their own models before the
    // object above them is destroyed.
    for (auto& tile : m_Tiles) tile->_RemoveFromScene();
    if (auto* parent = m_RenderParent.Get()) eng::Destroy(parent);
    // Cleared so that the next _AddToScene creates a new parent object.
    m_RenderParent = nullptr;
}

void TKSegmentInstance::_RefreshPositions() {
    // Moves the models that exist without building them again; a tile outside the scene just
    // stores its position for later.
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        m_Tiles[i]->_SetPosition({0, 0, static_cast<float>(i) * TKTileInstance::kTileLength});
}

eng::Vector3 TKSegmentInstance::_GetWorldPosition() const {
    if (auto* parent = m_RenderParent.Get()) return parent->transform().Position();
    return {};
}

eng::Transform* TKSegmentInstance::GetCurrentTransform() {
    auto* parent = m_RenderParent.Get();
    return parent ? &parent->transform() : nullptr;
}

// ------------------------------------------------------------------ GUI

void TKSegmentInstance::_DrawExpandedGUI(eng::gui::Gui& gui, int level) {
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        // The index serves as the id, because two views of one record would show the same name.
        gui.PushId(std::to_string(i));
        m_Tiles[i]->_DrawGUIInHierarchy(gui, level);
        gui.PopId();
    }
}

namespace {

// Built once, in the order of the entries table, so an index picked in the popup is also an index
// into that table.
const std::vector<std::string>& LocationNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& [v, name] : GE::kSegmentSpawnLocNames.entries) n.emplace_back(name);
        return n;
    }();
    return names;
}

int LocationIndex(GE::SegmentSpawnLoc loc) {
    const auto& e = GE::kSegmentSpawnLocNames.entries;
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].first == loc) return static_cast<int>(i);
    // No entry has this location; the inspector must not use the result as an index.
    return -1;
}

// A spawn distance the user typed: a plain, finite, non-negative decimal.
bool ParseSpawn(const std::string& text, float& out) {
    if (text.empty()) return false;
    // Refuses signs, exponents and spaces, so "-3" and "1e5" fail here, while "1.2.3" gets through
    // to the parse below.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) return false;
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: for "1.2.3" the parse stops at the second dot and the text
    // is refused. out is written only on success.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

bool TKSegmentInstance::_DrawInspectorWindow(eng::gui::Gui& gui) {
    _DrawInspectorHeader(gui, "Segment Inspector");
    gui.BeginArea("Segment Inspector", InspectorRect(gui.ScreenSize()), Style::Box);
    _InspectorScrollVector = gui.BeginScroll("SegmentScroll", _InspectorScrollVector);
    gui.Label(m_Name, Style::LabelBold);
    gui.BeginRow();
    gui.Label("Polys: " + std::to_string(GetMaxPolys(6)));
    if (gui.Button("Rename")) {
        // Copied, as the dialog opens from the queue after this pass. The false marks a segment's
        // name; the tile inspector passes true.
        std::string name = m_Name;
        TKMain::Queue([name] {
            if (auto* main = TKMain::Instance.Get()) main->OpenRenameDialog(name, false);
        });
    }
    gui.EndRow();
    for (size_t i = 0; i < m_Tiles.size(); ++i)
        gui.Label("Poly Count (" + std::to_string(i) + "): " + std::to_string(GetPolysAtTileIndex(static_cast<int>(i))));
    gui.BeginRow();
    gui.Label("Type:");
    int loc = LocationIndex(m_SegmentLocation);
    int picked = m_LocationPopup.List(gui, "SegmentLocation", LocationNames(), loc);
    gui.EndRow();
    // A negative pick would index outside the entries table.
    if (picked != loc && picked >= 0) {
        auto self = std::static_pointer_cast<TKSegmentInstance>(shared_from_this());
        auto value = GE::kSegmentSpawnLocNames.entries[static_cast<size_t>(picked)].first;
        // Queued because a new location destroys and rebuilds the model of each tile in the scene,
        // which should not happen in the middle of drawing.
        TKMain::Queue([self, value] { self->SetSegmentLocation(value); });
    }
    // Each field shows the stored distance in every pass: a text that is not a distance of at
    // least 0 is dropped, and the field shows the stored value again. The two fields take a row
    // each, as side by side their labels would not fit the inspector.
    auto spawnField = [&](const char* label, const char* id, float value, void (TKSegmentInstance::*set)(float)) {
        gui.BeginRow();
        gui.Label(label);
        std::string typed = gui.TextField(id, Json::FloatText(value), kSpawnFieldWidth);
        gui.EndRow();
        float v = 0;
        // The setter runs only for a valid, different distance, so drawing an untouched field
        // changes nothing.
        if (ParseSpawn(typed, v) && v != value) (this->*set)(v);
    };
    spawnField("Min Spawn:", "MinSpawn", m_MinSpawn, &TKSegmentInstance::SetMinSpawn);
    spawnField("Max Spawn:", "MaxSpawn", m_MaxSpawn, &TKSegmentInstance::SetMaxSpawn);
    gui.BeginRow();
    if (gui.Button("Create New Tile")) {
        auto self = std::static_pointer_cast<TKSegmentInstance>(shared_from_this());
        TKMain::Queue([self] {
            if (auto* main = TKMain::Instance.Get()) main->OpenCreateTileDialog(self);
        });
    }
    if (gui.Button("Add Existing Tile")) {
        if (auto* main = TKMain::Instance.Get()) main->OpenTileExplorer();
    }
    gui.EndRow();
    if (gui.Button("Remove Segment From Workspace", Style::ButtonRed)) {
        auto self = std::static_pointer_cast<TKSegmentInstance>(shared_from_this());
        TKMain::Queue([self] {
            if (auto* main = TKMain::Instance.Get()) main->RemoveFromWorkspace(self);
        });
    }
    bool dev = gui.Toggle("EditorUseOnly", m_IsEditorDevVersion, "Editor Use Only:");
    // Set at once, not queued, as it only changes the mark and the dirty flag.
    if (dev != m_IsEditorDevVersion) SetEditorDev(dev);
    return EndInspector(gui, InspectorRect(gui.ScreenSize()));
}

int TKSegmentInstance::_GetPolyCountIncludingChildren() const {
    int n = 0;
    for (auto& tile : m_Tiles)
        if (tile) n += tile->_GetPolyCountIncludingChildren();
    return n;
}
