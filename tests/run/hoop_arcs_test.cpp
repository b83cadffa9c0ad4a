// The packaged tiles' coin arcs over their hoop springs, laid as the run lays them at the speed of
// the moment: a runner thrown up by the spring passes through every coin of the arc.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/render/model_catalogue.h"
#include "run/CoinCurveGenerator.h"
#include "run/GameCoinManager.h"
#include "run/Tile.h"
#include "run/TileLoader.h"
#include "run/runner_fixture.h"

namespace {

using namespace runnerfixture;

class HoopArcsTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // linked both ways, as the run links its cells: an arc runs on past its cell's end
        for (size_t i = 1; i < cells.size(); ++i) cells[i]->NeighbourS = cells[i - 1];
        auto* coins = eng::CreateGameObject("CoinManager")->AddComponent<GameCoinManager>();
        coins->CoinPrefab = eng::ModelCatalogue::Find("Coins/Coin");
        coins->SpecialCoinPrefab = eng::ModelCatalogue::Find("Coins/SpecialCoin");
        coinManager = coins;
        eng::CreateGameObject("Levels")->AddComponent<TileLoader>();
        Frames(1);
        coins->CreateCoins(60);
        ASSERT_TRUE(TileLoader::Load("ServerData_tiles"));
    }

    GameCoinManager* coinManager = nullptr;
};

struct HoopArc {
    std::string tile;
    eng::Vector3 hoop;  // relative to the cell
    CoinCurveDefinition arc;
};

// Every arc of the packaged tiles that starts over a hoop, with its hoop.
std::vector<HoopArc> PackagedHoopArcs() {
    std::vector<HoopArc> out;
    for (const auto& [name, tile] : *TileLoader::tileList())
        for (const CoinCurveDefinition& arc : tile->CoinCurves)
            for (const ZKObstacleDefinition& o : tile->Obstacles) {
                const eng::Vector3 at = o.PositionNodes[0];
                if (o.Type == ObstacleType::HOOP && at.x == arc.Position.x && at.z == arc.Position.z) out.push_back({name, at, arc});
            }
    return out;
}

TEST_F(HoopArcsTest, ASpringingRunnerTakesEveryCoinOfTheArcOverItsHoop) {
    const std::vector<HoopArc> arcs = PackagedHoopArcs();
    ASSERT_GE(arcs.size(), 3u);
    for (const HoopArc& h : arcs) {
        for (const float speed : {0.3f, 0.5f, 0.7f}) {  // cells a second: the run's whole range
            SCOPED_TRACE(h.tile + " lane " + std::to_string(h.hoop.x) + " at " + std::to_string(speed));
            TearDown();
            SetUp();
            Start();
            TempData::SetSpeedOverride(true);
            TempData::PlayerRunSpeed = speed;
            if (h.hoop.x < 0) Swipe(SwipeDirection::Left);
            if (h.hoop.x > 0) Swipe(SwipeDirection::Right);
            stCell& cell = *cells[2];
            eng::Instantiate(eng::ModelCatalogue::Find("Obstacles/Hoop"), cell.CellPosition + h.hoop, eng::Quaternion::Identity());
            // as the run lays a tile's arcs for an unboosted runner
            CoinCurveGenerator::GenerateCurve(cell.CellPosition + h.arc.Position, speed * 25, &cell, coinManager, h.arc.MinCoins,
                                              h.arc.MaxCoins, h.arc.JumpType, h.arc.FromCenter, 1);
            const int laid = static_cast<int>(cell.m_Coins.size());
            ASSERT_GT(laid, 0);
            const float past = cell.CellPosition.z + h.hoop.z + speed * stCell::kCellLength * 2 + 4;
            float top = 0;
            ASSERT_TRUE(RunUntil([&] {
                top = std::max(top, Model().y);
                return Model().z > past && player->IsOnGround();
            }, 12));
            EXPECT_GT(top, 2.0f) << "the spring threw the runner up";
            EXPECT_EQ(TempData::CoinsCollectedOnRun, laid);
        }
    }
}

}  // namespace
