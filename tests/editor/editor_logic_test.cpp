// The editor's rules without a store: the queue, the selection, the device panel's states,
// the views' lists and models, deletes, the grid, the log capture, and the packaged level pair
// re-saved byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "editor_fixture.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/studio/MWFile.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/model_catalogue.h"
#include "platform/text/datetime_text.h"

using namespace editortest;
using Morrowick::IO::MWFile;
namespace GE = Vantrel::GameEngine;

namespace {

// Each test begins with an editor started in testing mode, so no download fills the master lists
// and they hold just what the test adds. The helpers put clean tiles and segments straight into
// those lists. A test then calls the editor's own methods, runs frames so that queued work and the
// GUI pass take place, and reads the result back from the lists, the views, the scripted GUI or
// the saved files.
class EditorLogicTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The flag is static, so it is raised only around the start and lowered again; left on, it
        // would still hold while the test body runs.
        TKMain::IsInTestingMode = true;  // no download at start
        m = StartEditor();
        TKMain::IsInTestingMode = false;
    }
    std::shared_ptr<TKTileData> Tile(const std::string& name, GE::CellType type = GE::CellType::Run) {
        auto t = std::make_shared<TKTileData>();
        t->Name = name;
        t->SetType(type);
        // Setting the type can itself mark the tile as changed, so the flag is cleared after it
        // and a later dirty tile is the test's own doing.
        t->SetIsDirty(false);
        m->m_MasterTiles.push_back(t);
        return t;
    }
    std::shared_ptr<TKSegmentInstance> Segment(const std::string& name, std::vector<std::shared_ptr<TKTileData>> tiles) {
        auto s = std::make_shared<TKSegmentInstance>();
        s->SetName(name);
        // Every entry gets a view of its own around the shared tile data, so one tile may be
        // listed twice, as in {a, b, a}.
        for (auto& t : tiles) s->AddTileToSegment(std::make_shared<TKTileInstance>(t), false);
        // Cleared once the tiles are in, so that a test can tell a real change from the building
        // of the segment.
        s->SetIsDirty(false);
        m->m_MasterSegments.push_back(s);
        return s;
    }
    TKMain* m = nullptr;
};

// Reads in binary so that line ends survive for the byte comparison. A file that cannot be opened
// gives an empty text instead of an error, which is why the caller asserts that the text is not
// empty.
std::string ReadResource(const std::string& relative) {
    std::ifstream in(std::string(LR_FIXTURES_DIR) + "/../../resources/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "" when equal; otherwise both texts around the first byte where they differ.
std::string FirstDifference(const std::string& got, const std::string& want) {
    if (got == want) return "";
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    // Starts up to 80 bytes before the difference: at 200 the excerpt covers bytes 120 to 279. The
    // test on i keeps the unsigned subtraction from wrapping near the start. When one text is a
    // prefix of the other, i stops at the shorter length, which substr still accepts.
    size_t from = i > 80 ? i - 80 : 0;
    return "at " + std::to_string(i) + "\n got: " + got.substr(from, 160) + "\nwant: " + want.substr(from, 160);
}

}  // namespace

TEST_F(EditorLogicTest, QueuedWorkRunsNewestFirstNextFrameAndAFailureIsDropped) {
    std::vector<std::string> ran;
    TKMain::Queue([&] { ran.push_back("A"); });
    TKMain::Queue([&] {
        ran.push_back("B");
        TKMain::Queue([&] { ran.push_back("C"); });  // waits for the next frame
    });
    // Queued last, so it runs first; B and A running after it shows that the exception does not
    // end the round.
    TKMain::Queue([&] { throw std::runtime_error("broken"); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(LogContains("a queued operation failed: broken"));
    // C was queued while the first round was running, so it takes this second frame to appear.
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(EditorLogicTest, SelectionRule) {
    auto t = Tile("A");
    std::vector<std::shared_ptr<TKTileInstance>> v;
    // Three views of one tile: selection belongs to the view, not to the tile data they share.
    for (int i = 0; i < 3; ++i) v.push_back(std::make_shared<TKTileInstance>(t));
    auto selected = [&] {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (m->IsObjectSelected(v[static_cast<size_t>(i)].get())) out.push_back(i);
        return out;
    };
    // The frame after the key event lets the new key state take effect before the next selection
    // call.
    auto ctrl = [&](bool down) {
        eng::Input::FeedKey(eng::KeyCode::LeftControl, down);
        Frames(1);
    };
    ctrl(true);
    for (auto& x : v) m->SetSelectedHeirarchyObject(x);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    m->SetSelectedHeirarchyObject(v[1]);  // Ctrl on a selected one unselects it
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(v[1]->_Selected);
    ctrl(false);
    m->SetSelectedHeirarchyObject(v[2]);  // a plain click keeps only it
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    m->SetSelectedHeirarchyObject(v[2]);  // the only selected one: nothing changes
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_TRUE(v[2]->_Selected);
}

TEST_F(EditorLogicTest, DevicePanelStatesAndRects) {
    // The odd height shows how a half is rounded in the button's rectangle below.
    gui->SetScreen(1080, 1919);
    TKMain::DrawDesktopPanels = false;
    Frames(1);
    auto* download = gui->Find("Download");
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->rect, (eng::Rect{0, 0, 1080, 1919}));

    // Set by hand in place of a running download; the panel has to swap its button for the notice
    // on the next pass.
    TKDataStore::IsDownloadingNewData = true;
    Frames(1);
    EXPECT_TRUE(gui->Has("Downloading"));
    EXPECT_FALSE(gui->Has("Download"));
    TKDataStore::IsDownloadingNewData = false;

    // A single record is enough to move the panel from the download button to the speed and play
    // controls.
    m->OnTileLoad("A", kTileA);
    const float minSpeed = GE::RemoteConfiguration::MinSpeed();
    TKMain::SetTestingSpeed(minSpeed);
    Frames(1);
    EXPECT_TRUE(gui->Has("Speed: Incrementing"));
    EXPECT_TRUE(TKMain::IsIncrementingSpeed);
    const std::string play = "Play! " + eng::DateTimeToString(m->m_LastUpdateTime);
    ASSERT_NE(gui->Find(play), nullptr);
    // Half of 1919 in whole pixels is 959, used for both the top and the height, so the button
    // ends at 1918.
    EXPECT_EQ(gui->Find(play)->rect, (eng::Rect{0, 959, 1080, 959}));
    gui->SetScrollbar("TestingSpeed", 0.5f);
    // Two passes, so that a bar value taken in during one can show in the label of the next.
    Frames(1);
    Frames(1);
    EXPECT_TRUE(gui->Has("Speed: 0.500"));
    EXPECT_FALSE(TKMain::IsIncrementingSpeed);
}

TEST_F(EditorLogicTest, TileModelsFollowTypeAndParentArea) {
    using L = GE::SegmentSpawnLoc;
    // An empty parent stands for a loose tile, which takes the City1 model. The last case shows
    // that an area need not have a model of its own for each type: a CoinBurst tile in Park2 uses
    // one from the Park1 folder.
    struct Case {
        GE::CellType type;
        std::optional<L> parent;
        const char* path;
    } cases[] = {
        {GE::CellType::Run, L::Park2, "Env/FenPark2/Fen_Park_Var2_Tile_Straight"},
        {GE::CellType::Run, std::nullopt, "Env/FenCity1/Fen_City_Var1_Tile_Straight"},
        {GE::CellType::Run, L::City2, "Env/FenCity2/Fen_City_Var2_Tile_Straight"},
        {GE::CellType::CrossRoad, L::Park, "Env/FenPark1/Fen_Park_Var1_Tile_Crossroad"},
        {GE::CellType::CrossRoad, std::nullopt, "Env/FenCity1/Fen_City_Var1_Tile_Crossroad"},
        {GE::CellType::CoinBurst, L::Park2, "Env/FenPark1/Fen_Park_Var1_Tile_to_City1"},
    };
    for (auto& c : cases) {
        TKSegmentInstance s;
        if (c.parent) s.SetSegmentLocation(*c.parent);
        EXPECT_EQ(TKTileInstance::GetResourcePathFromType(c.type, c.parent ? &s : nullptr), c.path);
        EXPECT_TRUE(eng::ModelCatalogue::Contains(c.path)) << c.path;
    }
    // a tile added to a Park segment in the scene shows the Park model at once
    auto t = Tile("A");
    auto seg = Segment("one", {});
    seg->SetSegmentLocation(L::Park);
    // The segment enters the workspace before it has tiles, so the model must come from adding the
    // tile to a segment already in the scene.
    m->AddToWorkspace(seg);
    seg->AddTileToSegment(std::make_shared<TKTileInstance>(t));
    Frames(1);
    ASSERT_NE(seg->m_Tiles[0]->TileMesh(), nullptr);
    EXPECT_EQ(seg->m_Tiles[0]->TileMesh()->Name(), "Fen_Park_Var1_Tile_Straight");
}

TEST_F(EditorLogicTest, ATypeChangeRebuildsOnlyViewsInTheScene) {
    auto t = Tile("A");
    auto inScene = std::make_shared<TKTileInstance>(t);
    // Shares the tile data with the other view but never joins the workspace, so the type change
    // must leave it without a mesh.
    auto onlyInMaster = std::make_shared<TKTileInstance>(t);
    m->AddToWorkspace(inScene);
    Frames(1);
    t->SetType(GE::CellType::CrossRoad);
    Frames(1);
    ASSERT_NE(inScene->TileMesh(), nullptr);
    EXPECT_EQ(inScene->TileMesh()->Name(), "Fen_City_Var1_Tile_Crossroad");
    EXPECT_EQ(onlyInMaster->TileMesh(), nullptr);
    EXPECT_TRUE(t->IsDirty());
}

TEST_F(EditorLogicTest, SegmentListRules) {
    auto a = Tile("A"), b = Tile("B");
    auto s = Segment("one", {a, b});
    // Taken before any move, so the checks follow the views themselves and not their positions.
    auto first = s->m_Tiles[0], last = s->m_Tiles[1];
    s->MoveTileUpList(first);
    s->MoveTileDownList(last);
    EXPECT_FALSE(s->IsDirty()) << "the ends do not move";
    // From index 0 to index 1, the one move here that changes the order and so marks the segment
    // dirty.
    s->MoveTileDownList(first);
    EXPECT_EQ(s->m_Tiles[1], first);
    EXPECT_TRUE(s->IsDirty()) << "a real reorder is sent again";

    // the sliding window of poly counts
    TKSegmentInstance polys;
    for (int n : {100, 200, 300}) {
        auto v = std::make_shared<TKTileInstance>(a);
        v->_PolyCount = n;
        polys.m_Tiles.push_back(v);
    }
    // A window longer than the list covers all of it: 100 + 200 + 300 = 600.
    EXPECT_EQ(polys.GetMaxPolys(6), 600);
    // The pairs give 100 + 200 = 300 and 200 + 300 = 500, and the larger one counts.
    EXPECT_EQ(polys.GetMaxPolys(2), 500);
    EXPECT_EQ(TKSegmentInstance().GetMaxPolys(6), 0);
}

TEST_F(EditorLogicTest, DeletingATileTakesItOutOfEverySegmentAndTheScene) {
    auto a = Tile("A"), b = Tile("B");
    // The tile stands at both ends, so the delete has to remove each occurrence and not stop at
    // the first.
    auto s = Segment("one", {a, b, a});
    auto other = Segment("two", {b});
    m->AddToWorkspace(s);
    m->AddToWorkspace(a);
    Frames(1);
    // This shared pointer keeps the view alive after the workspace drops it, so its mesh can still
    // be checked.
    auto loose = m->m_WorkspaceTiles[0];
    ASSERT_NE(loose->TileMesh(), nullptr);
    ASSERT_NE(s->m_Tiles[0]->TileMesh(), nullptr);
    // The flag tells which kind the name belongs to: true for a tile, false for the segment
    // deleted further down.
    m->OnDeleteResponse("A", true);
    Frames(1);
    EXPECT_EQ(m->GetTileByName("A"), nullptr);
    EXPECT_TRUE(m->m_WorkspaceTiles.empty());
    EXPECT_EQ(loose->TileMesh(), nullptr) << "no model left behind to pick";
    ASSERT_EQ(s->m_Tiles.size(), 1u);
    EXPECT_EQ(s->m_Tiles[0]->data, b);
    EXPECT_TRUE(s->IsDirty());
    EXPECT_FALSE(other->IsDirty());
    m->Save("deleted_pair", false);
    // Searching with the quotes included matches only a whole JSON string, not a capital A inside
    // a longer name.
    EXPECT_EQ(MWFile::ReadAllText("deleted_pair_segments.json").find("\"A\""), std::string::npos);

    m->OnDeleteResponse("one", false);
    Frames(1);
    EXPECT_TRUE(m->m_WorkspaceSegments.empty());
    EXPECT_EQ(m->GetSegmentByName("one"), nullptr);
    EXPECT_EQ(s->RenderParent(), nullptr);
}

TEST_F(EditorLogicTest, GridLinesNeedAPositiveStep) {
    EXPECT_EQ(TKTileInstance::GridLines({}, 10).size(), 8u);  // 0, 10, 20, 30 each way
    // 54 lines are 27 each way, from 0 to 26 × 1.5 = 39.
    EXPECT_EQ(TKTileInstance::GridLines({}, 1.5f).size(), 54u);
    EXPECT_TRUE(TKTileInstance::GridLines({}, 0).empty());
    EXPECT_TRUE(TKTileInstance::GridLines({}, -1).empty());
    // NaN compares false with everything, so a guard written as step <= 0 would let it through.
    EXPECT_TRUE(TKTileInstance::GridLines({}, std::numeric_limits<float>::quiet_NaN()).empty());
}

TEST_F(EditorLogicTest, LogCaptureKeepsTheLatestLinesFromAnyThread) {
    TKMain::ClearDebugLogs();
    std::thread worker([] {
        for (int i = 0; i < 3000; ++i) eng::Log::Info("worker " + std::to_string(i));
    });
    // Both threads together log 6000 lines while the list is trimmed, so its size must come out at
    // the cap exactly, with no line lost or counted twice by the race.
    for (int i = 0; i < 3000; ++i) eng::Log::Info("main " + std::to_string(i));
    // Joined before the list is read, so that the count is final.
    worker.join();
    auto logs = TKMain::DebugLogs();
    EXPECT_EQ(logs.size(), TKMain::kMaxDebugLogs);

    eng::Log::Warning("careful");
    Frames(1);
    EXPECT_FALSE(gui->Has("Logs/X")) << "a warning opens nothing";
    eng::Log::Error("broken");
    Frames(1);
    EXPECT_TRUE(gui->Has("Logs/X"));
    // The newest line is at the back, so trimming has to take lines from the front.
    EXPECT_EQ(TKMain::DebugLogs().back().LType, TKLog::LogType::Error);
}

TEST_F(EditorLogicTest, NamesThatWouldBreakALevelFileAreRefused) {
    const std::string empty = "Names cannot be empty.", notUtf8 = "Names must be UTF-8 text.",
                      marks = "Names cannot hold quotes, backslashes or control characters.";
    // \xff never occurs in UTF-8, and \xc3 opens a two-byte sequence that the text then leaves
    // unfinished. The last literal is split because \x9fe would be read as one hex escape.
    struct Case {
        const char* name;
        std::string refusal;
    } cases[] = {
        {"", empty},           {"   ", empty},         {"a\"b", marks},          {"a\\b", marks},
        {"line\nbreak", marks}, {"tab\there", marks},  {"\xff", notUtf8},        {"Stra\xc3", notUtf8},
        {"\xed\xa0\x80", notUtf8},  // a UTF-16 surrogate written as UTF-8
        {"New Tile 3", ""},    {"Park_Var-1", ""},     {"Stra\xc3\x9f" "e", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TKMain::NameRefusal(c.name), c.refusal) << c.name;
        // Both functions must agree: a name is valid exactly when there is no refusal text.
        EXPECT_EQ(TKMain::IsValidName(c.name), c.refusal.empty()) << c.name;
    }
}

TEST_F(EditorLogicTest, ThePackagedPairReSavesByteForByte) {
    const std::string tiles = ReadResource("JSON/LevelData/ServerData_tiles.json");
    const std::string segments = ReadResource("JSON/LevelData/ServerData_segments.json");
    ASSERT_FALSE(tiles.empty());
    ASSERT_FALSE(segments.empty());
    // Load and Save take a base name, and the pair on disk adds _tiles.json and _segments.json to
    // it.
    const std::string base(TKMain::LevelDataFileName);
    MWFile::WriteAllText(base + "_tiles.json", tiles);
    MWFile::WriteAllText(base + "_segments.json", segments);
    m->Load(base);
    // Guards against a load that silently brought nothing in, which would make the comparison
    // below pointless.
    ASSERT_FALSE(m->m_MasterTiles.empty());
    m->Save("resaved", false);
    // the editor does not keep the power-ups' global-chance flag, and writes every obstacle's
    // wrap mode as the empty text; everything else survives
    const std::string expectedTiles = std::regex_replace(
        std::regex_replace(tiles, std::regex(R"re("UseGlobalChance":"True")re"), R"re("UseGlobalChance":"False")re"),
        std::regex(R"re("wrapMode":"[^"]*")re"), R"re("wrapMode":"")re");
    // The saved files end without a line break, so those at the end of the packaged texts are
    // taken off before comparing.
    std::string trimmedTiles = expectedTiles, trimmedSegments = segments;
    while (!trimmedTiles.empty() && (trimmedTiles.back() == '\n' || trimmedTiles.back() == '\r')) trimmedTiles.pop_back();
    while (!trimmedSegments.empty() && (trimmedSegments.back() == '\n' || trimmedSegments.back() == '\r')) trimmedSegments.pop_back();
    EXPECT_EQ(FirstDifference(MWFile::ReadAllText("resaved_tiles.json"), trimmedTiles), "");
    EXPECT_EQ(FirstDifference(MWFile::ReadAllText("resaved_segments.json"), trimmedSegments), "");
}
