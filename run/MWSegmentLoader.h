#pragma once
// Reads the segments file and files every segment into the static tables of ZKSegmentManager,
// by spawn location. One component in the main scene, registered when created; the static entry
// point acts on the registered loader. The tiles must be loaded first (segments name them), and
// the tables must be empty (ZKSegmentManager::EditorReset empties them between test runs).
//
// As strict as the tiles loader: a segment that names an unknown tile, an unknown location or an
// empty spawn speed refuses the whole file, and the tables stay as they were.
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "run/LevelLoadError.h"
#include "run/SegmentSpawnLoc.h"

namespace Vantrel::GameEngine {

class MWSegmentLoader : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MWSegmentLoader")

    static inline eng::Ref<MWSegmentLoader> m_Instance;

    // Reads the segments file of that resource name ("ServerData_segments", under
    // "JSON/LevelData/"), or in a level-editor test run the editor's in-memory
    // "tempeditorfile_segments.json", into ZKSegmentManager::Segments, and logs the segment
    // counts of the playable areas and the tutorial. A refusal is logged and returned.
    static LevelLoadResult Load(std::string_view fileName);

    // Reads a segments text against the registered tile loader's table; source names the text
    // in messages. All or nothing; does not log a refusal. With a report (the level check), a
    // refused segment is noted there and the others are still read and filed.
    LevelLoadResult LoadText(std::string_view text, std::string_view source, LevelCheckReport* report = nullptr);

    // The empty text is Anywhere.
    static std::optional<SegmentSpawnLoc> GetSpawnLocFromName(std::string_view name);

    static constexpr std::string_view kTestFile = "tempeditorfile_segments.json";

protected:
    void Awake() override;
};

}  // namespace Vantrel::GameEngine
