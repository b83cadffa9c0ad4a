#include <gtest/gtest.h>

#include <fstream>

#include <sqlite3.h>

#include "support/engine_fixture.h"
#include "support/run_game.h"

// A data folder that cannot hold the preferences stops the game before it plays: a run whose
// progress cannot be kept is lost at quit.
TEST(DataFolder, ThatCannotHoldThePreferencesEndsTheRunWithAnError) {
    testsupport::TempDir dir;
    const auto notAFolder = dir.Path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    const auto foreign = dir.Path() / "foreign";
    std::filesystem::create_directories(foreign);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((foreign / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, value TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const auto& data : {notAFolder, foreign}) {
        SCOPED_TRACE(data.string());
        auto r = testsupport::RunGame("--headless --frames 5 --data " + data.string());
        EXPECT_NE(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("cannot hold the preferences"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find((data / "prefs.db").string()), std::string::npos) << r.output;
    }
}
