#pragma once
// An editor scene's worth of engine for a test: the headless engine's scripted GUI, a TKMain
// that starts as it would in the editor scene, and a local level store when a test wants one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor/TKMain.h"
#include "editor/TKSegmentInstance.h"
#include "editor/TKTileInstance.h"
#include "foundation/studio/MWPHPRequest.h"
#include "leveldata/TKDataStore.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "leveldata/levelstore_fixture.h"
#include "platform/gui/scripted_gui.h"
#include "platform/web/web.h"

namespace editortest {

inline const std::string kTileA =
    R"({"Name":"A","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
inline const std::string kTileB =
    R"({"Name":"B","Type":"CrossRoad","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
inline const std::string kSegment =
    R"({"Name":"one","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City","Tiles":["A","B"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})";

class EditorTest : public testsupport::WebEngineTest {
protected:
    void SetUp() override {
        WebEngineTest::SetUp();
        TKMain::IsInTestingMode = false;
        TKMain::DrawDesktopPanels = true;
        TKMain::ClearDebugLogs();
        TKDataStore::IsDownloadingNewData = false;
        TKDataStore::RequestsInProgress = 0;
        TKSettings::Gridstep = 1.5f;
        gui = dynamic_cast<eng::gui::ScriptedGui*>(eng::gui::Current());
        ASSERT_NE(gui, nullptr);
    }
    void TearDown() override {
        if (gui) {
            EXPECT_TRUE(gui->TakeFailures().empty());
        }
        unsetenv("LEVELSTORE_URL");
        eng::Web::SetRouteTable(nullptr);
        Morrowick::Network::MWPHPRequest::DefaultTimeoutSeconds = 30;
        TKDataStore::OnTileLoad.Clear();
        TKDataStore::OnSegmentLoad.Clear();
        TKDataStore::OnRenameSuccess.Clear();
        TKDataStore::OnDeleteResponse.Clear();
        TKMain::IsInTestingMode = false;
        WebEngineTest::TearDown();
    }
    void UseStore(const std::string& url) { setenv("LEVELSTORE_URL", url.c_str(), 1); }
    // Seeds the store with tiles A, B and segment "one" (A, B) in City.
    void Seed() {
        TKDataStore::Instance()->Add("A", kTileA, true);
        TKDataStore::Instance()->Add("B", kTileB, true);
        TKDataStore::Instance()->Add("one", kSegment, false);
        ASSERT_TRUE(Settle());
    }
    bool Settle(double seconds = 10) {
        return PumpUntil([] { return TKDataStore::RequestsInProgress == 0 && !TKDataStore::IsDownloadingNewData; },
                         seconds);
    }
    TKMain* StartEditor(const std::string& name = "Editor") {
        auto* m = E().CreateGameObject(name)->AddComponent<TKMain>();
        Frames(1);
        return m;
    }
    int CountLog(const std::string& text) const {
        int n = 0;
        for (auto& l : eng::Log::Recent()) n += l.text == text;
        return n;
    }
    // Headless layout has no sizes: gives an explorer's list a rectangle and puts the mouse in
    // it, as a designer's pointer over a visible row would be.
    void PointIntoExplorer(const std::string& scroll) {
        gui->SetRect(scroll, {0, 40, 270, 260});
        eng::Vector2 screen = gui->ScreenSize();
        gui->SetMouse({TKMain::kToolboxWidth + 20, screen.y - 400 + 100});
    }
    // Queues an input for the next pass, draws it and lets the queued work run.
    void Step(int frames = 2) { Frames(frames); }

    eng::gui::ScriptedGui* gui = nullptr;
};

}  // namespace editortest
