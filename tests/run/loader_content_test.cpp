// The game's packaged level pair, read through the run's own loaders: every playable area has
// segments at every speed band, every area change leads through a transition, there is a
// tutorial, and the tiles carry every kind of obstacle, coins, arcs and pickup spots. Also the
// designers' check program on the same files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "app/check_levels.h"
#include "platform/core/template.h"
#include "platform/physics/physics.h"
#include "platform/render/model_catalogue.h"
#include "run/Tile.h"
#include "run/loader_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using levelfixtures::LoaderTest;
using Segments = ZKSegmentManager;

constexpr SegmentSpawnLoc kAreas[] = {SegmentSpawnLoc::City, SegmentSpawnLoc::City2, SegmentSpawnLoc::Park,
                                      SegmentSpawnLoc::Park2};
constexpr SegmentSpawnLoc kAreaChanges[] = {SegmentSpawnLoc::FromCity, SegmentSpawnLoc::FromCity2,
                                            SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2};
// Obstacles that stand on the track at coin height: to be jumped, or to be passed in another lane.
const std::set<ObstacleType> kGrounded{ObstacleType::BARRICADE, ObstacleType::BENCH,    ObstacleType::HYDRANT,
                                       ObstacleType::WOODEN_LOG, ObstacleType::TRASH_CAN, ObstacleType::POND,
                                       ObstacleType::TREE,       ObstacleType::POST_BOX,  ObstacleType::BIRD_NEST};

// BARRICADE -> Obstacles/Barricade: the obstacle model of a kind.
std::string ModelPath(std::string_view member) {
    std::string out = "Obstacles/";
    bool up = true;
    for (char ch : member) {
        if (ch == '_') {
            up = true;
            continue;
        }
        out += up ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        up = false;
    }
    return out;
}

class PackagedLevelsTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        ASSERT_TRUE(TileLoader::Load("ServerData_tiles"));
        ASSERT_TRUE(MWSegmentLoader::Load("ServerData_segments"));
        Segments::SortSegments();
    }
    static const Segments::SegmentList& Band(SegmentSpawnLoc loc, int band) {
        return Segments::SortedSegments.at(loc)[static_cast<size_t>(band)];
    }
};

TEST_F(PackagedLevelsTest, EveryPlayableAreaHasSegmentsAtEverySpeedBand) {
    for (SegmentSpawnLoc loc : kAreas)
        for (int b = 0; b < Segments::kBandCount; ++b)
            EXPECT_GE(Band(loc, b).size(), 2u) << NameOf(loc) << " band " << b;
    EXPECT_GE(tiles->dict.size(), 30u);
}

TEST_F(PackagedLevelsTest, EveryAreaChangeLeadsThroughATransitionAtEverySpeed) {
    for (SegmentSpawnLoc loc : kAreaChanges)
        for (int b = 0; b < Segments::kBandCount; ++b) {
            ASSERT_FALSE(Band(loc, b).empty()) << NameOf(loc) << " band " << b;
            for (const auto& seg : Band(loc, b)) {
                ASSERT_FALSE(seg->Definitions.empty()) << seg->Name;
                EXPECT_EQ(seg->Definitions.back()->Type, CellType::AreaTransition) << seg->Name;
            }
        }
    // No ordinary segment ends an area by surprise, and none is filed everywhere (which would
    // also put it in the area-change and tutorial lists).
    for (SegmentSpawnLoc loc : kAreas)
        for (const auto& seg : Segments::Segments.at(loc)) {
            for (const auto& t : seg->Definitions) EXPECT_NE(t->Type, CellType::AreaTransition) << seg->Name;
            EXPECT_EQ(std::count(Segments::Segments.at(SegmentSpawnLoc::Tutorial).begin(),
                                 Segments::Segments.at(SegmentSpawnLoc::Tutorial).end(), seg),
                      0)
                << seg->Name;
        }
}

TEST_F(PackagedLevelsTest, TutorialIsLongEnoughAndEndsInATransition) {
    const auto& list = Segments::Segments.at(SegmentSpawnLoc::Tutorial);
    ASSERT_EQ(list.size(), 1u);
    // The tutorial places its own obstacles on the sixth cell of the rebuilt track.
    EXPECT_GT(list[0]->Definitions.size(), 6u);
    EXPECT_EQ(list[0]->Definitions.back()->Type, CellType::AreaTransition);
    for (const auto& t : list[0]->Definitions) EXPECT_TRUE(t->Obstacles.empty()) << t->Name;
}

TEST_F(PackagedLevelsTest, TilesCarryEveryObstacleKindCoinsArcsAndSpots) {
    std::set<ObstacleType> kinds;
    std::set<CoinCurveGenerator::JumpType> jumps;
    std::set<CellType> cells;
    size_t withCoins = 0, withSpots = 0;
    for (const auto& [name, tile] : tiles->dict) {
        cells.insert(tile->Type);
        for (const auto& o : tile->Obstacles) {
            kinds.insert(o.Type);
            EXPECT_FALSE(o.PositionNodes.empty()) << name;
            // A moving obstacle needs a distance at which it starts moving.
            if (o.PositionNodes.size() > 1 && !(o.PositionNodes[0] == o.PositionNodes[1])) {
                EXPECT_GT(o.MovementActivationDistance, 0) << name;
            }
            for (const auto& p : o.PositionNodes) EXPECT_LT(std::abs(p.z), 20.0f) << name;
        }
        for (const auto& a : tile->CoinCurves) jumps.insert(a.JumpType);
        withCoins += tile->CoinLocations.empty() ? 0 : 1;
        withSpots += tile->Powerups.empty() ? 0 : 1;
        for (const auto& p : tile->Powerups) EXPECT_LE(p.position.y, 0.75f) << name;
        for (const auto& c : tile->CoinLocations) EXPECT_LE(std::abs(c.x), 1.5f) << name;
        // A coin run must not lead into something standing on the track (arcs go over them).
        for (const auto& c : tile->CoinLocations)
            for (const auto& o : tile->Obstacles)
                if (kGrounded.count(o.Type) && !o.PositionNodes.empty()) {
                    const eng::Vector3& at = o.PositionNodes.back();
                    EXPECT_FALSE(std::abs(c.x - at.x) < 1.0f && std::abs(c.z - at.z) < 2.0f)
                        << name << ": coin at " << c.x << "," << c.z << " runs into " << NameOf(o.Type);
                }
    }
    EXPECT_EQ(kinds.size(), kObstacleTypeNames.size());
    // Arcs of the plain and the ramp kinds; the spring kind's arc is laid higher than this
    // game's spring jump reaches, so the hoops carry ramp-shaped arcs instead.
    EXPECT_EQ(jumps, (std::set<CoinCurveGenerator::JumpType>{CoinCurveGenerator::JumpType::STANDARD,
                                                             CoinCurveGenerator::JumpType::RAMP}));
    EXPECT_TRUE(cells.count(CellType::Run) && cells.count(CellType::CrossRoad) && cells.count(CellType::AreaTransition));
    EXPECT_GE(withCoins * 10, tiles->dict.size() * 9);
    EXPECT_GE(withSpots * 3, tiles->dict.size());
}

// With each tile's obstacle models in place, no coin and no pickup spot lies inside anything
// solid: a coin in an obstacle leads the runner into it, and one inside a raised surface is out of
// reach (a runner on a raised surface does not take coins below its feet). Duck-under boxes and
// pipes are meant to be passed through.
TEST_F(PackagedLevelsTest, CoinsAndSpotsAreNotBuriedInTheObstacleModels) {
    const eng::LayerMask solid = eng::LayerMask::AllExcept({eng::layers::Slidable});
    const eng::Vector3 point = eng::Vector3::One() * 0.001f;
    for (const auto& [name, tile] : tiles->dict) {
        std::vector<eng::GameObject*> placed;
        for (const auto& o : tile->Obstacles) {
            eng::TemplatePtr model = eng::ModelCatalogue::Find(ModelPath(NameOf(o.Type)));
            ASSERT_NE(model, nullptr) << NameOf(o.Type);
            placed.push_back(eng::Instantiate(model, o.PositionNodes.back(), eng::Quaternion::Identity()));
        }
        for (const auto& c : tile->CoinLocations)
            EXPECT_FALSE(eng::Physics::CheckBox(c, point, eng::Quaternion::Identity(), solid))
                << name << ": coin at " << c.x << "," << c.y << "," << c.z;
        for (const auto& p : tile->Powerups)
            EXPECT_FALSE(eng::Physics::CheckBox(p.position, point, eng::Quaternion::Identity(), solid))
                << name << ": spot at " << p.position.x << "," << p.position.y << "," << p.position.z;
        for (eng::GameObject* g : placed) eng::Destroy(g);
        Frames(1);
    }
}

TEST_F(PackagedLevelsTest, FasterBandsBringMoreObstacles) {
    auto density = [](const Segments::SegmentList& list) {
        double obstacles = 0, cells = 0;
        for (const auto& seg : list)
            for (const auto& t : seg->Definitions) {
                obstacles += static_cast<double>(t->Obstacles.size());
                cells += 1;
            }
        return cells > 0 ? obstacles / cells : 0.0;
    };
    for (SegmentSpawnLoc loc : kAreas) {
        EXPECT_LT(density(Band(loc, 0)), density(Band(loc, 3))) << NameOf(loc);
        EXPECT_LT(density(Band(loc, 3)), density(Band(loc, 6))) << NameOf(loc);
    }
}

TEST_F(LoaderTest, CheckProgramPassesThePackagedPair) {
    std::ostringstream out;
    EXPECT_EQ(app::CheckLevels(std::string(LR_RESOURCES_DIR) + "/JSON/LevelData", out), 0) << out.str();
    for (const char* line : {"City segments length: ", "City2 segments length: ", "Park segments length: ",
                             "Park2 segments length: ", "Tutorial segments length: "})
        EXPECT_NE(out.str().find(line), std::string::npos) << line;
    EXPECT_TRUE(Segments::Segments.empty());  // the check leaves the run's tables as it found them
}

TEST_F(LoaderTest, CheckProgramNamesTheFaultOfARejectedPair) {
    std::ostringstream out;
    EXPECT_EQ(app::CheckLevels(std::string(LR_FIXTURES_DIR) + "/levels/rejected", out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("ServerData_segments.json: entry 0 (\"city_a\"), key \"Tiles[1]\", value \"blok\""),
              std::string::npos)
        << text;
    std::ostringstream missing;
    EXPECT_EQ(app::CheckLevels(std::string(LR_FIXTURES_DIR) + "/levels/no_such_folder", missing), 1);
    EXPECT_NE(missing.str().find("ServerData_tiles.json"), std::string::npos);
}

// The program itself, as a designer runs it.
TEST(CheckLevelsProgram, ExitsZeroOnThePackagedPairAndNonZeroOnARejectedOne) {
    const std::string program = std::string(LR_BIN_DIR) + "/lanerunner";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "lanerunner is not built";
    auto run = [&](const std::string& dir, std::string& output) {
        FILE* p = popen((program + " --check-levels " + dir + " 2>&1").c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string good, bad;
    EXPECT_EQ(run(std::string(LR_RESOURCES_DIR) + "/JSON/LevelData", good), 0) << good;
    EXPECT_NE(good.find("Tutorial segments length: 1"), std::string::npos) << good;
    EXPECT_EQ(run(std::string(LR_FIXTURES_DIR) + "/levels/rejected", bad), 1) << bad;
    EXPECT_NE(bad.find("value \"blok\""), std::string::npos) << bad;
}

}  // namespace
