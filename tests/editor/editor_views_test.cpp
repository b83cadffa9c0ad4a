// The editor's second half on the scripted GUI: number fields, drop-downs, the window registry,
// the explorers, the coin settings and naming dialogs, and the obstacle, coin and power-up views
// edited through their inspectors, saved, and read back by the run's own tile loader.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/BaseWindow.h"
#include "editor/TKCoinCurveInstance.h"
#include "editor/TKCoinSetInstance.h"
#include "editor/TKGUIWidgets.h"
#include "editor/TKObstacleInstance.h"
#include "editor/TKPowerupInstance.h"
#include "editor_fixture.h"
#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKPowerupData.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "run/camera/GameCamera.h"
#include "platform/render/line_drawing.h"
#include "platform/render/model_catalogue.h"
#include "editor/TKEditorUtility.h"
#include "run/TileLoader.h"

using namespace editortest;
namespace GE = Vantrel::GameEngine;
using eng::gui::Key;

namespace {

// Draws whatever a test hands it in the GUI phase, as an inspector would.
class GuiDrawer : public eng::Component {
    ENG_CLASS("GuiDrawer")

    std::function<void()> draw;

protected:
    void OnGUI() override {
        TKUtility::DrawCalls = 0;
        if (draw) draw();
    }
};

class EditorViewsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TKSettings::CoinNumberPerSpawn = 4;
        TKSettings::CoinLength = 8;
        TKSettings::CoinHeightCurve = 0.8f;
        TKMain::IsInTestingMode = true;  // no download at start
        m = StartEditor();
        TKMain::IsInTestingMode = false;
    }
    void TearDown() override {
        TKSettings::CoinNumberPerSpawn = 4;
        EditorTest::TearDown();
    }
    // A clean tile record in the master list, shown loose in the workspace.
    std::shared_ptr<TKTileInstance> TileInWorkspace(const std::string& name) {
        auto t = std::make_shared<TKTileData>();
        t->Name = name;
        t->SetType(GE::CellType::Run);
        m->m_MasterTiles.push_back(t);
        m->AddToWorkspace(t);
        t->SetIsDirty(false);
        return m->m_WorkspaceTiles.back();
    }
    void Select(const std::shared_ptr<TKBaseInstance>& view) {
        m->UnselectAllObjects();
        m->SetSelectedHeirarchyObject(view);
        Frames(1);
    }
    // Types into a number field and ends the edit with Return, as a designer does.
    void Commit(const std::string& field, const std::string& text) {
        gui->Type(field, text);
        Frames(1);
        gui->PressKey(Key::Return);
        Step();
    }
    // The tiles the run's loader reads from the editor's working pair.
    std::shared_ptr<GE::Tile> ReadBackThroughTheRun(const std::string& name) {
        m->Save(TKMain::TempFileName, false);
        auto* go = E().CreateGameObject("Loader");
        go->AddComponent<GE::TileLoader>();
        TKMain::IsInTestingMode = true;
        auto result = GE::TileLoader::Load("ServerData_tiles");
        TKMain::IsInTestingMode = false;
        EXPECT_TRUE(result) << (result.Error ? result.Error->Reason : "");
        auto* table = GE::TileLoader::tileList();
        std::shared_ptr<GE::Tile> tile;
        if (table && table->count(name)) tile = table->at(name);
        eng::Destroy(go);
        return tile;
    }
    bool Shows(const std::string& scope, const std::string& text) const {
        auto texts = gui->TextsIn(scope);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    TKMain* m = nullptr;
};

// ------------------------------------------------------------------ fields

TEST(EditorNumberText, OnlyPlainFiniteDecimalsAreNumbers) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"2.5", 2.5f}, {"-3", -3.0f}, {".5", 0.5f}, {" 7 ", 7.0f}, {"+1.25", 1.25f}, {"10.", 10.0f},
        {"", {}},      {"-", {}},     {".", {}},    {"2.5x", {}}, {"nan", {}},       {"inf", {}},
        {"-infinity", {}}, {"0x10", {}}, {"1e5", {}}, {"1.2.3", {}}, {"1 2", {}},
        {"1000000000000000000000000000000000000000", {}},  // beyond a float: would be written as inf
    };
    for (const auto& c : cases) {
        auto got = TKGUIFloatWidget::ParseDecimal(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.value) << c.text;
        }
    }
    for (float v : {0.1f, 1.0f, -2.75f, 123456.7f, 1e-7f, 3e20f}) {
        auto back = TKGUIFloatWidget::ParseDecimal(TKGUIFloatWidget::DefaultText(v));
        ASSERT_TRUE(back) << TKGUIFloatWidget::DefaultText(v);
        EXPECT_EQ(*back, v) << "the shown text reads back to the same value";
    }
}

TEST_F(EditorViewsTest, ANumberFieldCommitsWhenTheEditEnds) {
    TKGUIFloatWidget field("Speed", 1);
    TKGUIVector3Widget vec("Pos");
    vec.SetPosition({1, 2, 3});
    std::vector<eng::Vector3> sent;
    vec.OnPositionChanged = [&](eng::Vector3 p) { sent.push_back(p); };
    auto* host = E().CreateGameObject("Fields");
    float value = 0;
    host->AddComponent<GuiDrawer>()->draw = [&] {
        value = field.OnDraw(*gui);
        vec.OnDraw(*gui);
    };
    Frames(1);
    EXPECT_EQ(value, 1.0f);

    gui->Type("Speed", "2.5");
    Frames(1);
    EXPECT_EQ(value, 1.0f) << "nothing is reported while the field is being typed in";
    gui->PressKey(Key::Return);
    Frames(1);
    EXPECT_EQ(value, 2.5f);

    // text that is not a number stays on screen and keeps the value, and is not read again
    gui->Type("Speed", "2.5x");
    Frames(1);
    gui->Blur();
    Frames(1);
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(field.m_TextString, "2.5x");
    EXPECT_EQ(field.m_PreviousTextString, "2.5x");
    for (const char* bad : {"nan", "inf", "0x1p3", "1e9"}) {
        gui->Type("Speed", bad);
        Frames(1);
        gui->Blur();
        Frames(1);
        EXPECT_EQ(value, 2.5f) << bad;
    }

    // a line break (Return in a multi-line text) ends the edit and is dropped
    gui->Type("Speed", "4\n");
    Frames(1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(field.m_TextString, "4");
    EXPECT_TRUE(gui->FocusedControl().empty());

    // the vector field: one committed Y sends one position with the old x and z
    Commit("Pos/Y", "9");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (eng::Vector3{1, 9, 3}));
}

TEST_F(EditorViewsTest, ADropDownClosesOnAPickOrAReleaseAndShowsAQueryOutOfRange) {
    GUIPopup popup;
    std::vector<std::string> entries{"A", "B", "C"};
    int selected = 0, shown = 0;
    auto* host = E().CreateGameObject("Popup");
    host->AddComponent<GuiDrawer>()->draw = [&] { shown = popup.List(*gui, "Pick", entries, selected); };
    Frames(1);
    gui->Press("A##Pick");
    Frames(1);
    EXPECT_TRUE(popup.isVisible);
    gui->Pick("Pick", 2);
    Frames(1);
    EXPECT_EQ(shown, 2) << "a pick returns the new index";
    EXPECT_FALSE(popup.isVisible);
    selected = shown;

    gui->Press("C##Pick");
    Frames(1);
    gui->MouseUp();
    Frames(1);
    EXPECT_FALSE(popup.isVisible) << "a release elsewhere closes the list";
    EXPECT_EQ(shown, 2);

    selected = 7;  // a record holding a value beyond the entries
    Frames(1);
    EXPECT_TRUE(gui->Has("?##Pick"));
    EXPECT_EQ(shown, 7) << "the index is left as it is";
}

// ------------------------------------------------------------------ windows

TEST_F(EditorViewsTest, WindowsAreMadeOnceKeptOnScreenAndDroppedTogether) {
    auto logs = BaseWindow::GetWindow<DebugLogWindow>();
    EXPECT_EQ(BaseWindow::GetWindow<DebugLogWindow>(), logs);
    eng::Vector2 s = gui->ScreenSize();
    EXPECT_EQ(logs->m_WindowRect, (eng::Rect{TKMain::kToolboxWidth, s.y - 400, 400, 400}));
    EXPECT_EQ(logs->m_CloseButtonRect, (eng::Rect{375, 5, 20, 20}));

    struct Case {
        eng::Rect rect;
        eng::Vector2 expect;
    } cases[] = {
        {{-500, 100, 400, 400}, {0, 100}},              // beyond the left edge
        {{s.x - 5, 100, 400, 400}, {s.x - 400, 100}},    // beyond the right edge
        {{100, -30, 400, 400}, {100, 0}},                // above the top
        {{100, s.y - 5, 400, 400}, {100, s.y - 400}},    // below the bottom
        {{-399, 50, 400, 400}, {-399, 50}},             // a sliver still on screen stays
    };
    for (const auto& c : cases) {
        logs->m_WindowRect = c.rect;
        logs->Open();
        EXPECT_EQ(logs->m_WindowRect.x, c.expect.x);
        EXPECT_EQ(logs->m_WindowRect.y, c.expect.y);
    }

    // the X closes it on the next editor step
    logs->m_WindowRect = {TKMain::kToolboxWidth, s.y - 400, 400, 400};
    Frames(1);
    gui->Press("Logs/X");
    Step();
    EXPECT_FALSE(logs->IsOpen());

    BaseWindow::DestroyAllWindows();
    auto fresh = BaseWindow::GetWindow<DebugLogWindow>();
    EXPECT_NE(fresh, logs);
    EXPECT_FALSE(fresh->IsOpen());
}

// A window that logs an error while drawn makes the log window join the registry mid-draw.
TEST_F(EditorViewsTest, AnErrorLoggedWhileWindowsDrawOpensTheLogWindowInTheSamePass) {
    struct Noisy : BaseWindow {
        Noisy() {
            m_WindowName = "Noisy";
            m_WindowRect = {10, 10, 200, 100};
            UpdateCloseButtonRect();
        }
        void _DrawWindow(eng::gui::Gui& g, int index) override {
            BaseWindow::_DrawWindow(g, index);
            if (!said) eng::Log::Error("something broke while drawing");
            said = true;
        }
        bool said = false;
    };
    BaseWindow::DestroyAllWindows();
    BaseWindow::GetWindow<Noisy>()->Open();
    for (int i = 0; i < 30; ++i) BaseWindow::GetWindow<GlobalCoinSettingsWindow>();  // one of each class
    Frames(1);
    ASSERT_EQ(BaseWindow::Windows().size(), 3u);
    EXPECT_TRUE(BaseWindow::GetWindow<DebugLogWindow>()->IsOpen());
    EXPECT_TRUE(Shows("Logs", "something broke while drawing")) << "drawn in the pass that made it";
    auto* line = gui->Find("LogScroll/something broke while drawing");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->tint, eng::Color(1, 0, 0));
}

TEST_F(EditorViewsTest, ExplorersSearchSelectOnlyVisibleRowsAndIgnoreDeletedEntries) {
    for (const char* name : {"Park run", "city run", "Park jump"}) {
        auto s = std::make_shared<TKSegmentInstance>();
        s->SetName(name);
        s->SetIsDirty(false);
        m->m_MasterSegments.push_back(s);
    }
    m->OpenSegmentExplorer();
    auto explorer = BaseWindow::GetWindow<SegmentExplorerWindow>();
    Frames(1);
    gui->Type("SegmentSearch", "Park");
    Step();
    ASSERT_EQ(explorer->m_SearchList.size(), 2u) << "case-sensitive, in master order";
    EXPECT_EQ(explorer->m_SearchList[0]->Name(), "Park run");
    EXPECT_EQ(explorer->m_SearchList[1]->Name(), "Park jump");

    // a row pressed while the pointer is outside the visible list is not picked
    gui->SetMouse({0, 0});
    gui->MouseDownOn("SegmentScroll/1/Park jump", 0);
    Step();
    EXPECT_EQ(explorer->m_SelectedSegment, nullptr);
    PointIntoExplorer("SegmentScroll");
    gui->MouseDownOn("SegmentScroll/1/Park jump", 0);
    Step();
    ASSERT_NE(explorer->m_SelectedSegment, nullptr);
    auto jump = explorer->m_SelectedSegment;
    EXPECT_EQ(jump->Name(), "Park jump");

    // the " Test" toggle writes the segment at once and marks it dirty
    gui->SetToggle("SegmentScroll/1/Test", true);
    Frames(1);
    EXPECT_TRUE(jump->ShouldTest());
    EXPECT_TRUE(jump->IsDirty());

    // the store confirms a delete: the entry leaves the lists but stays selected, and
    // "Add To Workspace" no longer brings it back
    m->OnDeleteResponse("Park jump", false);
    TKDataStore::OnDeleteResponse.Invoke("Park jump", false);
    EXPECT_EQ(explorer->m_SearchList.size(), 1u);
    EXPECT_EQ(explorer->m_SelectedSegment, jump);
    Frames(1);
    gui->Press("Segment Explorer/Add To Workspace");
    Step();
    EXPECT_TRUE(m->m_WorkspaceSegments.empty());

    // clearing the search shows the master list again
    gui->Type("SegmentSearch", "");
    Step();
    EXPECT_TRUE(gui->Has("SegmentScroll/0/Park run"));
    EXPECT_TRUE(gui->Has("SegmentScroll/1/city run"));
}

TEST_F(EditorViewsTest, TheTileExplorerAddsToTheSelectedSegmentAndForgetsDeletedTiles) {
    for (const char* name : {"Alpha", "alpha 2", "Beta"}) {
        auto t = std::make_shared<TKTileData>();
        t->Name = name;
        t->SetIsDirty(false);
        m->m_MasterTiles.push_back(t);
    }
    auto segment = std::make_shared<TKSegmentInstance>();
    segment->SetName("Holder");
    m->m_MasterSegments.push_back(segment);
    m->AddToWorkspace(segment);
    segment->SetIsDirty(false);
    m->OpenTileExplorer();
    auto explorer = BaseWindow::GetWindow<TileExplorerWindow>();
    Frames(1);
    gui->Type("TileSearch", "lpha");
    Step();
    ASSERT_EQ(explorer->m_SearchList.size(), 2u);
    PointIntoExplorer("TileScroll");
    gui->MouseDownOn("TileScroll/1/alpha 2", 0);
    Step();
    ASSERT_NE(explorer->m_SelectedTile, nullptr);
    EXPECT_EQ(explorer->m_SelectedTile->Name, "alpha 2");
    gui->Press("Tile Explorer/Add To Segment");
    Step();
    ASSERT_EQ(segment->m_Tiles.size(), 1u);
    EXPECT_EQ(segment->m_Tiles[0]->data->Name, "alpha 2");
    EXPECT_TRUE(segment->IsDirty());

    // a tile the store deleted leaves the search but cannot be added again
    auto gone = explorer->m_SelectedTile;
    m->OnDeleteResponse("alpha 2", true);
    TKDataStore::OnDeleteResponse.Invoke("alpha 2", true);
    EXPECT_EQ(explorer->m_SearchList.size(), 1u);
    EXPECT_TRUE(segment->m_Tiles.empty()) << "a deleted tile leaves every segment";
    Frames(1);
    gui->Press("Tile Explorer/Add To Workspace");
    Step();
    EXPECT_TRUE(m->m_WorkspaceTiles.empty());

    // the create-tile dialog refuses a name in use
    gui->Press("Toolbox/New Tile");
    Step();
    gui->Type("TileName", "Beta");
    Frames(1);
    gui->Press("Create Tile/Create");
    Step();
    EXPECT_TRUE(Shows("Create Tile", "Name already in use."));
    EXPECT_EQ(m->m_MasterTiles.size(), 2u);
}

TEST_F(EditorViewsTest, CoinSettingsTakeWholeCoinsOfAtLeastOneAndRebuildEveryRun) {
    auto tile = TileInWorkspace("Coins");
    tile->data->CreateNewCoinSet();
    auto run = tile->m_CoinSets.at(0);
    ASSERT_TRUE(run->CoinMeshes);
    EXPECT_EQ(run->CoinMeshes->size(), 4u);
    int events = 0;
    int id = TKSettings::OnCoinSettingsChanged.Subscribe([&] { ++events; });
    m->OpenCoinSettings();
    Frames(1);
    EXPECT_TRUE(gui->Has("Global Coin Settings/Coins Per Set"));

    Commit("Coins Per Set", "5.7");
    EXPECT_EQ(TKSettings::CoinNumberPerSpawn, 5);
    EXPECT_EQ(run->CoinMeshes->size(), static_cast<size_t>(run->data->CoinPositions().size()));
    EXPECT_EQ(events, 1);

    for (const char* refused : {"0", "-3", "0.5"}) {
        Commit("Coins Per Set", refused);
        EXPECT_EQ(TKSettings::CoinNumberPerSpawn, 5) << refused;
        EXPECT_EQ(BaseWindow::GetWindow<GlobalCoinSettingsWindow>()->m_CoinsPerSet.m_TextString, "5");
    }
    EXPECT_EQ(events, 1);

    // two settings committed in one frame raise the event twice
    gui->Type("Curve Height", "1.5");
    gui->Type("Length", "10");
    Frames(1);
    gui->Blur();
    Frames(1);
    EXPECT_EQ(TKSettings::CoinHeightCurve, 1.5f);
    EXPECT_EQ(TKSettings::CoinLength, 10.0f);
    EXPECT_EQ(events, 3);
    TKSettings::OnCoinSettingsChanged.Unsubscribe(id);
}

TEST_F(EditorViewsTest, NamingDialogsRefuseNamesInUseOrUnsafeAndCreateInPlace) {
    for (int i = 0; i < 2; ++i) {
        auto s = std::make_shared<TKSegmentInstance>();
        s->SetName(i == 0 ? "New Segment 2" : "other");
        s->SetIsDirty(false);
        m->m_MasterSegments.push_back(s);
    }
    Frames(1);
    gui->Press("Toolbox/New Seg.");
    Step();
    auto dialog = BaseWindow::GetWindow<CreateSegmentDialog>();
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->m_NewSegmentName, "New Segment 2");
    EXPECT_EQ(dialog->m_WindowRect, (eng::Rect{std::floor(gui->ScreenSize().x / 2) - 200, std::floor(gui->ScreenSize().y / 2) - 75, 400, 150}));
    gui->Press("Create Segment/Create");
    Step();
    EXPECT_TRUE(gui->Has("Create Segment/Name already in use."));
    EXPECT_EQ(m->m_MasterSegments.size(), 2u);
    gui->Type("SegmentName", "bad\"name");
    Frames(1);
    gui->Press("Create Segment/Create");
    Step();
    EXPECT_TRUE(gui->Has("Create Segment/Names cannot hold quotes, backslashes or control characters."));
    EXPECT_EQ(m->m_MasterSegments.size(), 2u);
    gui->Type("SegmentName", "Fresh");
    Frames(1);
    gui->Press("Create Segment/Create");
    Step();
    ASSERT_EQ(m->m_MasterSegments.size(), 3u);
    auto fresh = m->m_MasterSegments.back();
    EXPECT_EQ(fresh->Name(), "Fresh");
    ASSERT_EQ(m->m_WorkspaceSegments.size(), 1u);
    EXPECT_FALSE(dialog->IsOpen());

    // "Create New Tile" in the segment's inspector: the new tile joins that segment
    Frames(1);
    gui->Press("Create New Tile");
    Step();
    auto tileDialog = BaseWindow::GetWindow<CreateTileDialog>();
    EXPECT_EQ(tileDialog->m_NewSegmentName, "New Tile 0");
    gui->Press("Create Tile/Create");
    Step();
    ASSERT_EQ(fresh->m_Tiles.size(), 1u);
    EXPECT_EQ(fresh->m_Tiles[0]->data->Name, "New Tile 0");
    EXPECT_TRUE(fresh->_Expanded);
    EXPECT_EQ(m->GetTileByName("New Tile 0"), fresh->m_Tiles[0]->data);

    // the rename dialog refuses the unchanged name
    m->OpenRenameDialog("other", false);
    Frames(1);
    gui->Press("Rename/Rename");
    Step();
    EXPECT_TRUE(gui->Has("Rename/Name already in use."));
    EXPECT_TRUE(BaseWindow::GetWindow<RenameDialog>()->IsOpen());
}

// ------------------------------------------------------------------ views

TEST_F(EditorViewsTest, AnObstacleEditedThroughItsInspectorIsSavedAndReadByTheRun) {
    auto tile = TileInWorkspace("Obstacles");
    Frames(1);  // the workspace's layout settles first
    tile->_SetPosition({79.98f, 0, 0});  // away from the origin, so the path's space shows
    tile->data->CreateNewObstacle();
    tile->data->SetIsDirty(false);
    ASSERT_EQ(tile->m_Obstacles.size(), 1u);
    auto obstacle = tile->m_Obstacles[0];
    ASSERT_NE(obstacle->ObstacleMesh.Get(), nullptr);
    EXPECT_EQ(obstacle->ObstacleMesh.Get()->transform().Parent(), &tile->TileMesh()->transform());
    EXPECT_EQ(obstacle->_PolyCount, 12);

    // picked by its row in the hierarchy
    Frames(1);
    gui->Press("Hierarchy/HierarchyScroll/t0/+");
    Step();
    gui->MouseDownOn("Hierarchy/HierarchyScroll/t0/k0/Obstacle: BARRICADE", 0);
    Step();
    ASSERT_TRUE(m->IsObjectSelected(obstacle.get()));
    Frames(5);
    EXPECT_FALSE(tile->data->IsDirty()) << "drawing the inspector changes nothing";

    // a coin run of its own, then its offset: both mark the tile (the record that is saved)
    gui->Press("Add Coin Set");
    Step();
    ASSERT_EQ(obstacle->EditorCoinSets.size(), 1u);
    auto run = obstacle->EditorCoinSets[0];
    EXPECT_TRUE(tile->data->IsDirty());
    ASSERT_TRUE(run->CoinMeshes && !run->CoinMeshes->empty());
    EXPECT_EQ((*run->CoinMeshes)[0].Get()->transform().Parent(), &obstacle->ObstacleMesh.Get()->transform());
    tile->data->SetIsDirty(false);
    Select(run);
    Commit("X Offset:", "1.5");
    EXPECT_EQ(run->data->XOffset(), 1.5f);
    EXPECT_TRUE(tile->data->IsDirty());
    EXPECT_TRUE(Shows("Coin Set Inspector", "X Offset::")) << "the label keeps its name's colon";

    // the type: its log line, a new model, and the coin run made again on it
    Select(obstacle);
    tile->data->SetIsDirty(false);
    gui->Press("BARRICADE##ObstacleType");
    Frames(1);
    gui->Pick("ObstacleType", static_cast<int>(GE::ObstacleType::TREE));
    Step();
    EXPECT_EQ(obstacle->data->ObsType(), GE::ObstacleType::TREE);
    EXPECT_EQ(CountLog("TKObstacleInstance.OnTypeChanged"), 1);
    EXPECT_TRUE(tile->data->IsDirty());
    ASSERT_NE(obstacle->ObstacleMesh.Get(), nullptr);
    EXPECT_EQ(obstacle->ObstacleMesh.Get()->Name(), "Fen_Tree");
    ASSERT_TRUE(run->CoinMeshes && !run->CoinMeshes->empty());
    EXPECT_EQ((*run->CoinMeshes)[0].Get()->transform().Parent(), &obstacle->ObstacleMesh.Get()->transform());

    // the path's far end and a speed
    Commit("EndPosition/Z", "6");
    Commit("Speed", "3.5");
    EXPECT_EQ(obstacle->data->EndPosition(), (eng::Vector3{0, 0, 6}));
    EXPECT_EQ(obstacle->data->Speed(), 3.5f);
    EXPECT_EQ(CountLog("TKObstacleInstance.OnSpeedChanged"), 1);
    Commit("Speed", "nan");
    EXPECT_EQ(obstacle->data->Speed(), 3.5f);

    // the path line runs in the tile's space, beside the twelve edges of the bounds
    Frames(2);
    int path = 0, bounds = 0;
    for (const auto& l : eng::LineDrawing::Segments()) {
        if (l.color == TKSettings::LineObstaclePositionColor) {
            ++path;
            EXPECT_NEAR(l.from.x, 79.98f, 1e-3);
            EXPECT_NEAR(l.from.y, 0.01f, 1e-4);
            EXPECT_NEAR(l.to.z, 6.0f, 1e-4);
        }
        bounds += l.color == TKSettings::BoundsColor;
    }
    EXPECT_EQ(path, 1);
    EXPECT_EQ(bounds, 12);

    // what the run reads is what was edited
    auto read = ReadBackThroughTheRun("Obstacles");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Obstacles.size(), 1u);
    const auto& def = read->Obstacles[0];
    EXPECT_EQ(def.Type, GE::ObstacleType::TREE);
    EXPECT_EQ(def.PositionNodes.at(1), (eng::Vector3{0, 0, 6}));
    EXPECT_EQ(def.MovementSpeed, 3.5f);
    ASSERT_EQ(def.CoinLocations.size(), run->data->CoinPositions().size());
    EXPECT_NEAR(def.CoinLocations.back().x, run->data->CoinPositions().back().x, 1e-4);
}

TEST_F(EditorViewsTest, ACoinArcAndAPowerupSpotEditedAndReadBackByTheRun) {
    auto tile = TileInWorkspace("Pickups");
    tile->data->CreateNewCoinCurve();
    tile->data->CreateNewPowerup();
    tile->data->SetIsDirty(false);
    auto arc = tile->m_CoinCurves.at(0);
    auto spot = tile->m_Powerups.at(0);

    Select(arc);
    EXPECT_TRUE(Shows("Coin Set Inspector", "Max Coins::"));
    Frames(3);
    EXPECT_FALSE(tile->data->IsDirty());
    Commit("Max Coins:", "7.9");
    EXPECT_EQ(arc->data->MaxCoins(), 7);
    EXPECT_TRUE(tile->data->IsDirty());
    gui->Press("STANDARD##JumpType");
    Frames(1);
    gui->Pick("JumpType", static_cast<int>(GE::CoinJumpType::SPRING));
    Step();
    EXPECT_EQ(arc->data->JumpType(), GE::CoinJumpType::SPRING);
    ASSERT_TRUE(arc->CoinMeshes);
    EXPECT_EQ(arc->CoinMeshes->size(), arc->data->CoinPositions().size()) << "the arc's coins follow its shape";

    Select(spot);
    tile->data->SetIsDirty(false);
    Frames(3);
    EXPECT_FALSE(tile->data->IsDirty());
    gui->Press("Invincibility##PowerupType");
    Frames(1);
    gui->Pick("PowerupType", static_cast<int>(GE::PowerUpType::Magnet));
    Step();
    EXPECT_EQ(spot->data->PowType(), GE::PowerUpType::Magnet);
    EXPECT_EQ(CountLog("SetMeshFromType [Magnet]"), 1);
    EXPECT_TRUE(tile->data->IsDirty());
    // the chance is taken on every frame it reads as a number
    gui->Type("SpawnChance", "2");
    Frames(1);
    EXPECT_EQ(spot->data->SpawnChance(), 2.0f);
    gui->Type("SpawnChance", "25");
    Frames(1);
    EXPECT_EQ(spot->data->SpawnChance(), 25.0f);
    gui->Type("SpawnChance", "");
    Frames(1);
    EXPECT_EQ(spot->data->SpawnChance(), 25.0f);
    Commit("PowerupPosition/X", "1.5");
    EXPECT_EQ(spot->data->Position().x, 1.5f);

    auto read = ReadBackThroughTheRun("Pickups");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->CoinCurves.size(), 1u);
    EXPECT_EQ(read->CoinCurves[0].MaxCoins, 7);
    EXPECT_EQ(static_cast<int>(read->CoinCurves[0].JumpType), static_cast<int>(GE::CoinJumpType::SPRING));
    ASSERT_EQ(read->Powerups.size(), 1u);
    EXPECT_EQ(read->Powerups[0].type, GE::PowerUpType::Magnet);
    EXPECT_EQ(read->Powerups[0].chance, 25.0f);
    EXPECT_EQ(read->Powerups[0].position.x, 1.5f);
}

TEST_F(EditorViewsTest, ModelPathsAndPolyRules) {
    using GE::ObstacleType;
    EXPECT_EQ(TKObstacleInstance::GetMeshResourcePathFromType(ObstacleType::SLOW_LANE), "Obstacles/ObsSpeedLane");
    EXPECT_EQ(TKObstacleInstance::GetMeshResourcePathFromType(static_cast<ObstacleType>(36)), "Obstacles/Fendrow/Fen_PostBox");
    EXPECT_EQ(TKObstacleInstance::GetMeshResourcePathFromType(ObstacleType::TELEPHONE_LINE), "Obstacles/Fendrow/Fen_TeleophoneLine");
    EXPECT_EQ(TKPowerupInstance::GetMeshResourcePathFromType(GE::PowerUpType::DoubleJump), "Powerups/Fendrow/Sprint");
    EXPECT_EQ(TKPowerupInstance::GetMeshResourcePathFromType(static_cast<GE::PowerUpType>(16)), "Powerups/Fendrow/GiftBox");
    // every model the editor names is in the catalogue
    for (int t = 0; t < 36; ++t)
        EXPECT_TRUE(eng::ModelCatalogue::Contains(TKObstacleInstance::GetMeshResourcePathFromType(static_cast<ObstacleType>(t)))) << t;
    for (int p = 0; p < 17; ++p)
        EXPECT_TRUE(eng::ModelCatalogue::Contains(TKPowerupInstance::GetMeshResourcePathFromType(static_cast<GE::PowerUpType>(p)))) << p;
    EXPECT_TRUE(eng::ModelCatalogue::Contains(TKCoinSetInstance::kModel));
    EXPECT_TRUE(eng::ModelCatalogue::Contains("Editor/mesh_pickup_coin"));

    // a run counts four coins' worth (a coin box is 12 triangles), whatever its count
    auto tile = TileInWorkspace("Polys");
    TKSettings::CoinNumberPerSpawn = 6;
    tile->data->CreateNewCoinSet();
    tile->data->CreateNewObstacle();
    tile->data->CreateNewPowerup();
    EXPECT_EQ(tile->m_CoinSets[0]->_PolyCount, 48);
    int scenery = tile->PolyCounts()[0].second;
    EXPECT_EQ(tile->_GetPolyCountIncludingChildren(), scenery + 48 + 12 + 12);
    std::vector<std::string> kinds;
    for (auto& [k, n] : tile->PolyCounts()) kinds.push_back(k);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Scenery", "Coins", "BARRICADE", "Powerups"}));
}

TEST_F(EditorViewsTest, NudgingAnObstacleKeepsItsEndsTogetherUntilShiftSplitsThem) {
    auto tile = TileInWorkspace("Nudge");
    tile->data->CreateNewObstacle();
    auto obstacle = tile->m_Obstacles.at(0);
    Select(obstacle);
    auto hold = [&](eng::KeyCode k, int frames) {
        eng::Input::FeedKey(k, true);
        Frames(frames);
        eng::Input::FeedKey(k, false);
        Frames(1);
    };
    hold(eng::KeyCode::W, 10);
    EXPECT_GT(obstacle->data->StartPosition().z, 0.0f);
    EXPECT_EQ(obstacle->data->StartPosition(), obstacle->data->EndPosition());
    EXPECT_EQ(obstacle->ObstacleEndMesh.Get(), nullptr) << "no ghost while the ends agree";

    eng::Input::FeedKey(eng::KeyCode::LeftShift, true);
    hold(eng::KeyCode::W, 10);
    EXPECT_GT(obstacle->data->EndPosition().z, obstacle->data->StartPosition().z);
    EXPECT_NE(obstacle->ObstacleEndMesh.Get(), nullptr);
    eng::Input::FeedKey(eng::KeyCode::LeftShift, false);
    Frames(1);

    // lanes: 0 -> -1.5 -> -1.5 with '[' (only the start moves now the ends differ)
    for (float expect : {-1.5f, -1.5f}) {
        hold(static_cast<eng::KeyCode>('['), 1);
        EXPECT_EQ(obstacle->data->StartPosition().x, expect);
    }
    hold(static_cast<eng::KeyCode>(']'), 1);
    EXPECT_EQ(obstacle->data->StartPosition().x, 0.0f);
    EXPECT_EQ(obstacle->data->EndPosition().x, 0.0f);

    // Ctrl+D duplicates through the tile and does not move it
    eng::Vector3 before = obstacle->data->StartPosition();
    eng::Input::FeedKey(eng::KeyCode::LeftControl, true);
    hold(eng::KeyCode::D, 1);
    eng::Input::FeedKey(eng::KeyCode::LeftControl, false);
    Frames(1);
    EXPECT_EQ(tile->m_Obstacles.size(), 2u);
    EXPECT_EQ(obstacle->data->StartPosition(), before);

    // losing the selection drops the ghost
    m->UnselectAllObjects();
    EXPECT_EQ(obstacle->ObstacleEndMesh.Get(), nullptr);
}

TEST_F(EditorViewsTest, AMouseClickOnAModelSelectsItsViewThroughItsCollider) {
    auto* cam = E().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    eng::Destroy(m->gameObject());
    Frames(1);
    TKMain::IsInTestingMode = true;
    m = StartEditor("Editor with camera");
    TKMain::IsInTestingMode = false;
    auto tile = TileInWorkspace("Pick");
    tile->data->CreateNewPowerup();
    auto spot = tile->m_Powerups.at(0);
    ASSERT_NE(spot->PowerupMesh.Get(), nullptr);
    Frames(30);  // the camera settles on the selected tile
    eng::Vector3 screen = camera->WorldToScreenPoint(spot->_GetWorldPosition() + eng::Vector3{0, 0.5f, 0});
    auto click = [&] {
        eng::Input::FeedMouseButton(0, true, {screen.x, screen.y});
        Frames(2);
        eng::Input::FeedMouseButton(0, false, {screen.x, screen.y});
        Frames(1);
    };
    // a click while the pointer is over a panel belongs to the panel, not to the model behind it
    gui->SetMouse({20, 300});  // the toolbox
    Frames(1);
    click();
    EXPECT_FALSE(m->IsObjectSelected(spot.get()));
    gui->SetMouse({-1, -1});
    Frames(1);
    click();
    EXPECT_TRUE(m->IsObjectSelected(spot.get()));
    EXPECT_EQ(m->m_SelectedHierarchyObjects.size(), 1u);
    EXPECT_EQ(CountLog("Selected " + spot->_GetHeirarchyName()), 1) << "one line a pick";

    // the run's follow rig holds the camera 30 behind and 30 above the target; the left arrow
    // turns the target, and the rig swings round to stay behind it
    auto* rig = cam->GetComponent<Vantrel::GameEngine::csSmoothFollow>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->MaxDistance, 100);
    eng::GameObject* target = rig->target.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Name(), "Camera Target");
    const eng::Vector3 t = target->transform().Position();
    eng::Vector3 c = cam->transform().Position();
    EXPECT_NEAR(c.y - t.y, 30, 0.5f);
    EXPECT_NEAR(std::hypot(c.x - t.x, c.z - t.z), 30, 0.5f);
    eng::Input::FeedKey(eng::KeyCode::LeftArrow, true);
    Frames(39);  // 0.65 s at 140 degrees a second: a quarter turn and a little
    eng::Input::FeedKey(eng::KeyCode::LeftArrow, false);
    Frames(60);
    EXPECT_NEAR(target->transform().EulerAngles().y, 91, 3);
    c = cam->transform().Position();
    EXPECT_LT(c.x - t.x, -25) << "behind a target facing +x stands at -x";
}

}  // namespace
