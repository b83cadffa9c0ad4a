// The README tells a newcomer what to type: its script blocks must read, and its options and the
// play script must match what the program offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_host.h"
#include "app/host_options.h"
#include "platform/host/host_script.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::filesystem::path kRoot = std::filesystem::path(LR_FIXTURES_DIR).parent_path().parent_path();

// The fenced blocks of the README's section `heading`, up to the next heading of that level.
std::vector<std::string> Blocks(const std::string& heading) {
    std::string text = ReadFile(kRoot / "README.md");
    size_t at = text.find("\n" + heading + "\n");
    EXPECT_NE(at, std::string::npos) << heading;
    size_t end = text.find("\n### ", at + 1);
    std::string section = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> out;
    for (size_t open = section.find("```\n"); open != std::string::npos;) {
        size_t close = section.find("```", open + 4);
        out.push_back(section.substr(open + 4, close - open - 4));
        open = section.find("```\n", close + 3);
    }
    return out;
}

TEST(Readme, ItsScriptBlocksReadAsTheyStand) {
    app::GameSceneNames();  // registers the game's script commands
    auto blocks = Blocks("### Headless scripts");
    ASSERT_GE(blocks.size(), 2u);
    for (const auto& b : blocks) {
        eng::HostScript s;
        std::string err;
        EXPECT_TRUE(s.Parse(b, err)) << err << "\n" << b;
    }
    // pasted into a run, the tuning value is stored as written, nothing more
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "s.txt") << "@1 remote set Max_Speed 0.9\n@2 savedata gems 12\n";
    auto dump = dir.Path() / "out.json";
    auto r = testsupport::RunGame("--headless --frames 3 --data " + (dir.Path() / "data").string() + " --script " +
                                  (dir.Path() / "s.txt").string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto published = nlohmann::json::parse(ReadFile(dir.Path() / "data" / "remote_config.json"));
    EXPECT_EQ(published, nlohmann::json({{"Max_Speed", "0.9"}}));
    EXPECT_NE(r.output.find("Gems Applied = 7"), std::string::npos) << r.output;  // 5 to 12
}

TEST(Readme, OptionsMatchTheProgramAndThePlayScriptBuildsOnlyTheGame) {
    std::string readme = ReadFile(kRoot / "README.md");
    std::string usage = app::UsageText();
    std::regex option("--[a-z][a-z-]+");
    std::set<std::string> inUsage, inReadme;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), e; it != e; ++it) inUsage.insert(it->str());
    size_t table = readme.find("| option | meaning |");
    std::string rows = readme.substr(table, readme.find("\n\n", table) - table);
    for (std::sregex_iterator it(rows.begin(), rows.end(), option), e; it != e; ++it) inReadme.insert(it->str());
    inUsage.erase("--help");
    EXPECT_EQ(inReadme, inUsage);

    std::string play = ReadFile(kRoot / "scripts" / "play.sh");
    EXPECT_NE(play.find("--target lanerunner"), std::string::npos);
    // the scenes the README offers to start in exist
    std::regex startScene("--start-scene ([a-z]+)");
    for (std::sregex_iterator it(readme.begin(), readme.end(), startScene), e; it != e; ++it) {
        auto names = app::GameSceneNames();
        EXPECT_NE(std::find(names.begin(), names.end(), (*it)[1].str()), names.end()) << (*it)[0];
    }
}

}  // namespace
