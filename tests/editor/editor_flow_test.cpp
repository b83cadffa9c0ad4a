// The editor driven through its GUI as a designer would, against the real local level store:
// download, lay out, edit, reorder, rename, save, download again; a store that refuses or never
// answers; and the test launch into the run.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "foundation/studio/MWFile.h"
#include "platform/core/engine.h"
#include "platform/render/model_catalogue.h"
#include "platform/scenes/scene.h"
#include "platform/text/datetime_text.h"
#include "run/MWSegmentLoader.h"
#include "run/Tile.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"

using namespace editortest;
using namespace testsupport;
using Morrowick::IO::MWFile;
namespace GE = Vantrel::GameEngine;

namespace {

std::string PlayLabel(TKMain* m) { return "Play! " + eng::DateTimeToString(m->m_LastUpdateTime); }

}  // namespace

TEST_F(EditorTest, DownloadEditReorderRenameSaveAndDownloadAgain) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());
    Seed();

    TKMain* m = StartEditor();
    ASSERT_TRUE(PumpUntil([&] { return !TKDataStore::IsDownloadingNewData && m->m_MasterSegments.size() == 1; }));
    ASSERT_EQ(m->m_MasterTiles.size(), 2u);
    Frames(1);
    EXPECT_TRUE(gui->Has(PlayLabel(m))) << "the device panel shows the launch once records arrived";

    // the segment explorer puts the downloaded segment into the workspace, models and all
    gui->Press("Segments");
    Step();
    PointIntoExplorer("SegmentScroll");
    gui->MouseDownOn("Segment Explorer/SegmentScroll/0/one", 0);
    Step();
    gui->Press("Segment Explorer/Add To Workspace");
    Step();
    ASSERT_EQ(m->m_WorkspaceSegments.size(), 1u);
    auto segment = m->m_WorkspaceSegments[0];
    ASSERT_NE(segment->m_Tiles[0]->TileMesh(), nullptr);
    EXPECT_TRUE(eng::ModelCatalogue::Contains(
        TKTileInstance::GetResourcePathFromType(GE::CellType::Run, segment.get())));
    EXPECT_TRUE(m->IsObjectSelected(segment.get()));
    EXPECT_TRUE(gui->Has("Segment Inspector"));

    // expand the segment and click tile A's row: it becomes the only selection
    gui->Press("Hierarchy/HierarchyScroll/s0/+");
    Step();
    gui->MouseDownOn("Hierarchy/HierarchyScroll/s0/0/A", 0);
    Step();
    auto tileA = segment->m_Tiles[0];
    ASSERT_TRUE(m->IsObjectSelected(tileA.get()));
    EXPECT_EQ(m->m_SelectedHierarchyObjects.size(), 1u);

    // type through the drop-down: the record changes, the model follows, the tile is dirty
    gui->Press("Run##TileType");
    Frames(1);
    gui->Pick("TileType", static_cast<int>(GE::CellType::CrossRoad));
    Step();
    EXPECT_EQ(tileA->data->Type(), GE::CellType::CrossRoad);
    EXPECT_TRUE(tileA->data->IsDirty());
    ASSERT_NE(tileA->TileMesh(), nullptr);

    // a child object, then the grid step keys: a held '-' never takes the step to zero
    gui->Press("+ Obstacle");
    Step();
    EXPECT_EQ(tileA->data->Obstacles.size(), 1u);
    eng::Input::FeedKey(static_cast<eng::KeyCode>('-'), true);
    Frames(600);
    eng::Input::FeedKey(static_cast<eng::KeyCode>('-'), false);
    Frames(1);
    EXPECT_FLOAT_EQ(TKSettings::Gridstep, TKMain::kMinGridstep);
    EXPECT_FALSE(TKTileInstance::GridLines({}, TKSettings::Gridstep).empty());

    // reorder: A moves below B, and the segment must be sent again
    gui->Press("Move Down List");
    Step();
    ASSERT_EQ(segment->m_Tiles[1], tileA);
    EXPECT_TRUE(segment->IsDirty());

    // rename A through the store: the dialog refuses a name that would break a level file
    gui->Press("TileScroll/Rename");
    Step();
    gui->Type("RenameText", "A\"2");
    Frames(1);
    gui->Press("Rename/Rename");
    Step();
    EXPECT_TRUE(gui->Has("Rename/Names cannot hold quotes, backslashes or control characters."));
    gui->Type("RenameText", "A2");
    Frames(1);
    gui->Press("Rename/Rename");
    Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(tileA->data->Name, "A2");
    EXPECT_FALSE(gui->Has("Rename/RenameText"));

    // the rename's save sent the changed records; B was never changed and never sent
    EXPECT_EQ(CountLog("Successfully updated tile: A2"), 1);
    EXPECT_EQ(CountLog("Successfully updated segment: one"), 2) << "seeded, then sent with its new order";
    EXPECT_EQ(CountLog("Successfully updated tile: B"), 1) << "only the seeding sent B";
    EXPECT_FALSE(tileA->data->IsDirty());
    EXPECT_FALSE(segment->IsDirty());

    // a second save sends nothing more
    gui->Press("Toolbox/Save");
    Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountLog("Successfully updated tile: A2"), 1);

    // a fresh editor downloads the edits
    eng::Destroy(m->gameObject());
    Frames(1);
    TKMain* fresh = StartEditor("Fresh editor");
    ASSERT_TRUE(PumpUntil([&] { return !TKDataStore::IsDownloadingNewData && fresh->m_MasterSegments.size() == 1; }));
    ASSERT_EQ(fresh->m_MasterTiles.size(), 2u);
    auto a2 = fresh->GetTileByName("A2");
    ASSERT_TRUE(a2);
    EXPECT_FALSE(fresh->GetTileByName("A"));
    EXPECT_EQ(a2->Type(), GE::CellType::CrossRoad);
    EXPECT_EQ(a2->Obstacles.size(), 1u);
    auto& tiles = fresh->m_MasterSegments[0]->m_Tiles;
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->data->Name, "B");
    EXPECT_EQ(tiles[1]->data->Name, "A2");
}

TEST_F(EditorTest, AStoreThatRefusesOrNeverAnswersLeavesTheRecordsUnsaved) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    Morrowick::Network::MWPHPRequest::DefaultTimeoutSeconds = 1;
    struct Case {
        const char* what;
        std::string url;
    } cases[] = {
        {"a wrong token", store.Url("wrong-token_0123456789abcdefghijk")},
        {"no answer", silent.Url()},
    };
    TKMain::IsInTestingMode = true;  // no download at start
    TKMain* m = StartEditor();
    TKMain::IsInTestingMode = false;
    for (auto& c : cases) {
        UseStore(c.url);
        eng::Log::ClearRecent();
        auto tile = std::make_shared<TKTileData>();
        tile->Name = std::string("T ") + c.what;
        m->m_MasterTiles.push_back(tile);
        m->Save(TKMain::TempFileName, true);
        EXPECT_FALSE(tile->IsDirty()) << "clean while in flight";
        ASSERT_TRUE(Settle(10)) << c.what;
        EXPECT_TRUE(tile->IsDirty()) << c.what;
        EXPECT_TRUE(LogContains("The level store did not take tile " + tile->Name)) << c.what;
        m->m_MasterTiles.clear();
    }
}

TEST_F(EditorTest, PlayWritesAPairTheRunLoadsAndSwitchesToTheMainScene) {
    // the run's own scene is another engineer's; here it only has to be switched to
    bool mainBuilt = false;
    E().Scenes().RegisterScene("main", [&](eng::Scene&) { mainBuilt = true; });
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());
    Seed();
    TKMain* m = StartEditor();
    ASSERT_TRUE(PumpUntil([&] { return m->m_HasEverDownloaded && !TKDataStore::IsDownloadingNewData; }));
    // an edit made before the launch is sent with it
    m->m_MasterTiles[0]->SetType(GE::CellType::CrossRoad);
    Frames(1);
    gui->Press(PlayLabel(m));
    Frames(3);
    EXPECT_TRUE(TKMain::IsInTestingMode);
    EXPECT_EQ(TKMain::Instance.Get(), nullptr);
    ASSERT_NE(E().Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(E().Scenes().ActiveScene()->Name(), "main");
    EXPECT_TRUE(mainBuilt);
    EXPECT_TRUE(TKDataStore::OnTileLoad.Empty()) << "the launch drops every store subscriber";

    ASSERT_TRUE(MWFile::Exists("tempeditorfile_tiles.json"));
    ASSERT_TRUE(MWFile::Exists("tempeditorfile_segments.json"));
    GE::ZKSegmentManager::EditorReset();
    auto* loaders = E().CreateGameObject("Loaders check");
    loaders->AddComponent<GE::TileLoader>();
    loaders->AddComponent<GE::MWSegmentLoader>();
    auto tiles = GE::TileLoader::Load("ServerData_tiles");
    EXPECT_TRUE(tiles) << (tiles.Error ? tiles.Error->Reason : "");
    auto segments = GE::MWSegmentLoader::Load("ServerData_segments");
    EXPECT_TRUE(segments) << (segments.Error ? segments.Error->Reason : "");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountLog("Successfully updated tile: A"), 2) << "seeded once, sent again by the launch";
    GE::ZKSegmentManager::EditorReset();
}

TEST_F(EditorTest, ATileWhoseObstacleNamesAnotherWrapModeIsSavedSoTheRunLoadsIt) {
    E().Scenes().RegisterScene("main", [](eng::Scene&) {});
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());
    // a record written by something else: the run knows no wrap mode "R"
    TKDataStore::Instance()->Add(
        "A",
        R"({"Name":"A","Type":"Run","Powerups":[],"Obstacles":[{"type":"BARRICADE","locationNodes":["0.00,0.00,5.00"],)"
        R"("speed":1,"activationDistance":0,"rotationActivationDistance":0,"wrapMode":"R","hitSound":"DEFAULT"}],)"
        R"("CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})",
        true);
    TKDataStore::Instance()->Add("B", kTileB, true);
    TKDataStore::Instance()->Add("one", kSegment, false);
    ASSERT_TRUE(Settle());
    TKMain* m = StartEditor();
    ASSERT_TRUE(PumpUntil([&] { return m->m_HasEverDownloaded && !TKDataStore::IsDownloadingNewData; }));
    ASSERT_EQ(m->m_MasterTiles.size(), 2u);
    // an edit, so the launch saves the tile again
    for (auto& t : m->m_MasterTiles)
        if (t->Name == "A") t->SetType(GE::CellType::CrossRoad);
    Frames(1);
    gui->Press(PlayLabel(m));
    Frames(3);
    ASSERT_TRUE(Settle());

    GE::ZKSegmentManager::EditorReset();
    auto* loaders = E().CreateGameObject("Loaders check");
    auto* tileLoader = loaders->AddComponent<GE::TileLoader>();
    loaders->AddComponent<GE::MWSegmentLoader>();
    auto tiles = GE::TileLoader::Load("ServerData_tiles");
    ASSERT_TRUE(tiles) << (tiles.Error ? tiles.Error->Reason : "");
    ASSERT_EQ(tileLoader->dict.count("A"), 1u);
    EXPECT_EQ(tileLoader->dict.at("A")->Obstacles.size(), 1u);
    auto segments = GE::MWSegmentLoader::Load("ServerData_segments");
    EXPECT_TRUE(segments) << (segments.Error ? segments.Error->Reason : "");
    // what went back to the store reads in the run too
    EXPECT_EQ(CountLog("Successfully updated tile: A"), 2);
    GE::ZKSegmentManager::EditorReset();
}
