// The editor's panels drawn by the real Dear ImGui library for a few frames, without a display:
// every panel and window at once, and no unbalanced scope or id clash reported.
#ifdef LR_HAVE_IMGUI
#include <gtest/gtest.h>

#include "editor_fixture.h"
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
