// The level records as the editor's views see them: what each change announces, in which
// order, what marks a tile dirty, what a duplicate holds, and that the record-view link is
// safe whichever side goes away first.
#include <gtest/gtest.h>

#include "recording_views.h"

using namespace testsupport;
namespace GE = Vantrel::GameEngine;

TEST(TileRecord, StructuralChangesReachEveryViewInOrderAndMarkDirty) {
    auto tile = std::make_shared<TKTileData>();
    EXPECT_TRUE(tile->IsDirty());  // new tiles have never reached the store
    // Cleared by hand so that the dirty flag seen after the next change can only come from that
    // change.
    tile->SetIsDirty(false);
    Journal j;
    // Both views write to one journal, and they are told of a change in the order in which they
    // subscribed: a, then b.
    TileView a(tile, j, "a"), b(tile, j, "b");

    tile->CreateNewObstacle();
    EXPECT_EQ(j, (Journal{"a.obstacle+", "b.obstacle+"}));
    EXPECT_TRUE(tile->IsDirty());

    j.clear();
    tile->SetIsDirty(false);
    tile->SetType(GE::CellType::CrossRoad);
    tile->SetType(GE::CellType::CrossRoad);  // the same value: nothing
    EXPECT_EQ(j, (Journal{"a.type CrossRoad", "b.type CrossRoad"}));
    EXPECT_TRUE(tile->IsDirty());

    j.clear();
    // The block above could not show this, since its first call had already marked the tile. Here
    // the flag starts clean, so it proves that setting the same type leaves it clean.
    tile->SetIsDirty(false);
    tile->SetType(GE::CellType::CrossRoad);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(tile->IsDirty());

    j.clear();
    tile->CreateNewPowerup();
    tile->CreateNewCoinSet();
    tile->CreateNewCoinCurve();
    // Each list holds exactly one child at this point, the obstacle being left from the first
    // step, so index 0 is the child to remove.
    tile->RemoveObstacle(tile->Obstacles[0]);
    tile->RemovePowerup(tile->Powerups[0]);
    tile->RemoveCoinSet(tile->CoinSetData[0]);
    tile->RemoveCoinCurve(tile->CoinCurveData[0]);
    EXPECT_EQ(j, (Journal{"a.powerup+", "b.powerup+", "a.coinset+", "b.coinset+", "a.curve+", "b.curve+",
                          "a.obstacle-", "b.obstacle-", "a.powerup-", "b.powerup-", "a.coinset-", "b.coinset-",
                          "a.curve-", "b.curve-"}));
}

TEST(TileRecord, RemovingAChildItDoesNotHoldAnnouncesNothingButStillMarksDirty) {
    auto tile = std::make_shared<TKTileData>();
    // A second tile supplies children that are real records but not in the first tile's lists.
    TKTileData other;
    other.CreateNewPowerup();
    other.CreateNewCoinSet();
    tile->SetIsDirty(false);
    Journal j;
    TileView v(tile, j);
    tile->RemovePowerup(other.Powerups[0]);
    tile->RemoveCoinSet(other.CoinSetData[0]);
    // Null is treated like a child the tile does not hold: no entry and no failure.
    tile->RemoveObstacle(nullptr);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(tile->IsDirty());
}

TEST(TileRecord, DuplicatesGoToTheEndAndTheRemovedChildIsAliveForTheViews) {
    auto tile = std::make_shared<TKTileData>();
    tile->CreateNewObstacle();
    tile->CreateNewObstacle();
    // Speeds are now 4 and 1. Duplicating the first gives 4, 1, 4, which shows that the copy went
    // to the end and not next to its source.
    tile->Obstacles[0]->SetSpeed(4);
    tile->DuplicateObstacle(*tile->Obstacles[0]);
    ASSERT_EQ(tile->Obstacles.size(), 3u);
    EXPECT_EQ(tile->Obstacles[2]->Speed(), 4);
    EXPECT_EQ(tile->Obstacles[1]->Speed(), 1);

    tile->DuplicateCoin(TKCoinData({1, 2, 3}));
    tile->DuplicateCoin(*tile->CoinData[0]);
    ASSERT_EQ(tile->CoinData.size(), 2u);
    EXPECT_EQ(tile->CoinData[1]->Position(), eng::Vector3(1, 2, 3));

    // a view that keeps nothing still gets a live record in its removed handler
    struct Checker : TKTileInstance {
        using TKTileInstance::TKTileInstance;
        void OnObstacleRemoved(const std::shared_ptr<TKObstacleData>& r) override {
            // The base handler runs first on purpose: the speed is read after the editor's own
            // view of the obstacle is gone, when only the record's remaining owners keep it alive.
            TKTileInstance::OnObstacleRemoved(r);  // the tile view drops the obstacle's view
            speed = r->Speed();
        }
        // No obstacle here has a speed of -1, so reading 4 later proves that the handler ran.
        float speed = -1;
    } checker(tile);
    // A weak pointer watches the record without keeping it alive.
    std::weak_ptr<TKObstacleData> gone = tile->Obstacles[2];
    // The argument is a temporary copy of the pointer. It holds the record through the call and is
    // released at the end of the statement, so the expired() check below would reveal any owner
    // left behind.
    tile->RemoveObstacle(std::shared_ptr<TKObstacleData>(tile->Obstacles[2]));
    EXPECT_EQ(checker.speed, 4);
    EXPECT_TRUE(gone.expired());
}

TEST(TileRecord, ATileWithoutViewsAcceptsEverything) {
    TKTileData tile;
    tile.CreateNewPowerup();
    tile.DuplicatePowerup(*tile.Powerups[0]);
    tile.CreateNewObstacle();
    tile.CreateNewCoinSet();
    tile.CreateNewCoinCurve();
    tile.SetType(GE::CellType::CoinBurst);
    tile.RemoveCoinCurve(tile.CoinCurveData[0]);
    // One powerup was created and one duplicated from it.
    EXPECT_EQ(tile.Powerups.size(), 2u);
    EXPECT_TRUE(tile.IsDirty());
}

TEST(ObstacleRecord, NewAndDuplicateValues) {
    TKObstacleData o;
    EXPECT_EQ(o.ObsType(), GE::ObstacleType::BARRICADE);
    EXPECT_EQ(o.Speed(), 1);
    EXPECT_EQ(o.RotationSpeed(), 1);
    EXPECT_EQ(o.m_Scale, 1);
    EXPECT_EQ(o.ActivationDistance(), 0);
    EXPECT_EQ(o.StartPosition(), eng::Vector3());
    EXPECT_EQ(o.AnimationOverride(), GE::ObstacleAnimationType::HIT_LARGE);
    EXPECT_EQ(o.GetHitSound(), GE::ObstacleHitSound::DEFAULT);

    // The values differ from the defaults checked above, so a field the copy missed would show up
    // in the comparison of texts at the end.
    o.SetObsType(GE::ObstacleType::TUNNEL);
    o.SetSpeed(2);
    o.SetRotationSpeed(3);
    o.SetActivationDistance(10);
    o.SetRotationActivationDistance(11);
    o.SetStartPosition({1, 0, 5});
    o.SetEndPosition({1, 0, 15});
    o.SetStartRotation({0, 45, 0});
    o.SetEndRotation({0, 90, 0});
    o.SetAnimationOverride(GE::ObstacleAnimationType::SWIM);
    o.SetHitSound(GE::ObstacleHitSound::WOOD);
    o.SetIdleSound(GE::ObstacleIdleSound::BUS_STATIONARY);
    o.CreateNewCoinSet();
    o.CreateNewCoinSet();
    Journal j;
    // The obstacle is a local object with no shared pointer to hand over, so the view gets null
    // and is put on the list by hand.
    ObstacleView view(std::shared_ptr<TKObstacleData>(), j);
    o.SubscribedObstacles.Add(&view);

    // A copy does not take over everything: rotation speed goes back to 1, and coin sets and
    // subscribed views stay with the source.
    TKObstacleData copy(o);
    EXPECT_EQ(copy.RotationSpeed(), 1);
    EXPECT_TRUE(copy.CoinSetData.empty());
    EXPECT_TRUE(copy.SubscribedObstacles.empty());
    // every other value is the source's: the texts differ only in rotation speed and coins
    copy.SetRotationSpeed(3);
    // The source has two coin sets, so the copy needs two new ones before the texts can match.
    for (int i = 0; i < 2; ++i) copy.CreateNewCoinSet();
    EXPECT_EQ(copy.ConstructJSONString(), o.ConstructJSONString());
}

TEST(ObstacleRecord, SettersAnnounceOnlyRealChanges) {
    auto o = std::make_shared<TKObstacleData>();
    Journal j;
    ObstacleView v(o, j);
    o->SetSpeed(1);                           // unchanged
    // A change this small is not stored either: the position still reads as exactly zero below.
    o->SetStartPosition({0.000001f, 0, 0});  // closer than 0.00001: unchanged
    o->SetEndRotation({0, 0, 0.000002f});
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(o->StartPosition(), eng::Vector3());

    o->SetSpeed(2.5f);
    // The distance is measured from the stored zero, and 0.00002 is above the limit of 0.00001, so
    // this one counts.
    o->SetStartPosition({0.00002f, 0, 0});
    o->SetEndPosition({0, 0, 3});
    o->SetStartRotation({0, 1, 0});
    o->SetHitSound(GE::ObstacleHitSound::POND);
    o->SetIdleSound(GE::ObstacleIdleSound::BUS_MOVING);
    o->SetObsType(GE::ObstacleType::POND);
    o->SetAnimationOverride(GE::ObstacleAnimationType::SWIM);
    o->SetActivationDistance(3);
    o->SetRotationActivationDistance(3);
    o->SetRotationSpeed(2);
    EXPECT_EQ(j, (Journal{"speed 2.500000", "positions", "positions", "rotations", "hit", "idle", "type",
                          "animation", "activation", "rotationActivation", "rotationSpeed"}));

    j.clear();
    o->CreateNewCoinSet();
    // The stranger's removal leaves no entry, so the single "coinset-" belongs to the obstacle's
    // own set.
    auto stranger = std::make_shared<TKCoinSetData>();
    o->RemoveCoinSet(stranger);  // not its own: nobody hears of it
    o->RemoveCoinSet(o->CoinSetData[0]);
    EXPECT_EQ(j, (Journal{"coinset+", "coinset-"}));
}

TEST(PowerupRecord, SettersAndDuplicate) {
    auto p = std::make_shared<TKPowerupData>();
    Journal j;
    PowerupView v(p, j);
    p->SetUseGlobalChance(true);
    p->SetPowType(GE::PowerUpType::Sprint);
    p->SetSpawnChance(12.5f);
    p->SetPosition({1, 0, 0});
    // Six setter calls give four entries: this move of about 0.000001 is too small to count, and
    // the repeated chance of 12.5 is no change.
    p->SetPosition({1.000001f, 0, 0});
    p->SetSpawnChance(12.5f);
    EXPECT_EQ(j, (Journal{"global", "type", "chance", "position"}));

    TKPowerupData copy(*p);
    // The global-chance switch is not copied: it is on in the source and off in the duplicate.
    EXPECT_FALSE(copy.UseGlobalChance());
    EXPECT_EQ(copy.PowType(), GE::PowerUpType::Sprint);
    EXPECT_EQ(copy.SpawnChance(), 12.5f);
    EXPECT_EQ(copy.Position(), eng::Vector3(1, 0, 0));
}

TEST(RecordViewLink, AViewThatGoesAwayLeavesItsRecord) {
    auto tile = std::make_shared<TKTileData>();
    Journal j;
    {
        TileView v(tile, j);
        EXPECT_EQ(tile->SubscribedTiles.size(), 1u);
    }
    EXPECT_TRUE(tile->SubscribedTiles.empty());
    tile->CreateNewObstacle();  // would call the freed view otherwise
    EXPECT_TRUE(j.empty());
}

TEST(RecordViewLink, ARecordThatGoesAwayLetsGoOfItsViews) {
    Journal j;
    auto obstacle = std::make_unique<TKObstacleData>();
    // The view is given no record, so it cannot keep the obstacle alive, and the reset below
    // really ends the record while the view still exists.
    ObstacleView v(nullptr, j);
    obstacle->SubscribedObstacles.Add(&v);
    obstacle->SubscribedObstacles.Add(&v);  // a view is on a list once
    EXPECT_EQ(obstacle->SubscribedObstacles.size(), 1u);
    obstacle.reset();
    // the view's destructor runs after the record is gone and must not touch its list
}

TEST(RecordViewLink, AHandlerMayDropAnotherViewWhileTheRecordNotifies) {
    auto tile = std::make_shared<TKTileData>();
    Journal j;
    auto second = std::make_unique<TileView>(tile, j, "second");
    struct Dropper : TKTileInstance {
        Dropper(std::shared_ptr<TKTileData> d, std::unique_ptr<TileView>& victim)
            : TKTileInstance(std::move(d)), victim(victim) {}
        // Resetting the test's own pointer destroys the other view, which leaves the subscriber
        // list while the record is still going through it.
        void OnObstacleCreated(const std::shared_ptr<TKObstacleData>&) override { victim.reset(); }
        std::unique_ptr<TileView>& victim;
    } first(tile, second);
    // "second" subscribed before "first": move it behind by re-adding
    tile->SubscribedTiles.Remove(second.get());
    // The order matters: "second" must still be waiting for its call when it is destroyed. Were it
    // ahead, it would be told first and leave an entry in the journal.
    tile->SubscribedTiles.Add(second.get());
    tile->CreateNewObstacle();
    EXPECT_FALSE(second);
    EXPECT_TRUE(j.empty());
    // Only the dropper is left on the list.
    EXPECT_EQ(tile->SubscribedTiles.size(), 1u);
}
