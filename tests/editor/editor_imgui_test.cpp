// The editor's panels drawn by the real Dear ImGui library for a few frames, without a display:
// every panel and window at once, and no unbalanced scope or id clash reported.
#ifdef LR_HAVE_IMGUI
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor_fixture.h"
#include "editor/TKCoinCurveInstance.h"
#include "editor/TKCoinSetInstance.h"
#include "editor/TKObstacleInstance.h"
#include "editor/TKPowerupInstance.h"
#include "leveldata/TKObstacleData.h"
#include "platform/gui/imgui/imgui_gui.h"

using namespace editortest;

namespace {

// Debian's fonts-dejavu-core, the window's fonts
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A downloaded segment and a loose tile in the workspace, rows open, and the tile of the segment
// holding one of every child, with the segment, the tile and every child selected at once.
void FillEveryPanel(TKMain* m, const std::function<void(int)>& frames) {
    m->OnTileLoad("A", kTileA);
    m->OnTileLoad("B", kTileB);
    m->OnSegmentLoad("one", kSegment);
    ASSERT_EQ(m->m_MasterSegments.size(), 1u);
    m->AddToWorkspace(m->m_MasterSegments[0]);
    m->AddToWorkspace(m->m_MasterTiles[1]);
    m->m_MasterSegments[0]->_Expanded = true;
    eng::Input::FeedKey(eng::KeyCode::LeftControl, true);
    frames(1);
    m->SetSelectedHeirarchyObject(m->m_MasterSegments[0]);
    m->SetSelectedHeirarchyObject(m->m_MasterSegments[0]->m_Tiles[0]);  // two inspectors at once
    eng::Input::FeedKey(eng::KeyCode::LeftControl, false);
    auto tile = m->m_MasterSegments[0]->m_Tiles[0];
    tile->data->CreateNewObstacle();
    tile->data->CreateNewPowerup();
    tile->data->CreateNewCoinSet();
    tile->data->CreateNewCoinCurve();
    tile->data->Obstacles[0]->CreateNewCoinSet();
    tile->data->Obstacles[0]->SetEndPosition({0, 0, 5});
    tile->_Expanded = true;
    tile->m_Obstacles[0]->_Expanded = true;
    eng::Input::FeedKey(eng::KeyCode::LeftControl, true);
    for (auto& v : std::vector<std::shared_ptr<TKBaseInstance>>{tile->m_Obstacles[0], tile->m_Powerups[0],
                                                                 tile->m_CoinSets[0], tile->m_CoinCurves[0]})
        m->SetSelectedHeirarchyObject(v);
    eng::Input::FeedKey(eng::KeyCode::LeftControl, false);
}

}  // namespace

TEST_F(EditorTest, TheRealImGuiDrawsEveryEditorPanel) {
    eng::gui::ImGuiGui imgui;
    imgui.headlessSize = {1280, 900};
    eng::gui::SetCurrent(&imgui);

    TKMain::IsInTestingMode = true;  // no download at start
    TKMain* m = StartEditor();
    TKMain::IsInTestingMode = false;
    FillEveryPanel(m, [this](int n) { Frames(n); });
    m->OpenCoinSettings();
    m->OpenCreateSegmentDialog();
    m->OpenCreateTileDialog(nullptr);
    m->OpenRenameDialog("A", true);
    m->OpenSegmentExplorer();
    m->OpenTileExplorer();
    eng::Log::Error("an error opens the log window");
    Frames(5);
    TKMain::DrawDesktopPanels = false;  // and the phone form
    Frames(2);
    m->m_HasEverDownloaded = false;
    Frames(2);
    EXPECT_TRUE(imgui.TakeFailures().empty());
    eng::gui::SetCurrent(gui);
}

// In the window's own font, at the window size the editor is used in, every text of the
// toolbox, the status, the poly warning, the inspectors and the dialogs shows whole, and the
// empty workspace's hint wraps inside the hierarchy.
TEST_F(EditorTest, EveryPanelTextFitsInTheWindowsFont) {
    if (!std::filesystem::exists(kRegularFont) || !std::filesystem::exists(kBoldFont))
        GTEST_SKIP() << "the window's fonts are not installed";
    eng::gui::ImGuiGui imgui(kRegularFont, kBoldFont, 16.0f);
    imgui.headlessSize = {1280, 900};
    eng::gui::SetCurrent(&imgui);

    TKMain::IsInTestingMode = true;
    TKMain* m = StartEditor();
    TKMain::IsInTestingMode = false;
    Frames(3);
    EXPECT_EQ(imgui.CutTexts(), std::vector<std::string>{}) << "the empty workspace";

    FillEveryPanel(m, [this](int n) { Frames(n); });
    auto segment = m->m_MasterSegments[0];
    segment->SetMaxPolyCount(30001);  // a warning line of each colour
    auto second = std::make_shared<TKSegmentInstance>();
    second->SetName("New Segment 12");
    second->SetMaxPolyCount(25001);
    m->m_MasterSegments.push_back(second);
    m->OpenCoinSettings();
    m->OpenCreateSegmentDialog();
    m->OpenSegmentExplorer();
    Frames(5);
    // (the hierarchy keeps its 240 pixels: rows deep in the tree run past it, and its list
    // scrolls sideways to them)
    EXPECT_EQ(imgui.CutTexts(), std::vector<std::string>{});
    EXPECT_TRUE(imgui.TakeFailures().empty());
    eng::gui::SetCurrent(gui);
}
#endif
