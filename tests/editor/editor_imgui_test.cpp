// The editor's panels drawn by the real Dear ImGui library for a few frames, without a display:
// every panel and window at once, and no unbalanced scope or id clash reported.
#ifdef LR_HAVE_IMGUI
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editor/TKCoinCurveInstance.h"
#include "editor/TKCoinSetInstance.h"
#include "editor/TKObstacleInstance.h"
#include "editor/TKPowerupInstance.h"
#include "leveldata/TKObstacleData.h"
#include "platform/gui/imgui/imgui_gui.h"

using namespace editortest;

TEST_F(EditorTest, TheRealImGuiDrawsEveryEditorPanel) {
    eng::gui::ImGuiGui imgui;
    imgui.headlessSize = {1280, 900};
    eng::gui::SetCurrent(&imgui);

    TKMain::IsInTestingMode = true;  // no download at start
    TKMain* m = StartEditor();
    TKMain::IsInTestingMode = false;
    m->OnTileLoad("A", kTileA);
    m->OnTileLoad("B", kTileB);
    m->OnSegmentLoad("one", kSegment);
    ASSERT_EQ(m->m_MasterSegments.size(), 1u);
    m->AddToWorkspace(m->m_MasterSegments[0]);
    m->AddToWorkspace(m->m_MasterTiles[1]);
    m->m_MasterSegments[0]->_Expanded = true;
    eng::Input::FeedKey(eng::KeyCode::LeftControl, true);
    Frames(1);
    m->SetSelectedHeirarchyObject(m->m_MasterSegments[0]->m_Tiles[0]);  // two inspectors at once
    eng::Input::FeedKey(eng::KeyCode::LeftControl, false);
    // a tile with one of every child, each child's inspector drawn at once
    auto tile = m->m_MasterSegments[0]->m_Tiles[0];
    tile->data->CreateNewObstacle();
    tile->data->CreateNewPowerup();
    tile->data->CreateNewCoinSet();
    tile->data->CreateNewCoinCurve();
    tile->data->Obstacles[0]->CreateNewCoinSet();
    tile->data->Obstacles[0]->SetEndPosition({0, 0, 5});
    tile->_Expanded = true;
    eng::Input::FeedKey(eng::KeyCode::LeftControl, true);
    for (auto& v : std::vector<std::shared_ptr<TKBaseInstance>>{tile->m_Obstacles[0], tile->m_Powerups[0],
                                                                 tile->m_CoinSets[0], tile->m_CoinCurves[0]})
        m->SetSelectedHeirarchyObject(v);
    eng::Input::FeedKey(eng::KeyCode::LeftControl, false);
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
#endif
