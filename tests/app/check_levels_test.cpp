// The designers' level check: every problem listed, files it must not read, and the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/check_levels.h"
#include "app/host_options.h"
#include "support/engine_fixture.h"

using testsupport::TempDir;

namespace {

// Binary mode writes the bytes exactly as given, which the size and bad-byte cases rely on. The
// temporary stream closes at the end of the statement, so the file is complete before the check
// reads it.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Well-formed on its own, so that the refusals looked for below come from the tiles file beside
// it.
const char* kSegmentsOk =
    R"({"Segments":[{"Name":"s","location":"City","Tiles":["good"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"}]})";

// The report is the return value, so the exit status goes out through the reference.
std::string Check(const std::filesystem::path& dir, int& status) {
    std::ostringstream out;
    status = app::CheckLevels(dir.string(), out);
    return out.str();
}

TEST(CheckLevels, ListsEveryProblemWithOneSummary) {
    TempDir dir;
    Write(dir.Path() / "ServerData_tiles.json",
          R"({"Tiles":[{"Name":"good","Type":"Run","CoinLocations":["1,2"]},)"
          R"({"Name":"bad","Type":"Runn"},)"
          R"({"Name":7,"Type":"Run"}]})");
    Write(dir.Path() / "ServerData_segments.json",
          R"({"Segments":[{"Name":"s1","location":"City","ShouldTest":"yes","Tiles":["good","missing"],)"
          R"("MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"},)"
          R"({"Name":"s2","location":"Park","Tiles":["good"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"}]})");
    int status = 0;
    std::string out = Check(dir.Path(), status);
    EXPECT_EQ(status, 1);
    // The summary's numbers follow from the entries: "good" and the tile named 7 are kept, giving
    // 2 tiles, and only "s2" is kept, giving 1 segment. "bad" and "s1" are the 2 rejected. The
    // coin location, the numeric name and the ShouldTest mark are the 3 warnings.
    for (const char* expected : {
             R"(entry 1 ("bad"), key "Type", value "Runn")",                  // refused tile
             R"(entry 0 ("s1"), key "Tiles[1]", value "missing")",            // refused segment
             R"(Level file warning: )",                                        //
             R"(entry 0 ("good"), key "CoinLocations[0]", value "1,2")",      // vector read as zero
             R"(entry 2 ("7"), key "Name", value "7")",                       // tile name not a string
             R"(entry 0 ("s1"), key "ShouldTest", value "yes")",              // mark read as set
             "Level check: 2 tiles, 1 segments, 3 warnings, 2 rejected",
         })
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    // The first and last occurrence coincide only if the summary is printed once. Both searches
    // would also agree on finding nothing, but the loop above has already required the line.
    EXPECT_EQ(out.rfind("Level check: "), out.find("Level check: "));
}

TEST(CheckLevels, RefusesFilesItMustNotReadWhole) {
    TempDir dir;
    Write(dir.Path() / "ServerData_segments.json", kSegmentsOk);
    // One space beyond the limit trips the size check, while the 50000 brackets are balanced, so
    // only their depth is wrong. The lone byte E9 is not valid UTF-8, and that text also breaks
    // off early.
    const struct {
        std::string tiles;  // empty: a link to /dev/zero
        const char* says;
    } cases[] = {
        {"", "larger than"},
        {std::string(app::kMaxLevelFileBytes + 1, ' '), "larger than"},
        {"{\"Tiles\":" + std::string(50000, '[') + std::string(50000, ']') + "}", "nesting deeper"},
        {"{\"Tiles\":[{\"Name\":\"caf\xE9\"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::filesystem::path tiles = dir.Path() / "ServerData_tiles.json";
        // The first case leaves a link here. Without the removal, the next Write would follow it
        // into /dev/zero instead of creating a file.
        std::filesystem::remove(tiles);
        // Reading /dev/zero never reaches an end, so the check has to stop at its limit rather
        // than read until the file is finished.
        if (c.tiles.empty()) std::filesystem::create_symlink("/dev/zero", tiles);
        else Write(tiles, c.tiles);
        int status = 0;
        std::string out = Check(dir.Path(), status);
        EXPECT_EQ(status, 1) << c.says;
        EXPECT_NE(out.find(c.says), std::string::npos) << out.substr(0, 400);
    }
}

TEST(CheckLevels, AnEmptyFolderNameIsRefused) {
    app::HostOptions o;
    std::string error;
    EXPECT_FALSE(app::ParseOptions({"--check-levels", ""}, o, error));
    EXPECT_NE(error.find("--check-levels"), std::string::npos);
    std::ostringstream out;
    // Called directly, without the option parser in front, the check answers 2, distinct from the
    // 1 it gives for bad level files.
    EXPECT_EQ(app::CheckLevels("", out), 2);
}

}  // namespace
