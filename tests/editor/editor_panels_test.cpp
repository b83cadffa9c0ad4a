// What a designer reads on the editor's desktop panels and how the pointer acts on them, on the
// scripted GUI's record of each pass: the status lines, the poly-count warning, the hierarchy's
// place and its hint, the wheel kept off the panels, the spawn fields, and the naming dialogs'
// refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/window_host.h"
#include "editor/BaseWindow.h"
#include "editor_fixture.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/studio/CurrentCompileTime.h"
#include "leveldata/TKUtility.h"
#include "platform/input/input.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"

using namespace editortest;
namespace GE = Vantrel::GameEngine;

namespace {

// The expected rectangles follow from this size: the hierarchy begins at x = 1280 - 240 = 1040,
// and its body is 900 - 32 = 868 high.
constexpr float kW = 1280, kH = 900;

// Each test starts the editor without a download on a scripted GUI of fixed size. It acts as a
// designer would, by typing, pressing controls, moving the pointer or turning the wheel, or it
// sets the editor's state directly. It then runs frames and reads the texts, colours and
// rectangles recorded by the latest pass, so a change shows up only after a frame has been run.
class EditorPanelsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Set before the editor starts, so that the first pass is already laid out for this size.
        gui->SetScreen(kW, kH);
        TKMain::IsInTestingMode = true;  // no download at start
        m = StartEditor();
        TKMain::IsInTestingMode = false;
    }
    void TearDown() override {
        // The testing speed is static and outlives the fixture; without this, the 0.5 set by the
        // status test would carry over into the next one.
        TKMain::SetTestingSpeed(GE::RemoteConfiguration::MinSpeed());
        EditorTest::TearDown();
    }
    // A clean segment of `tiles` tiles in the master list and the workspace (and so selected).
    std::shared_ptr<TKSegmentInstance> SegmentInWorkspace(const std::string& name, int tiles = 1) {
        auto s = std::make_shared<TKSegmentInstance>();
        s->SetName(name);
        for (int i = 0; i < tiles; ++i) {
            auto t = std::make_shared<TKTileData>();
            t->Name = name + " tile " + std::to_string(i);
            t->SetType(GE::CellType::Run);
            // The tile data goes into the master list as well, as a segment's tiles are expected
            // to be known there.
            m->m_MasterTiles.push_back(t);
            s->AddTileToSegment(std::make_shared<TKTileInstance>(t), false);
        }
        m->m_MasterSegments.push_back(s);
        m->AddToWorkspace(s);
        // Last, because adding tiles or joining the workspace may mark the segment dirty.
        s->SetIsDirty(false);
        return s;
    }
    std::vector<std::string> Texts(const std::string& scope) const { return gui->TextsIn(scope); }
    // Matches a whole text, never a part, so a label with anything added to it does not count.
    bool Shows(const std::string& scope, const std::string& text) const {
        auto texts = Texts(scope);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Finds an area by its id, or gives null when the latest pass did not draw it. The pointer
    // leads into the GUI's record, so use it before running another frame.
    const eng::gui::ScriptedGui::Control* Area(const std::string& id) const {
        for (const auto& c : gui->Controls())
            if (c.kind == eng::gui::ScriptedGui::Kind::Area && c.label == id) return &c;
        return nullptr;
    }
    TKMain* m = nullptr;
};

// Formats an expected number with the same formatter and pattern as the labels, so that rounding
// cannot make the two differ.
std::string N(const char* format, float v) { return eng::Format(format, v); }

}  // namespace

TEST_F(EditorPanelsTest, TheStatusReadsBuildCameraGridSpeedsRequestsAndTheDownload) {
    using GE::RemoteConfiguration;
    // A fixed value away from the minimum, so the current speed reads as the plain number 0.500.
    TKMain::SetTestingSpeed(0.5f);
    Frames(1);
    const std::string speeds = "Testing Speeds: Min[" + N("{0:N2}", RemoteConfiguration::MinSpeed()) + "] / Max[" +
                               N("{0:N2}", RemoteConfiguration::MaxSpeed()) + "] / Current[0.500]";
    // Compares the whole list, so the order of the lines counts and an extra line fails too.
    EXPECT_EQ(Texts("Status"), (std::vector<std::string>{"Build: " + CurrentCompileTime::Time,
                                                         "Cam Zoom: 1.00   /   Cam Height: 1.00", "Grid Size: 1.5",
                                                         speeds, "Requests In Progress: 0", "No data downloaded"}));
    EXPECT_EQ(speeds.substr(0, 25), "Testing Speeds: Min[0.30]") << "the remote defaults";

    // while a download runs, and with requests open
    TKDataStore::IsDownloadingNewData = true;
    // Both values are static and set by hand in place of real requests; they are put back below so
    // that the next stage starts from rest.
    TKDataStore::RequestsInProgress = 2;
    Frames(1);
    EXPECT_TRUE(Shows("Status", "Downloading"));
    EXPECT_TRUE(Shows("Status", "Requests In Progress: 2"));
    TKDataStore::IsDownloadingNewData = false;
    TKDataStore::RequestsInProgress = 0;

    // once a record arrived
    m->OnTileLoad("A", kTileA);
    Frames(1);
    EXPECT_TRUE(Shows("Status", "Last Update: " + eng::DateTimeToString(m->m_LastUpdateTime)));
    // The update time replaces the notice in the same place, so the two must not appear together.
    EXPECT_FALSE(Shows("Status", "No data downloaded"));
    EXPECT_FALSE(Shows("Status", "Downloading"));
}

TEST_F(EditorPanelsTest, HeavySegmentsAreListedInYellowAndAboveTheAlarmInRed) {
    // seven tiles of 5000 triangles: the heaviest six in a row hold 30000, the whole 35000
    auto heavy = SegmentInWorkspace("heavy", 7);
    // The counts are written on the views directly, so the sums do not depend on the triangles of
    // real models.
    for (auto& tile : heavy->m_Tiles) tile->_PolyCount = 5000;
    auto light = std::make_shared<TKSegmentInstance>();
    light->SetName("at the limit");
    // Exactly 25000 must stay off the list, since the warning starts above it; 25001 further down
    // is listed.
    light->SetMaxPolyCount(25000);
    // In the master list only, not in the workspace, which shows that the warning covers segments
    // outside the scene too.
    m->m_MasterSegments.push_back(light);
    // The heaviest run is worked out while frames run, not when a tile's count is written, so the
    // checks have to wait for them.
    Frames(2);
    EXPECT_EQ(heavy->MaxPolyCount(), 30000);
    EXPECT_EQ(heavy->_GetPolyCountIncludingChildren(), 35000) << "a segment's total is the sum of its tiles";
    EXPECT_TRUE(Shows("Segment Inspector", "Polys: 30000"));
    EXPECT_TRUE(m->m_PolyWarning);
    EXPECT_EQ(Texts("Poly Warning"),
              (std::vector<std::string>{"####### Poly counts high on following segments ####### ",
                                        "'heavy' Sequential Poly Count: 30000"}));
    // A text that was not drawn gives a transparent black, which equals none of the expected
    // colours, so a missing line fails the check.
    auto tintOf = [&](const std::string& text) {
        for (const auto& c : gui->Controls())
            if (c.label == text) return c.tint;
        return eng::Color(0, 0, 0, 0);
    };
    auto isColour = [](eng::Color c, float r, float g, float b) { return c.r == r && c.g == g && c.b == b; };
    EXPECT_TRUE(isColour(tintOf("####### Poly counts high on following segments ####### "), 1, 1, 1));
    EXPECT_TRUE(isColour(tintOf("'heavy' Sequential Poly Count: 30000"), 1, 0.92f, 0.016f)) << "yellow up to 30000";

    // Seven tiles hold two runs of six, 0 to 5 and 1 to 6. Tile 3 lies in both, so the heaviest
    // run rises to 30001, just past the limit for yellow.
    heavy->m_Tiles[3]->_PolyCount = 5001;
    light->SetMaxPolyCount(25001);
    Frames(2);
    EXPECT_EQ(Texts("Poly Warning"),
              (std::vector<std::string>{"####### Poly counts high on following segments ####### ",
                                        "'heavy' Sequential Poly Count: 30001", "'at the limit' Sequential Poly Count: 25001"}));
    EXPECT_TRUE(isColour(tintOf("'heavy' Sequential Poly Count: 30001"), 1, 0, 0)) << "red above 30000";
    EXPECT_TRUE(isColour(tintOf("'at the limit' Sequential Poly Count: 25001"), 1, 0.92f, 0.016f));

    // light again: no warning at all
    for (auto& tile : heavy->m_Tiles) tile->_PolyCount = 100;
    // Set to zero by hand, because this segment has no tiles whose counts could bring it down.
    light->SetMaxPolyCount(0);
    Frames(2);
    EXPECT_FALSE(m->m_PolyWarning);
    // The whole area has to go, not just its lines, or an empty panel would remain.
    EXPECT_EQ(Area("Poly Warning"), nullptr);
}

TEST_F(EditorPanelsTest, TheHierarchyStandsAtTheRightAndHintsWhileTheWorkspaceIsEmpty) {
    Frames(1);
    const auto* header = Area("Hierarchy Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect, (eng::Rect{kW - 240, 0, 240, 32}));
    EXPECT_EQ(Texts("Hierarchy Header"), std::vector<std::string>{"Workspace"});
    const auto* body = Area("Hierarchy");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->rect, (eng::Rect{kW - 240, 32, 240, kH - 32}));
    // The hint is the only text in the body; a list of one also rules out leftover rows.
    EXPECT_EQ(Texts("Hierarchy"), std::vector<std::string>{std::string(TKMain::kEmptyWorkspaceText)});
    EXPECT_EQ(TKMain::kEmptyWorkspaceText,
              "Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so.");
    ASSERT_NE(Area("Toolbox"), nullptr);
    EXPECT_EQ(Area("Toolbox")->rect, (eng::Rect{0, 0, TKMain::kToolboxWidth, kH}));

    // One segment in the workspace is enough to replace the hint with rows.
    SegmentInWorkspace("first");
    Frames(1);
    EXPECT_TRUE(Shows("Hierarchy", "first"));
    EXPECT_FALSE(Shows("Hierarchy", std::string(TKMain::kEmptyWorkspaceText)));
}

// The wheel zooms only while the pointer was over none of the panels in the last pass; one
// notch of the window's wheel brings the camera 6 % nearer.
TEST_F(EditorPanelsTest, TheWheelZoomsOnlyOverTheSceneAndANotchIsSixPercent) {
    auto segment = SegmentInWorkspace("seg");
    Frames(1);
    // Returns the factor by which one notch changes the zoom: 0.94 when it gets through and 1 when
    // a panel keeps it.
    auto notch = [&](eng::Vector2 pointer) {
        gui->SetMouse(pointer);
        // The wheel is judged by where the pointer was in the last pass, so without this frame the
        // notch would be judged by the previous position.
        Frames(1);  // the pass sees the pointer
        float before = m->m_CameraZoom;
        eng::Input::FeedWheel(app::kWheelUnitsPerNotch);
        Frames(1);
        return m->m_CameraZoom / before;
    };
    // Asks the editor for the rectangle, so the pointer positions follow the inspector if its
    // place changes.
    const eng::Rect inspector = TKBaseInstance::InspectorRect({kW, kH});
    struct Case {
        const char* where;
        eng::Vector2 pointer;
        float factor;
    } cases[] = {
        {"the scene", {600, 450}, 0.94f},
        {"the toolbox", {50, 450}, 1},
        {"the hierarchy", {kW - 100, 450}, 1},
        {"the segment inspector", {inspector.x + 20, inspector.y + 100}, 1},
        {"the status", {600, 50}, 1},
        {"the scene again", {600, 450}, 0.94f},
    };
    // The cases run in order on one camera, and the scene comes back at the end to show that the
    // panels hold the wheel only while the pointer is over them.
    for (const auto& c : cases) EXPECT_NEAR(notch(c.pointer), c.factor, 1e-4f) << c.where;
    // Two of the notches got through, so the zoom went from 1 to 0.94 × 0.94 = 0.8836 and reads
    // 0.88.
    EXPECT_TRUE(Shows("Status", "Cam Zoom: " + N("{0:N2}", m->m_CameraZoom) + "   /   Cam Height: " +
                                    N("{0:N2}", m->m_CameraHeight)));

    // the tile inspector answers for its own rectangle too, and an open window keeps the wheel
    segment->_Expanded = true;
    m->SetSelectedHeirarchyObject(segment->m_Tiles[0]);
    Frames(1);
    // Makes sure the tile inspector is really drawn, or the next check could pass because of
    // another panel.
    ASSERT_TRUE(Shows("Tile Inspector", "Rename"));
    EXPECT_NEAR(notch({inspector.x + 20, inspector.y + 100}), 1, 1e-4f) << "the tile inspector";
    EXPECT_NEAR(notch({inspector.x - 20, inspector.y + 100}), 0.94f, 1e-4f) << "just left of it";
    m->OpenCoinSettings();
    auto coins = BaseWindow::GetWindow<GlobalCoinSettingsWindow>();
    Frames(1);
    // Read after a frame with the window open, so the pointer is aimed at the place where it was
    // drawn.
    eng::Rect r = coins->m_WindowRect;
    EXPECT_NEAR(notch({r.x + 10, r.y + 10}), 1, 1e-4f) << "an open window";
}

TEST_F(EditorPanelsTest, ASpawnFieldThatIsNotADistanceShowsTheStoredValueAgain) {
    auto segment = SegmentInWorkspace("spawns");
    Frames(1);
    // The order matters: 2.5 is stored first, and the four refused entries after it must leave it
    // alone until 7 replaces it. The text 1e3 is refused although common float parsers accept it.
    struct Case {
        const char* typed;
        float stored;
        bool dirty;
    } cases[] = {
        {"2.5", 2.5f, true}, {"-3", 2.5f, false}, {"abc", 2.5f, false}, {"", 2.5f, false}, {"1e3", 2.5f, false}, {"7", 7, true},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the flag shows whether this entry alone changed the
        // segment.
        segment->SetIsDirty(false);
        gui->Type("MinSpawn", c.typed);
        Frames(1);
        EXPECT_EQ(segment->MinSpawn(), c.stored) << c.typed;
        EXPECT_EQ(segment->IsDirty(), c.dirty) << c.typed;
        // The first frame takes the typed text in; this one draws the field again from the stored
        // value.
        Frames(1);
        ASSERT_NE(gui->Find("MinSpawn"), nullptr);
        EXPECT_EQ(gui->Find("MinSpawn")->value, TKUtility::JSONParsing::FloatText(c.stored)) << c.typed;
    }
    gui->Type("MaxSpawn", "x");
    Frames(2);
    // Nothing was stored here before, so a refused text falls back to 0.
    EXPECT_EQ(gui->Find("MaxSpawn")->value, "0");
    gui->Type("MaxSpawn", "40");
    Frames(2);
    EXPECT_EQ(segment->MaxSpawn(), 40.0f);
    EXPECT_EQ(gui->Find("MaxSpawn")->value, "40");
}

TEST_F(EditorPanelsTest, TheNamingDialogsSayWhatIsWrongWithAName) {
    const std::string empty = "Names cannot be empty.", notUtf8 = "Names must be UTF-8 text.",
                      marks = "Names cannot hold quotes, backslashes or control characters.";
    // The last two names are broken UTF-8: \xff cannot occur in it at all, and \xc3 is left
    // without the byte that should follow.
    struct Case {
        std::string name, refusal;
    } cases[] = {
        {"", empty}, {"   ", empty}, {"a\"b", marks}, {"tab\there", marks}, {"\xff\xfe", notUtf8}, {"Caf\xc3", notUtf8},
    };
    gui->Press("Toolbox/New Seg.");
    Step();
    for (const auto& c : cases) {
        gui->Type("SegmentName", c.name);
        Frames(1);
        gui->Press("Create Segment/Create");
        Step();
        auto texts = Texts("Create Segment");
        int refusals = 0;
        // Adds up all three reasons, so a dialog that still showed the refusal of the previous
        // name would count 2 and fail.
        for (const auto& t : {empty, notUtf8, marks}) refusals += std::count(texts.begin(), texts.end(), t);
        EXPECT_TRUE(Shows("Create Segment", c.refusal)) << c.name;
        EXPECT_EQ(refusals, 1) << "one reason: " << c.name;
        // A refused name must leave no segment behind, which also keeps the count of one below
        // meaningful.
        EXPECT_TRUE(m->m_MasterSegments.empty()) << c.name;
    }
    // Typed into the same dialog, which the refusals left open. Here \xc3 is followed by \xa9 and
    // forms one whole character, so the name is accepted.
    gui->Type("SegmentName", "Caf\xc3\xa9");
    Frames(1);
    gui->Press("Create Segment/Create");
    Step();
    ASSERT_EQ(m->m_MasterSegments.size(), 1u);
    EXPECT_EQ(m->m_MasterSegments[0]->Name(), "Caf\xc3\xa9");

    // the rename dialog refuses an emptied name the same way
    m->OpenRenameDialog("Caf\xc3\xa9", false);
    Frames(1);
    gui->Type("RenameText", "");
    Frames(1);
    gui->Press("Rename/Rename");
    Step();
    EXPECT_TRUE(Shows("Rename", empty));
    // The window still being open shows that the empty name was stopped in the dialog and no
    // rename was sent.
    EXPECT_TRUE(BaseWindow::GetWindow<RenameDialog>()->IsOpen()) << "a rename sent to the store closes the dialog";
}
