/*
 * Exercises what the engine keeps on disk: preferences in an SQLite file, the log file, and
 * resources looked up by path. WithData asks the fixture for a data folder and reads the files
 * directly, so its checks do not rest on values the engine holds in memory. Resourced points the
 * engine at a folder of test resources instead.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class WithData : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }

    // Opens its own read-only connection, so it sees what has been committed to the file. The
    // result is empty if the file cannot be opened or the key has no row. The statement is
    // finalized before the close, because sqlite3_close refuses while one is open.
    std::optional<int> StoredInt(const std::string& key) {
        std::optional<int> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((data.Path() / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

};

// Writes during the focus callback itself, so the save has to come after components have been
// told.
class Saver : public Component {
    ENG_CLASS("Tests.Saver")
protected:
    void OnApplicationFocus(bool f) override {
        if (!f) Prefs::SetInt("Quitting", 1);
    }
};

}  // namespace

TEST_F(WithData, FocusLossSavesWhatComponentsWroteOnIt) {
    CreateGameObject("S")->AddComponent<Saver>();
    Prefs::SetInt("SavedCoins", 42);
    Frames(1);
    E().SetFocus(false);
    Frames(1);
    // another connection to the file, as the next start of the game would open it, sees both
    // without any Save by the game
    EXPECT_EQ(StoredInt("Quitting"), 1);
    EXPECT_EQ(StoredInt("SavedCoins"), 42);
}

TEST_F(WithData, LogLinesReachTheDataFolderFile) {
    Log::Info("hello from the test");
    // Read while the engine is still running, so the line has to be flushed by then.
    std::ifstream in(data.Path() / "log.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("hello from the test"), std::string::npos);
}

namespace {
class Resourced : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        EngineConfig cfg;
        cfg.clock = clock;
        cfg.resourcesDir = std::string(LR_FIXTURES_DIR) + "/resources";
        Engine::Init(cfg);
    }
};
}  // namespace

TEST_F(Resourced, LoadsByPathWithoutExtension) {
    auto j = Resources::LoadJson("Data/Good");
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["title"], "Test");
    EXPECT_EQ(j->begin().key(), "title") << "member order is kept";
    EXPECT_EQ(Resources::LoadText("Data/Notes").value_or(""), "plain text\n");
    EXPECT_FALSE(Resources::LoadText("Data/Missing"));
}

TEST_F(Resourced, MalformedJsonIsNoneAndLoggedAndPathsStayInside) {
    EXPECT_FALSE(Resources::LoadJson("Data/Broken"));
    EXPECT_TRUE(LogContains("Data/Broken"));
    // The first path climbs out and comes back to the file the test above loads; it is refused for
    // leaving the folder, although it ends inside it.
    for (const char* p : {"../resources/Data/Good", "Data/../../fixtures/resources/Data/Good", "/etc/passwd", ""})
        EXPECT_FALSE(Resources::Exists(p)) << p;
}
