/*
 * Gives the level loader tests a fresh scene in which one game object carries both the tile loader
 * and the segment loader, and reads level files as raw text. The segment tables are static, so
 * they are emptied both before and after a test, while the loaders belong to the scene of the base
 * fixture.
 */
#pragma once
// A scene with the two level loaders, and the level fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "run/MWSegmentLoader.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"
#include "support/engine_fixture.h"

namespace levelfixtures {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(LR_FIXTURES_DIR) + "/levels/" + name, std::ios::binary);
    // ASSERT cannot be used in a function that returns a value, so a file that does not open marks
    // the test failed and the function still returns.
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TKMain::IsInTestingMode = false;
        Vantrel::GameEngine::ZKSegmentManager::EditorReset();
        loaders = E().CreateGameObject("LevelLoaders");
        tiles = loaders->AddComponent<Vantrel::GameEngine::TileLoader>();
        segments = loaders->AddComponent<Vantrel::GameEngine::MWSegmentLoader>();
    }
    void TearDown() override {
        Vantrel::GameEngine::ZKSegmentManager::EditorReset();
        TKMain::IsInTestingMode = false;
        EngineTest::TearDown();
    }

    eng::GameObject* loaders = nullptr;
    Vantrel::GameEngine::TileLoader* tiles = nullptr;
    Vantrel::GameEngine::MWSegmentLoader* segments = nullptr;
};

}  // namespace levelfixtures
