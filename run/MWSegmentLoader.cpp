/*
 * Turns a segments text into lists of shared segments by spawn location and installs them in
 * ZKSegmentManager::Segments. Load finds the registered component and goes through LoadThrough,
 * which calls back into LoadText. LoadText fills two local tables, one with the accepted segments
 * and one with those marked for testing, and moves the lists of one into the static tables only
 * after the last entry is read. That order is what leaves the static tables untouched when a
 * refusal ends the load.
 */
#include "run/MWSegmentLoader.h"

#include <array>
#include <map>

#include "editor/TKMain.h"
#include "leveldata/TKUtility.h"
#include "platform/log/log.h"
#include "run/LevelFileReader.h"
#include "run/Tile.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"

namespace Vantrel::GameEngine {

using LevelFile::EntryReader;
using LevelFile::Node;
using Segment = ZKSegmentManager::ZKSegment;
using SegmentList = ZKSegmentManager::SegmentList;

namespace {

// The locations that get a list, in the order they are stored.
constexpr std::array<SegmentSpawnLoc, 9> kStoredLocations{
    SegmentSpawnLoc::City,      SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,     SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark,  SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial,
};

using Table = std::map<SegmentSpawnLoc, SegmentList>;

Table EmptyTable() {
    Table t;
    // Indexing a map creates the missing key, so this bare expression is what adds an empty list
    // for each named location. File relies on it, since for Anywhere it visits only the lists that
    // already exist.
    for (size_t i = 0; i < kSegmentSpawnLocNames.size(); ++i) t[kSegmentSpawnLocNames.entries[i].first];
    return t;
}

// Its own location's list, or every list for Anywhere.
void File(Table& table, SegmentSpawnLoc location, const std::shared_ptr<Segment>& segment) {
    if (location == SegmentSpawnLoc::Anywhere) {
        // The lists share one segment object, so a change made through one list shows in the
        // others.
        for (auto& [loc, list] : table) list.push_back(segment);
    } else {
        table[location].push_back(segment);
    }
}

// at() throws on a missing key, so the table must come from EmptyTable. Segments filed only under
// Tutorial or one of the From locations do not count.
bool ServesAnArea(const Table& table) {
    for (SegmentSpawnLoc loc : {SegmentSpawnLoc::City, SegmentSpawnLoc::City2, SegmentSpawnLoc::Park, SegmentSpawnLoc::Park2})
        if (!table.at(loc).empty()) return true;
    return false;
}

}  // namespace

// Load works only after this has run; a loader that wakes later takes the place of the earlier
// one.
void MWSegmentLoader::Awake() { m_Instance = this; }

std::optional<SegmentSpawnLoc> MWSegmentLoader::GetSpawnLocFromName(std::string_view name) {
    // An entry without a location therefore lands in every list. An unknown name gives an empty
    // optional instead, which LoadText turns into an UnknownName refusal.
    if (name.empty()) return SegmentSpawnLoc::Anywhere;
    SegmentSpawnLoc v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}

LevelLoadResult MWSegmentLoader::Load(std::string_view fileName) {
    MWSegmentLoader* loader = m_Instance.Get();
    if (!loader) {
        LevelLoadError e;
        e.Kind = LevelLoadErrorKind::NoLoader;
        e.File = std::string(TileLoader::kFolder) + std::string(fileName);
        e.Reason = "no segment loader in the scene";
        // Logged here because this path returns before LoadThrough, which logs the other refusals.
        eng::Log::Warning("MWSegmentLoader: " + e.ToString());
        return {std::move(e)};
    }
    // The raw loader pointer may be captured because LoadThrough runs the callback before it
    // returns. No report is passed, so the first refused entry ends the load.
    return LevelFile::LoadThrough(TileLoader::kFolder, fileName, kTestFile, "segments",
                                  [loader](std::string_view text, std::string_view source) {
                                      return loader->LoadText(text, source);
                                  });
}

namespace {

// The editor writes "True" and "False"; other text is read (any case: the value, other: set) but
// is worth a designer's look.
void CheckMark(const EntryReader& r, const Node& entry, std::string_view key) {
    if (!r.Checking()) return;
    std::string text = EntryReader::Text(entry, key);
    // Only the exact spellings pass without a warning: "false" is reported although it reads as
    // clear, and "yes" is reported as read as set.
    if (text.empty() || text == "True" || text == "False") return;
    r.Warn(LevelLoadErrorKind::BadBoolean, key, text,
           std::string("neither \"True\" nor \"False\"; read as ") +
               (TKUtility::JSONParsing::ToBool(text) ? "set" : "clear"));
}

void CheckString(const EntryReader& r, const Node* value, std::string_view key, std::string_view what) {
    if (r.Checking() && value && !value->is_string())
        r.Warn(LevelLoadErrorKind::Malformed, key, TKUtility::JSONParsing::NodeText(*value),
               std::string(what) + " is not a JSON string; read as its text");
}

}  // namespace

LevelLoadResult MWSegmentLoader::LoadText(std::string_view text, std::string_view source, LevelCheckReport* report) {
    try {
        // This tests whether the key is present, not whether its list has segments. A finished
        // load creates all nine keys, so a second load is refused even if the first stored only
        // empty lists.
        for (SegmentSpawnLoc loc : kStoredLocations)
            if (ZKSegmentManager::Segments.count(loc))
                LevelFile::Reject(source, -1, {}, LevelLoadErrorKind::TablesNotEmpty, {}, {},
                                  "the segment tables already hold " + std::string(NameOf(loc)) +
                                      " segments; empty them (ZKSegmentManager::EditorReset) before loading again");
        const TileLoader::TileTable* tiles = TileLoader::tileList();
        if (!tiles)
            LevelFile::Reject(source, -1, {}, LevelLoadErrorKind::TilesNotLoaded, {}, {},
                              "no tile loader: the tiles must be loaded before the segments");

        Node root = LevelFile::ParseRoot(text, source);
        const bool testing = TKMain::IsInTestingMode;
        Table full = EmptyTable();
        // Stays empty outside a test run, which makes the choice below fall to the full table.
        Table test = EmptyTable();

        if (const Node* entries = LevelFile::RootArray(root, "Segments", source)) {
            for (size_t i = 0; i < entries->size(); ++i) {
                const int index = static_cast<int>(i);
                const Node& entry = (*entries)[i];
                // A try for each entry lets a level check go on to the next segment after a
                // refusal; the outer one ends the load.
                try {
                // No EntryReader exists yet, so the index is passed by hand: a bad fifth element
                // is reported as entry 4, key "Segments[4]".
                if (!entry.is_object())
                    LevelFile::Reject(source, index, {}, LevelLoadErrorKind::Malformed, "Segments[" + std::to_string(i) + "]",
                                      TKUtility::JSONParsing::NodeText(entry), "not a JSON object");
                EntryReader r(source, index, report);
                // Set before the checks that can refuse, so that their messages carry the name.
                r.SetEntryName(EntryReader::Text(entry, "Name"));
                CheckMark(r, entry, "EditorDev");
                // The two marks are read as the editor reads them: "True"/"False" in any case,
                // other text counts as set, nothing as clear.
                if (TKUtility::JSONParsing::ToBool(EntryReader::Text(entry, "EditorDev"))) continue;

                auto segment = std::make_shared<Segment>();
                segment->Name = r.EntryName();
                CheckString(r, TKUtility::JSONParsing::Member(entry, "Name"), "Name", "the segment name");
                CheckMark(r, entry, "ShouldTest");
                if (const Node* names = r.Array(entry, "Tiles")) {
                    segment->Definitions.reserve(names->size());
                    for (size_t t = 0; t < names->size(); ++t) {
                        CheckString(r, &(*names)[t], "Tiles[" + std::to_string(t) + "]", "the tile name");
                        std::string name = TKUtility::JSONParsing::NodeText((*names)[t]);
                        auto it = tiles->find(name);
                        // Tiles are matched by name and kept in file order; a name listed twice is
                        // added twice.
                        if (it == tiles->end())
                            r.Reject(LevelLoadErrorKind::UnknownTile, "Tiles[" + std::to_string(t) + "]", name,
                                     "no tile of this name is loaded");
                        segment->Definitions.push_back(it->second);
                    }
                }
                const bool shouldTest = TKUtility::JSONParsing::ToBool(EntryReader::Text(entry, "ShouldTest"));
                segment->MinSpawnDistance = r.RequiredFloat(entry, "MinSpawnDistance");
                segment->MaxSpawnDistance = r.RequiredFloat(entry, "MaxSpawnDistance");
                segment->TimeUntilNextAllowed = r.RequiredFloat(entry, "TimeUntilNextAllowed");
                std::string locText = EntryReader::Text(entry, "location");
                std::optional<SegmentSpawnLoc> location = GetSpawnLocFromName(locText);
                if (!location)
                    r.Reject(LevelLoadErrorKind::UnknownName, "location", locText, "not the name of a SegmentSpawnLoc member");

                // Filing comes after the last check, so a refused segment is in neither table. A
                // test segment goes into both, which keeps the full table complete if the test
                // table is not chosen.
                if (shouldTest && testing) File(test, *location, segment);
                File(full, *location, segment);
                } catch (LevelFile::Rejection& rejection) {
                    // the game stops at the first; the check notes it and reads on
                    if (!report) throw;
                    // The entry is dropped but the loop goes on, so during a check the accepted
                    // segments are still installed below.
                    report->Rejections.push_back(std::move(rejection.error));
                }
            }
        }

        // A test run plays only the segments marked for testing, as long as one of them serves a
        // playable area; otherwise everything.
        Table& chosen = ServesAnArea(test) ? test : full;
        for (SegmentSpawnLoc loc : kStoredLocations) ZKSegmentManager::Segments[loc] = std::move(chosen[loc]);

        for (SegmentSpawnLoc loc : {SegmentSpawnLoc::City, SegmentSpawnLoc::City2, SegmentSpawnLoc::Park,
                                    SegmentSpawnLoc::Park2, SegmentSpawnLoc::Tutorial})
            eng::Log::Info(std::string(NameOf(loc)) + " segments length: " +
                           std::to_string(ZKSegmentManager::Segments[loc].size()));
        // The lists have just been replaced, so a flag left true would describe the previous ones.
        ZKSegmentManager::HasSortedLists = false;
        // The check still returns one error, the first noted, although the tables were filled.
        if (report && !report->Rejections.empty()) return {report->Rejections.front()};
        return {};
    } catch (LevelFile::Rejection& r) {
        // Copied before the move on the next line, which empties the original. Refusals of the
        // file as a whole arrive here, as do entry refusals when there is no report.
        if (report) report->Rejections.push_back(r.error);
        return {std::move(r.error)};
    }
}

}  // namespace Vantrel::GameEngine
