#include "editor/TKMain.h"

#include <stdexcept>

#include "editor/TKSegmentInstance.h"
#include "editor/TKTileInstance.h"
#include "foundation/studio/MWFile.h"
#include "leveldata/TKDataStore.h"
#include "leveldata/TKTileData.h"
#include "leveldata/TKUtility.h"
#include "platform/data/json_read.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"

using Json = TKUtility::JSONParsing;
using Morrowick::IO::MWFile;

// ------------------------------------------------------------------ lifecycle

void TKMain::Awake() {
    Instance = this;
    m_TileLoadId = TKDataStore::OnTileLoad.Subscribe(
        [this](const std::string& n, const std::string& t) { OnTileLoad(n, t); });
    m_SegmentLoadId = TKDataStore::OnSegmentLoad.Subscribe(
        [this](const std::string& n, const std::string& t) { OnSegmentLoad(n, t); });
    m_RenameId = TKDataStore::OnRenameSuccess.Subscribe(
        [this](const std::string& o, const std::string& n, bool isTile) { OnRenameSuccess(o, n, isTile); });
}

void TKMain::Start() {
    if (!IsInTestingMode) Load();
}

void TKMain::OnDestroy() {
    // the store's events outlive the editor's scene: nothing may call into a gone editor
    TKDataStore::OnTileLoad.Unsubscribe(m_TileLoadId);
    TKDataStore::OnSegmentLoad.Unsubscribe(m_SegmentLoadId);
    TKDataStore::OnRenameSuccess.Unsubscribe(m_RenameId);
    if (Instance.Get() == this) Instance.Reset();
}

// ------------------------------------------------------------------ store

void TKMain::Load() {
    // the store client logs "Load" itself: one line per download
    TKDataStore::Instance()->Load();
}

void TKMain::OnTileLoad(const std::string& name, const std::string& text) {
    std::string error;
    auto node = eng::ReadJson(text, &error);
    if (!node) {
        eng::Log::Error("TKMain.OnTileLoad: the record of tile " + name + " is not JSON: " + error);
        return;
    }
    ParseTile(*node);
    m_HasEverDownloaded = true;
    m_LastUpdateTime = eng::Clock::Current().UtcNow();
}

void TKMain::OnSegmentLoad(const std::string& name, const std::string& text) {
    std::string error;
    auto node = eng::ReadJson(text, &error);
    if (!node) {
        eng::Log::Error("TKMain.OnSegmentLoad: the record of segment " + name + " is not JSON: " + error);
        return;
    }
    ParseSegment(name, *node);
    m_HasEverDownloaded = true;
    m_LastUpdateTime = eng::Clock::Current().UtcNow();
}

void TKMain::OnRenameSuccess(const std::string& oldName, const std::string& newName, bool isTile) {
    if (isTile) {
        auto tile = GetTileByName(oldName);
        if (!tile) return;
        tile->Name = newName;
        // The store keeps the record text it was sent, whose "Name" is still the old one, and a
        // download names tiles by that text: send the tile again under its new name.
        tile->SetIsDirty(true);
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

// ------------------------------------------------------------------ records

std::shared_ptr<TKTileData> TKMain::GetTileByName(std::string_view name) const {
    for (auto& t : m_MasterTiles)
        if (t->Name == name) return t;
    return nullptr;
}

void TKMain::ParseTile(const Node& node) {
    std::string error;
    auto tile = TKTileData::CreateFromJSONNode(node, &error);
    if (!tile) {
        eng::Log::Error("TKMain.ParseTile: " + error);
        return;
    }
    tile->SetIsDirty(false);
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
    segment->SetName(name.empty() ? Json::Text(node, "Name") : name);
    // one guarded step: a location that is not a spawn location ends it
    segment->SetMaxPolyCount(Json::ToInt(Json::Text(node, "MaxPolyCount")));
    segment->SetShouldTest(Json::ToBool(Json::Text(node, "ShouldTest")));
    if (segment->ShouldTest()) eng::Log::Info("Should test: " + segment->Name());
    std::string location = Json::Text(node, "location");
    TKSegmentInstance::SegmentSpawnLoc loc{};
    if (Vantrel::GameEngine::TryParseName(location, loc)) {
        segment->SetSegmentLocation(loc);
        segment->m_IsEditorDevVersion = Json::ToBool(Json::Text(node, "EditorDev"));
    } else {
        eng::Log::Warning("Exception on le parsing: Requested value '" + location + "' was not found.");
    }
    segment->SetMinSpawn(Json::ToFloat(Json::Text(node, "MinSpawnDistance")));
    segment->SetMaxSpawn(Json::ToFloat(Json::Text(node, "MaxSpawnDistance")));
    if (const Node* tiles = Json::Member(node, "Tiles"); tiles && tiles->is_array())
        for (const Node& entry : *tiles)
            if (auto tile = GetTileByName(Json::NodeText(entry)))
                segment->m_Tiles.push_back(std::make_shared<TKTileInstance>(tile));
    segment->m_NameChanged = false;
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
        if (online && segment->IsDirty()) {
            TKDataStore::Instance()->Add(segment->Name(), text, false);
            segment->SetIsDirty(false);
        }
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
            TKDataStore::Instance()->Add(tile->Name, text, true);
            tile->SetIsDirty(false);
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
    if (!MWFile::Exists(tilesPath) || !MWFile::Exists(segmentsPath)) {
        eng::Log::Info("Tile/Segment file doesn't exist");
        return false;
    }
    Node tiles, segments;
    try {
        auto read = [](const std::string& path) {
            std::string error;
            auto node = eng::ReadJson(MWFile::ReadAllText(path), &error);
            if (!node) throw std::runtime_error(path + ": " + error);
            return std::move(*node);
        };
        tiles = read(tilesPath);
        segments = read(segmentsPath);
    } catch (const std::exception& e) {
        eng::Log::Error("Error Loading [" + base + "]: " + e.what());
        return false;
    }
    if (const Node* list = Json::Member(tiles, "Tiles"); list && list->is_array())
        for (const Node& t : *list) ParseTile(t);
    if (const Node* list = Json::Member(segments, "Segments"); list && list->is_array())
        for (const Node& s : *list) ParseSegment(s);
    return true;
}
