// Reading the segments file: filing by location, the development and test marks, the refusals,
// and the tiles the segment tables share with the tile loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/studio/MWFile.h"
#include "run/Tile.h"
#include "run/loader_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using levelfixtures::LoaderTest;
using levelfixtures::ReadFixture;
using Json = nlohmann::ordered_json;
using Segments = ZKSegmentManager;

// The nine lists in which a segment for Anywhere is filed. Anywhere itself is not among them,
// because the table has no list under that key.
constexpr SegmentSpawnLoc kStored[] = {
    SegmentSpawnLoc::City,     SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,    SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial,
};

// Keeps the order and the repeats of the list, so that a comparison also checks the filing order.
// Reading through at() never adds a list for a location that has none.
std::vector<std::string> NamesIn(SegmentSpawnLoc loc) {
    std::vector<std::string> out;
    for (auto& s : Segments::Segments.at(loc)) out.push_back(s->Name);
    return out;
}

class SegmentLoaderTest : public LoaderTest {
protected:
    // The tiles go in first because a segment names its tiles and the names are looked up while
    // the segments load. If the tile file is refused, the fatal failure here keeps the test body
    // from running.
    void SetUp() override {
        LoaderTest::SetUp();
        ASSERT_TRUE(tiles->LoadText(ReadFixture("small_tiles.json"), "small_tiles.json"));
    }
    // The small segments file with one segment changed.
    std::string SegmentsWith(const std::function<void(Json&)>& change) {
        Json root = Json::parse(ReadFixture("small_segments.json"));
        // The first entry is passed by reference, so the change lands in root before it is written
        // out again. The errors of a spoiled file therefore name entry 0, "city_a".
        change(root["Segments"][0]);
        return root.dump();
    }
};

TEST_F(SegmentLoaderTest, FilesEachSegmentUnderItsLocationAndAnywhereUnderAll) {
    // Raised by hand so that the last check of the test can show that a load lowers it again.
    Segments::HasSortedLists = true;
    ASSERT_TRUE(segments->LoadText(ReadFixture("small_segments.json"), "small_segments.json"));

    // The order matters: "everywhere" comes after "city_a" here but before "out_of_city" further
    // down.
    EXPECT_EQ(NamesIn(SegmentSpawnLoc::City), (std::vector<std::string>{"city_a", "everywhere"}));
    EXPECT_EQ(NamesIn(SegmentSpawnLoc::Park), (std::vector<std::string>{"park_test", "everywhere"}));
    EXPECT_EQ(NamesIn(SegmentSpawnLoc::FromCity), (std::vector<std::string>{"everywhere", "out_of_city"}));
    // The development segment is left out before anything of it is read (its tile does not exist).
    EXPECT_EQ(NamesIn(SegmentSpawnLoc::City2), (std::vector<std::string>{"everywhere"}));
    // One segment object in all nine lists, so its lock is shared wherever it stands.
    const auto everywhere = Segments::Segments.at(SegmentSpawnLoc::City)[1];
    // std::count compares pointers, so a result of 1 means this very object stands in the list
    // once, not a copy with the same name.
    for (SegmentSpawnLoc loc : kStored) {
        const auto& list = Segments::Segments.at(loc);
        EXPECT_EQ(std::count(list.begin(), list.end(), everywhere), 1) << NameOf(loc);
    }
    EXPECT_EQ(Segments::Segments.count(SegmentSpawnLoc::Anywhere), 0u);

    const auto& city = *Segments::Segments.at(SegmentSpawnLoc::City)[0];
    ASSERT_EQ(city.Definitions.size(), 3u);
    // Also a comparison of pointers: the segment holds the tile loader's own tile. A tile named
    // twice is kept twice, which is why entries 0 and 2 are the same object and the list still has
    // three entries.
    EXPECT_EQ(city.Definitions[0], tiles->dict.at("plain"));
    EXPECT_EQ(city.Definitions[2], city.Definitions[0]);
    EXPECT_EQ(city.Definitions[1]->Name, "block");
    const auto& park = *Segments::Segments.at(SegmentSpawnLoc::Park)[0];
    EXPECT_EQ(park.MinSpawnDistance, 0.5f);
    EXPECT_EQ(park.MaxSpawnDistance, 0.6f);
    EXPECT_TRUE(park.CanUseSegment);

    // The logged lengths count "everywhere" too: City has its own segment plus that one, which
    // makes 2, and City2 has 1 although its own segment was left out.
    for (const char* line : {"City segments length: 2", "City2 segments length: 1", "Park segments length: 2",
                             "Park2 segments length: 1", "Tutorial segments length: 1"})
        EXPECT_TRUE(LogContains(line)) << line;
    EXPECT_FALSE(Segments::HasSortedLists);
}

TEST_F(SegmentLoaderTest, RefusesTheWholeFileAtTheFirstBadValue) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        LevelLoadErrorKind kind;
        // The key is a path inside the entry, with a zero-based index for lists, such as Tiles[1].
        // The value is the offending text, and it is empty when the key is absent.
        std::string key, value;
    } cases[] = {
        {"unknown tile", [](Json& s) { s["Tiles"][1] = "blok"; }, LevelLoadErrorKind::UnknownTile, "Tiles[1]", "blok"},
        {"tile names differ in case", [](Json& s) { s["Tiles"][0] = "Plain"; }, LevelLoadErrorKind::UnknownTile,
         "Tiles[0]", "Plain"},
        {"unknown location", [](Json& s) { s["location"] = "Downtown"; }, LevelLoadErrorKind::UnknownName, "location",
         "Downtown"},
        {"empty lowest speed", [](Json& s) { s["MinSpawnDistance"] = ""; }, LevelLoadErrorKind::BadNumber,
         "MinSpawnDistance", ""},
        {"highest speed in words", [](Json& s) { s["MaxSpawnDistance"] = "fast"; }, LevelLoadErrorKind::BadNumber,
         "MaxSpawnDistance", "fast"},
        {"no lock time", [](Json& s) { s.erase("TimeUntilNextAllowed"); }, LevelLoadErrorKind::BadNumber,
         "TimeUntilNextAllowed", ""},
        {"tiles not a list", [](Json& s) { s["Tiles"] = "plain"; }, LevelLoadErrorKind::Malformed, "Tiles", "plain"},
    };
    for (auto& c : cases) {
        // All cases run on the same tables without a reset between them. That works only because a
        // refused file files nothing; a leftover would turn the next case into a TablesNotEmpty
        // error.
        LevelLoadResult r = segments->LoadText(SegmentsWith(c.spoil), "segments.json");
        // Fatal, because the lines below read r.Error, which is there only for a refused load.
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.Error->Kind, c.kind) << c.what;
        EXPECT_EQ(r.Error->Entry, 0) << c.what;
        EXPECT_EQ(r.Error->EntryName, "city_a") << c.what;
        EXPECT_EQ(r.Error->Key, c.key) << c.what;
        EXPECT_EQ(r.Error->Value, c.value) << c.what;
        EXPECT_TRUE(Segments::Segments.empty()) << c.what << ": nothing is filed";
    }
}

TEST_F(SegmentLoaderTest, SecondLoadNeedsTheTablesEmptiedFirst) {
    const std::string text = ReadFixture("small_segments.json");
    ASSERT_TRUE(segments->LoadText(text, "s.json"));
    // A copy of the list, so the comparison after the second attempt sets the old contents against
    // the current ones.
    auto first = Segments::Segments.at(SegmentSpawnLoc::City);

    LevelLoadResult again = segments->LoadText(text, "s.json");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.Error->Kind, LevelLoadErrorKind::TablesNotEmpty);
    // The refusal comes without side effects: the same segment objects are still filed, with
    // nothing added or replaced.
    EXPECT_EQ(Segments::Segments.at(SegmentSpawnLoc::City), first);

    Segments::EditorReset();
    EXPECT_TRUE(segments->LoadText(text, "s.json"));
}

TEST_F(SegmentLoaderTest, SegmentsNeedTheTilesLoadedFirst) {
    // Takes away only the tile component that SetUp had filled. The segment loader on the same
    // game object stays usable, so the refusal is about the tiles and not about itself.
    eng::Destroy(tiles);
    Frames(1);
    LevelLoadResult r = segments->LoadText(ReadFixture("small_segments.json"), "s.json");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error->Kind, LevelLoadErrorKind::TilesNotLoaded);
}

TEST_F(SegmentLoaderTest, TilesOutliveTheSceneThatLoadedThem) {
    ASSERT_TRUE(segments->LoadText(ReadFixture("small_segments.json"), "s.json"));
    // A weak pointer does not keep the tile alive, so expired() tells whether some other owner
    // still holds it.
    std::weak_ptr<Tile> plain = tiles->dict.at("plain");
    eng::Destroy(loaders);
    Frames(2);
    EXPECT_EQ(TileLoader::tileList(), nullptr);
    // With both loaders gone, the filed segments are what keeps the tile alive, through their
    // Definitions. Emptying the segment tables drops those last owners, and only then does the
    // tile expire.
    ASSERT_FALSE(plain.expired());
    EXPECT_EQ(Segments::Segments.at(SegmentSpawnLoc::City)[0]->Definitions[0]->CoinLocations.size(), 4u);
    Segments::EditorReset();
    EXPECT_TRUE(plain.expired());
}

// A level-editor test run reads the editor's in-memory pair, and plays only the segments marked
// for testing when one of them serves a playable area.
TEST_F(LoaderTest, TestRunReadsTheEditorsPairAndItsMarkedSegments) {
    using Morrowick::IO::MWFile;
    // In this mode both static Load calls read the editor's in-memory files. The tiles are the
    // same for all cases and are written once; the segments are written again for each case.
    TKMain::IsInTestingMode = true;
    MWFile::WriteAllText("tempeditorfile_tiles.json", ReadFixture("small_tiles.json"));

    Json marked = Json::parse(ReadFixture("small_segments.json"));
    Json unmarked = marked;
    Json fromOnly = marked;
    // The marks are the texts "True" and "False", not JSON booleans.
    for (Json& s : unmarked["Segments"]) s["ShouldTest"] = "False";
    // Leaves the mark only on segments whose location is FromCity. Such a stretch does not count
    // as a playable area, so the marks are ignored and the lists come out as if nothing were
    // marked.
    for (Json& s : fromOnly["Segments"]) s["ShouldTest"] = s["location"] == "FromCity" ? "True" : "False";

    struct Case {
        const char* what;
        Json file;
        // When a marked segment serves a playable area, the unmarked ones disappear from every
        // list checked here, "everywhere" included. That is why the first case expects two empty
        // lists.
        std::vector<std::string> city, park, fromCity;
    } cases[] = {
        {"a marked Park segment", marked, {}, {"park_test"}, {}},
        {"nothing marked", unmarked, {"city_a", "everywhere"}, {"park_test", "everywhere"}, {"everywhere", "out_of_city"}},
        {"marked, but no playable area", fromOnly, {"city_a", "everywhere"}, {"park_test", "everywhere"},
         {"everywhere", "out_of_city"}},
    };
    for (auto& c : cases) {
        // Both tables must be empty before each round: the segment loader refuses to add to filled
        // tables, and the tile loader refuses names it already holds.
        Segments::EditorReset();
        tiles->dict.clear();
        MWFile::WriteAllText("tempeditorfile_segments.json", c.file.dump());
        ASSERT_TRUE(TileLoader::Load("ServerData_tiles")) << c.what;  // the name given is not used
        ASSERT_TRUE(MWSegmentLoader::Load("ServerData_segments")) << c.what;
        EXPECT_EQ(NamesIn(SegmentSpawnLoc::City), c.city) << c.what;
        EXPECT_EQ(NamesIn(SegmentSpawnLoc::Park), c.park) << c.what;
        EXPECT_EQ(NamesIn(SegmentSpawnLoc::FromCity), c.fromCity) << c.what;
        // City2 normally holds just "everywhere", hence 1. When the marks take effect that segment
        // is left out as well, but the list itself still exists and is empty.
        EXPECT_EQ(NamesIn(SegmentSpawnLoc::City2).size(), c.city.empty() ? 0u : 1u) << c.what;
    }
}

TEST_F(LoaderTest, TestRunWithoutTheEditorsFileIsRefused) {
    // The in-memory table lives for the process: only a process where no test wrote it can show this.
    if (Morrowick::IO::MWFile::Exists("tempeditorfile_segments.json")) GTEST_SKIP() << "written by an earlier test";
    TKMain::IsInTestingMode = true;
    LevelLoadResult r = MWSegmentLoader::Load("ServerData_segments");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error->Kind, LevelLoadErrorKind::MissingFile);
    // The error names the in-memory file that was looked for, not the name passed to Load.
    EXPECT_EQ(r.Error->File, "tempeditorfile_segments.json");
}

}  // namespace
