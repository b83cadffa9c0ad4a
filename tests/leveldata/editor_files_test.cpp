// What the editor does with level text: the pair of level files in the in-memory table, the
// segment object, the lenient segment reader, and a download from the real store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor/TKMain.h"
#include "editor/TKSegmentInstance.h"
#include "editor/TKTileInstance.h"
#include "foundation/studio/MWFile.h"
#include "leveldata/TKDataStore.h"
#include "leveldata/TKTileData.h"
#include "levelstore_fixture.h"
#include "platform/web/web.h"

using namespace testsupport;
using Morrowick::IO::MWFile;
using Node = nlohmann::ordered_json;
namespace GE = Vantrel::GameEngine;

namespace {

// Read in binary mode so that line ends stay as they are, since the text is compared exactly. A
// file that cannot be opened gives an empty string, not an error.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(LR_FIXTURES_DIR) + "/leveldata/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorTest : public WebEngineTest {
protected:
    // The testing flag is set before the component exists, because the editor looks at it when it
    // starts. The single frame lets that start happen before the test body runs.
    void SetUp() override {
        WebEngineTest::SetUp();
        TKMain::IsInTestingMode = true;  // no download at start unless a test asks for one
        TKDataStore::IsDownloadingNewData = false;
        TKDataStore::RequestsInProgress = 0;
        main = E().CreateGameObject("Editor")->AddComponent<TKMain>();
        Frames(1);
    }
    // The address, the route table and the testing flag are process-wide, so each is put back for
    // the tests that follow.
    void TearDown() override {
        unsetenv("LEVELSTORE_URL");
        eng::Web::SetRouteTable(nullptr);
        TKMain::IsInTestingMode = false;
        WebEngineTest::TearDown();
    }
    // Adds the tile to the editor's master list, where segments look tiles up by name. A tile made
    // this way is dirty, so an online save would upload it.
    std::shared_ptr<TKTileData> Tile(const std::string& name) {
        auto t = std::make_shared<TKTileData>();
        t->Name = name;
        t->SetType(GE::CellType::Run);
        main->m_MasterTiles.push_back(t);
        return t;
    }
    // Wraps each tile's shared data in an instance of its own, so one tile can stand in a segment
    // several times, as in {a, b, a}.
    std::shared_ptr<TKSegmentInstance> Segment(const std::string& name, std::vector<std::shared_ptr<TKTileData>> tiles) {
        auto s = std::make_shared<TKSegmentInstance>();
        s->SetName(name);
        for (auto& t : tiles) s->AddTileToSegment(std::make_shared<TKTileInstance>(t));
        main->m_MasterSegments.push_back(s);
        return s;
    }
    TKMain* main = nullptr;
};

}  // namespace

TEST_F(EditorTest, ANewSegmentWritesItsDefaults) {
    TKSegmentInstance s;
    s.SetName("new");
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.ConstructJSONString(),
              R"({"Name":"new","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"Anywhere",)"
              R"("Tiles":[],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})");
}

TEST_F(EditorTest, SegmentGoldenTextReadsBackToItself) {
    // A segment's text holds only the names of its tiles, and unknown names are skipped. The tile
    // must be in the master list before the segment is read.
    Tile("t_run");
    const std::string golden = Fixture("small_segment.json");
    main->ParseSegment(Node::parse(golden));
    ASSERT_EQ(main->m_MasterSegments.size(), 1u);
    auto& s = main->m_MasterSegments[0];
    // A segment just read matches its source, so it is not dirty and an online save would not send
    // it back.
    EXPECT_FALSE(s->IsDirty());
    EXPECT_EQ(s->SegmentLocation(), GE::SegmentSpawnLoc::City);
    EXPECT_EQ(s->m_Tiles.size(), 2u);
    EXPECT_EQ(s->ConstructJSONString(), golden);
}

TEST_F(EditorTest, TheSegmentReaderContainsItsFailures) {
    Tile("A");
    // a location that is no spawn location ends the guarded step: "EditorDev" stays false, yet
    // the spawn distances and the tiles are still read; an unknown tile is skipped
    main->ParseSegment("from store",
                       Node::parse(R"({"Name":"ignored","MaxPolyCount":"300","ShouldTest":"True","location":"",)"
                                   R"("EditorDev":"True","Tiles":["A","X","A"],"MinSpawnDistance":"0.4","MaxSpawnDistance":0.6})"));
    ASSERT_EQ(main->m_MasterSegments.size(), 1u);
    auto& s = main->m_MasterSegments[0];
    // The name passed in wins over the "Name" inside the text. This matters after a store rename,
    // which changes only the former.
    EXPECT_EQ(s->Name(), "from store");
    // Numbers may come as text or as JSON numbers: "300" and "0.4" are read just like the bare
    // 0.6.
    EXPECT_EQ(s->MaxPolyCount(), 300);
    EXPECT_TRUE(s->ShouldTest());
    EXPECT_EQ(s->SegmentLocation(), GE::SegmentSpawnLoc::Anywhere);
    EXPECT_FALSE(s->m_IsEditorDevVersion);
    EXPECT_FLOAT_EQ(s->MinSpawn(), 0.4f);
    EXPECT_FLOAT_EQ(s->MaxSpawn(), 0.6f);
    // Of "A", "X" and "A" the unknown "X" is dropped, while the repeated "A" is kept.
    ASSERT_EQ(s->m_Tiles.size(), 2u);
    EXPECT_EQ(s->m_Tiles[1]->data->Name, "A");
    EXPECT_TRUE(LogContains("Should test: from store"));
    EXPECT_TRUE(LogContains("Exception on le parsing: "));

    // "Park2" is a valid location, so the guarded step runs to its end and "EditorDev" is read
    // this time. With no name passed in, the one in the text is used.
    main->ParseSegment(Node::parse(R"({"Name":"named","location":"Park2","EditorDev":"True"})"));
    EXPECT_EQ(main->m_MasterSegments[1]->Name(), "named");
    EXPECT_TRUE(main->m_MasterSegments[1]->m_IsEditorDevVersion);
}

TEST_F(EditorTest, ParseTileKeepsTheFirstOfAName) {
    main->ParseTile(Node::parse(R"({"Name":"A","Type":"Run"})"));
    main->ParseTile(Node::parse(R"({"Name":"A","Type":"CrossRoad"})"));
    main->ParseTile(Node::parse(R"({"Name":"B","CoinSetData":[{"Position":"bad"}]})"));  // fails as a whole
    // The second "A" is dropped because its name is taken. "B" is dropped entirely because one of
    // its coin sets has an unreadable position, so no half-read tile is kept.
    ASSERT_EQ(main->m_MasterTiles.size(), 1u);
    EXPECT_EQ(main->m_MasterTiles[0]->Type(), GE::CellType::Run);
    EXPECT_FALSE(main->m_MasterTiles[0]->IsDirty());
    EXPECT_TRUE(LogContains("TKMain.ParseTile: Tile \"B\""));
}

TEST_F(EditorTest, StoreRecordsThatAreNoObjectsAddNothing) {
    // well-formed JSON, but no record: neither an unnamed tile nor an empty segment appears
    for (const char* text : {"5", "[1,2]", "\"text\"", "null"}) {
        main->OnTileLoad("t", text);
        main->OnSegmentLoad("s", text);
    }
    EXPECT_TRUE(main->m_MasterTiles.empty());
    EXPECT_TRUE(main->m_MasterSegments.empty());
    EXPECT_TRUE(LogContains("TKMain.ParseTile: a tile record is not a JSON object"));
    EXPECT_TRUE(LogContains("TKMain.ParseSegment: a segment record is not a JSON object: s"));
}

TEST_F(EditorTest, SaveWritesBothEnvelopesAndLoadReadsThemBack) {
    main->Save("test_empty", false);
    // Empty lists are still written with their envelope, so both files of the pair exist and can
    // be loaded again.
    EXPECT_EQ(MWFile::ReadAllText("test_empty_segments.json"), R"({"Version":1,"Level":"default","Segments":[]})");
    EXPECT_EQ(MWFile::ReadAllText("test_empty_tiles.json"), R"({"Version":1,"Tiles":[]})");

    auto a = Tile("A");
    auto b = Tile("B");
    a->CreateNewCoinSet();
    Segment("one", {a, b, a});
    Segment("two", {b});
    main->Save("test_pair", false);
    const std::string tiles = MWFile::ReadAllText("test_pair_tiles.json");
    const std::string segments = MWFile::ReadAllText("test_pair_segments.json");
    // The tiles file follows the master list and holds each tile once, although the first segment
    // uses A twice.
    EXPECT_EQ(tiles, "{\"Version\":1,\"Tiles\":[" + a->ConstructJSONString() + "," + b->ConstructJSONString() + "]}");

    // A second editor has lists of its own, so what it saves can only come from the files. Equal
    // texts show that loading and saving lose nothing.
    auto* other = E().CreateGameObject("Editor 2")->AddComponent<TKMain>();
    other->Load("test_pair");
    ASSERT_EQ(other->m_MasterTiles.size(), 2u);
    ASSERT_EQ(other->m_MasterSegments.size(), 2u);
    other->Save("test_again", false);
    EXPECT_EQ(MWFile::ReadAllText("test_again_tiles.json"), tiles);
    EXPECT_EQ(MWFile::ReadAllText("test_again_segments.json"), segments);
}

TEST_F(EditorTest, LoadingAMissingOrBrokenPair) {
    main->Load("test_missing");
    EXPECT_TRUE(LogContains("Tile/Segment file doesn't exist"));
    // The tiles text breaks off inside its array. Loading must log the error and leave the lists
    // empty, not throw at the caller.
    MWFile::WriteAllText("test_broken_tiles.json", "{\"Version\":1,\"Tiles\":[");
    MWFile::WriteAllText("test_broken_segments.json", "{}");
    main->Load("test_broken");
    EXPECT_TRUE(LogContains("Error Loading [test_broken]: "));
    EXPECT_TRUE(main->m_MasterTiles.empty());
}

TEST_F(EditorTest, AnOnlineSaveUploadsOnlyDirtyRecordsAndCleansThem) {
    auto routes = std::make_shared<eng::WebRouteTable>();
    routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
               [](const eng::HttpRequest&) { return eng::HttpReply::Json(R"({"fR":{"m":"success"}})"); });
    eng::Web::SetRouteTable(routes);
    setenv("LEVELSTORE_URL", "https://levels.example/lv/api?token=abc", 1);
    auto a = Tile("A");
    auto b = Tile("B");
    // Marked as unchanged, so of the two tiles only A is due for upload.
    b->SetIsDirty(false);
    Segment("one", {a});
    main->Save(TKMain::TempFileName);
    ASSERT_TRUE(PumpUntil([] { return TKDataStore::RequestsInProgress == 0; }));
    auto sent = routes->Requests();
    ASSERT_EQ(sent.size(), 2u);  // the segment first, then tile A
    // The form fields are read by position: index 1 is the record's name, and index 3 is 0 for a
    // segment.
    EXPECT_EQ((*eng::Web::DecodeForm(sent[0].body))[1].second, "one");
    EXPECT_EQ((*eng::Web::DecodeForm(sent[0].body))[3].second, "0");
    EXPECT_EQ((*eng::Web::DecodeForm(sent[1].body))[1].second, "A");
    EXPECT_FALSE(a->IsDirty());
    EXPECT_FALSE(main->m_MasterSegments[0]->IsDirty());
    // The first save marked what it sent as clean, so this one writes the files but sends nothing.
    // The two frames give a stray request time to show up in the count.
    main->Save(TKMain::TempFileName);
    Frames(2);
    EXPECT_EQ(routes->Requests().size(), 2u);
    EXPECT_TRUE(MWFile::Exists("tempeditorfile_tiles.json"));
}

TEST_F(EditorTest, DownloadRenameAndDownloadAgainFromTheRealStore) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    setenv("LEVELSTORE_URL", store.Url().c_str(), 1);

    auto a = Tile("A");
    auto b = Tile("B");
    Segment("one", {a, b});
    main->Save(TKMain::TempFileName);  // uploads all three
    ASSERT_TRUE(PumpUntil([] { return TKDataStore::RequestsInProgress == 0; }));

    // a fresh editor downloads them when it starts
    TKMain::IsInTestingMode = false;
    // The old editor is removed and a frame is run before the new one is created, so the store's
    // events reach only one editor.
    eng::Destroy(main->gameObject());
    Frames(1);
    auto* fresh = E().CreateGameObject("Fresh editor")->AddComponent<TKMain>();
    Frames(1);
    // Tiles are handed out before segments, so once the segment is there both tiles must be too.
    // Checking the flag alone could succeed before the download has begun.
    ASSERT_TRUE(PumpUntil([&] { return !TKDataStore::IsDownloadingNewData && fresh->m_MasterSegments.size() == 1; }));
    EXPECT_TRUE(fresh->m_HasEverDownloaded);
    ASSERT_EQ(fresh->m_MasterTiles.size(), 2u);
    ASSERT_EQ(fresh->m_MasterSegments[0]->m_Tiles.size(), 2u);

    // after a store rename the tile is sent again, so the next download keeps its new name
    // (the uploads of one save arrive in any order, so tiles are looked up by name)
    TKDataStore::Instance()->Rename("A", "A2", true);
    ASSERT_TRUE(PumpUntil([] { return TKDataStore::RequestsInProgress == 0; }));
    EXPECT_TRUE(fresh->GetTileByName("A2"));
    EXPECT_FALSE(fresh->GetTileByName("A"));
    eng::Destroy(fresh->gameObject());
    Frames(1);
    auto* third = E().CreateGameObject("Third editor")->AddComponent<TKMain>();
    Frames(1);
    ASSERT_TRUE(PumpUntil([&] { return !TKDataStore::IsDownloadingNewData && third->m_MasterSegments.size() == 1; }));
    ASSERT_EQ(third->m_MasterTiles.size(), 2u);
    EXPECT_TRUE(third->GetTileByName("A2"));
    // Segments refer to tiles by name, and an unknown name would be skipped. Two tiles here
    // therefore mean that the segment's stored text says "A2" as well.
    ASSERT_EQ(third->m_MasterSegments[0]->m_Tiles.size(), 2u);  // the segment found its renamed tile
    EXPECT_EQ(third->m_MasterSegments[0]->m_Tiles[0]->data->Name, "A2");
    EXPECT_EQ(third->m_MasterSegments[0]->m_Tiles[1]->data->Name, "B");
}

// One editor download logs "Load" once (the store client's line), and records deeply nested
// or not JSON are refused with a reason rather than read.
TEST_F(EditorTest, ADownloadLogsLoadOnceAndBadRecordsAreRefused) {
    // The fixture's testing flag has suppressed the download at start, so this call is the only
    // one that can log the line.
    main->Load();
    int loads = 0;
    for (auto& l : eng::Log::Recent()) loads += l.text == "Load";
    EXPECT_EQ(loads, 1);

    const size_t tiles = main->m_MasterTiles.size();
    // The brackets match, so the text is well formed and only its depth of 50000 arrays is at
    // fault. It has to be refused at the limit of 256, long before such nesting could use up the
    // stack.
    main->OnTileLoad("deep", "{\"Name\":\"deep\",\"Powerups\":" + std::string(50000, '[') + std::string(50000, ']') + "}");
    main->OnTileLoad("cut", "{\"Name\":\"cut\"");
    EXPECT_EQ(main->m_MasterTiles.size(), tiles);
    EXPECT_TRUE(LogContains("the record of tile deep is not JSON: nesting deeper than 256 levels"));
    EXPECT_TRUE(LogContains("the record of tile cut is not JSON"));
}
