#pragma once
// The level editor's main behaviour: its master lists of tiles and segments, the download from
// the level store, and the saving and loading of the pair of level files in the in-memory file
// table. The workspace, selection, camera, panels and test launch join it with the rest of the
// editor.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/time/datetime.h"

class TKTileData;
class TKSegmentInstance;

class TKMain : public eng::Component {
    ENG_CLASS("TKMain")

    using Node = nlohmann::ordered_json;

    // Set by the test launch and never cleared: the run's level loaders then read the working
    // pair from the in-memory file table, and the editor skips its download and per-frame work.
    static inline bool IsInTestingMode = false;
    static inline eng::Ref<TKMain> Instance;

    // Base names of a pair of level files: base + "_tiles.json" and base + "_segments.json".
    static constexpr std::string_view TempFileName = "tempeditorfile";
    static constexpr std::string_view LevelDataFileName = "Assets/Resources/JSON/LevelData/ServerData";

    // Logs "Load" and starts the store download.
    void Load();
    // Reads the pair under the base from the in-memory file table: tiles, then segments.
    void Load(std::string_view baseName);
    // Writes the segments file, then the tiles file, under the base; online, every dirty record
    // is also sent to the level store and made clean.
    void Save(std::string_view baseName, bool online = true);

    // Adds a clean tile record unless one of that name is already there (the first one stays).
    void ParseTile(const Node& node);
    // Adds a clean segment named by the given name, or by its "Name" when the name is empty.
    void ParseSegment(const std::string& name, const Node& node);
    void ParseSegment(const Node& node) { ParseSegment(std::string(), node); }
    std::shared_ptr<TKTileData> GetTileByName(std::string_view name) const;

    // Level-store callbacks.
    void OnTileLoad(const std::string& name, const std::string& text);
    void OnSegmentLoad(const std::string& name, const std::string& text);
    void OnRenameSuccess(const std::string& oldName, const std::string& newName, bool isTile);

    std::vector<std::shared_ptr<TKSegmentInstance>> m_MasterSegments;
    std::vector<std::shared_ptr<TKTileData>> m_MasterTiles;
    bool m_HasEverDownloaded = false;
    eng::DateTime m_LastUpdateTime;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool ReadPair(std::string_view baseName);
    int m_TileLoadId = 0, m_SegmentLoadId = 0, m_RenameId = 0;
};
