/*
 * Test views derived from the editor's instance classes: each takes a record and a journal, and
 * its handlers append a short text when the record notifies it. Views given the same journal share
 * it, so the order of its entries is the order of the calls across all of them. The journal is
 * held by reference and belongs to the test, so it must be alive whenever a handler can run. No
 * override calls its base handler, so the editor's own reaction to a change does not run. The two
 * coin-run views also replace the scene hooks and keep a count where real models would be.
 */
#pragma once
// Editor views that write down every handler call, in order, into one shared journal.
#include <memory>
#include <string>
#include <vector>

#include "editor/TKCoinCurveInstance.h"
#include "editor/TKCoinInstance.h"
#include "editor/TKCoinSetInstance.h"
#include "editor/TKObstacleInstance.h"
#include "editor/TKPowerupInstance.h"
#include "editor/TKTileInstance.h"
#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinData.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKPowerupData.h"
#include "leveldata/TKTileData.h"

namespace testsupport {

using Journal = std::vector<std::string>;

// The tag goes before each entry, so two views on one tile can be told apart: "a.obstacle+" and
// "b.obstacle+". A plus stands for a child created, a minus for one removed.
struct TileView : TKTileInstance {
    // The base is built first, and a virtual call made during that time would not reach these
    // overrides. The journal therefore holds only what happens after construction.
    TileView(std::shared_ptr<TKTileData> d, Journal& j, std::string tag = "tile")
        : TKTileInstance(std::move(d)), journal(j), name(std::move(tag)) {}
    // The only tile entry that carries a value, as in "a.type CrossRoad". The child entries do not
    // say which child was meant.
    void OnTileTypeChanged(Vantrel::GameEngine::CellType t) override {
        journal.push_back(name + ".type " + std::string(Vantrel::GameEngine::NameOf(t)));
    }
    void OnPowerupCreated(const std::shared_ptr<TKPowerupData>&) override { journal.push_back(name + ".powerup+"); }
    void OnObstacleCreated(const std::shared_ptr<TKObstacleData>&) override { journal.push_back(name + ".obstacle+"); }
    void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>&) override { journal.push_back(name + ".coinset+"); }
    void OnCoinCurveCreated(const std::shared_ptr<TKCoinCurveData>&) override { journal.push_back(name + ".curve+"); }
    void OnCoinCreated(const std::shared_ptr<TKCoinData>&) override { journal.push_back(name + ".coin+"); }
    void OnPowerupRemoved(const std::shared_ptr<TKPowerupData>&) override { journal.push_back(name + ".powerup-"); }
    void OnObstacleRemoved(const std::shared_ptr<TKObstacleData>&) override { journal.push_back(name + ".obstacle-"); }
    void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>&) override { journal.push_back(name + ".coinset-"); }
    void OnCoinCurveRemoved(const std::shared_ptr<TKCoinCurveData>&) override { journal.push_back(name + ".curve-"); }
    void OnCoinRemoved(const std::shared_ptr<TKCoinData>&) override { journal.push_back(name + ".coin-"); }
    Journal& journal;
    std::string name;
};

// There is no tag here, so two obstacle views on one journal write identical entries.
struct ObstacleView : TKObstacleInstance {
    ObstacleView(std::shared_ptr<TKObstacleData> d, Journal& j) : TKObstacleInstance(std::move(d)), journal(j) {}
    void OnTypeChanged(Vantrel::GameEngine::ObstacleType) override { journal.push_back("type"); }
    // std::to_string prints six decimals, so a speed of 2.5 is recorded as "speed 2.500000" and an
    // expected journal must spell it that way.
    void OnSpeedChanged(float v) override { journal.push_back("speed " + std::to_string(v)); }
    void OnRotationSpeedChanged(float) override { journal.push_back("rotationSpeed"); }
    void OnActivationDistanceChanged(float) override { journal.push_back("activation"); }
    void OnRotationActivationDistanceChanged(float) override { journal.push_back("rotationActivation"); }
    void OnAnimationOverrideChanged(Vantrel::GameEngine::ObstacleAnimationType) override { journal.push_back("animation"); }
    void OnHitSoundChanged(Vantrel::GameEngine::ObstacleHitSound) override { journal.push_back("hit"); }
    void OnIdleSoundChanged(Vantrel::GameEngine::ObstacleIdleSound) override { journal.push_back("idle"); }
    // One handler serves both ends: a new start and a new end position each give "positions", and
    // the entry does not tell them apart.
    void OnPositionsChanged(eng::Vector3, eng::Vector3) override { journal.push_back("positions"); }
    void OnRotationsChanged(eng::Vector3, eng::Vector3) override { journal.push_back("rotations"); }
    void OnCoinSetCreated(const std::shared_ptr<TKCoinSetData>&) override { journal.push_back("coinset+"); }
    void OnCoinSetRemoved(const std::shared_ptr<TKCoinSetData>&) override { journal.push_back("coinset-"); }
    Journal& journal;
};

// Entries name the property only; a test that needs the new value reads it from the record.
struct PowerupView : TKPowerupInstance {
    PowerupView(std::shared_ptr<TKPowerupData> d, Journal& j) : TKPowerupInstance(std::move(d)), journal(j) {}
    void OnTypeChanged(Vantrel::GameEngine::PowerUpType) override { journal.push_back("type"); }
    void OnSpawnChanceChanged(float) override { journal.push_back("chance"); }
    void OnUseGlobalSpawnChanged(bool) override { journal.push_back("global"); }
    void OnPositionChanged(eng::Vector3) override { journal.push_back("position"); }
    Journal& journal;
};

// A coin-run view whose coin models are plain counts: _AddToScene "makes" one per position.
struct CoinSetView : TKCoinSetInstance {
    CoinSetView(std::shared_ptr<TKCoinSetData> d, Journal& j) : TKCoinSetInstance(std::move(d)), journal(j) {}
    // The count is taken as the handler runs, so the entry shows whether models existed at that
    // moment.
    void OnCoinSetDataPositionChanged(eng::Vector3) override { journal.push_back("position " + Models()); }
    void OnCoinSetDataCurveChanged(bool) override { journal.push_back("curve"); }
    void OnCoinSetDataLaneOffsetChanged(float) override { journal.push_back("x"); }
    void OnCoinSetDataYOffsetChanged(float) override { journal.push_back("y"); }
    void OnCoinSetDataZOffsetChanged(float) override { journal.push_back("z"); }
    // The scene arguments are ignored. emplace replaces any earlier count, and the entry is
    // written afterwards, so three positions give "add 3".
    void _AddToScene(eng::GameObject*, eng::Vector3) override {
        CoinMeshes.emplace(data->CoinPositions().size());
        journal.push_back("add " + Models());
    }
    void _RemoveFromScene() override {
        CoinMeshes.reset();
        journal.push_back("remove");
    }
    // "none" means that no models were made or that they were removed; "0" means they were made
    // for a run without positions.
    std::string Models() const { return CoinMeshes ? std::to_string(CoinMeshes->size()) : "none"; }
    Journal& journal;
};

// Unlike the coin-set view, the jump and center entries carry the model count too, so a test can
// see whether these changes arrive before or after a rebuild.
struct CoinCurveView : TKCoinCurveInstance {
    CoinCurveView(std::shared_ptr<TKCoinCurveData> d, Journal& j) : TKCoinCurveInstance(std::move(d)), journal(j) {}
    void OnCoinSetDataPositionChanged(eng::Vector3) override { journal.push_back("position " + Models()); }
    void OnJumpTypeChanged(Vantrel::GameEngine::CoinJumpType) override { journal.push_back("jump " + Models()); }
    void OnFromCenterChanged(bool) override { journal.push_back("center " + Models()); }
    void _AddToScene(eng::GameObject*, eng::Vector3) override {
        CoinMeshes.emplace(data->CoinPositions().size());
        journal.push_back("add " + Models());
    }
    // The count is dropped before the entry is written, so a later entry reads "none" until models
    // are added again.
    void _RemoveFromScene() override {
        CoinMeshes.reset();
        journal.push_back("remove");
    }
    std::string Models() const { return CoinMeshes ? std::to_string(CoinMeshes->size()) : "none"; }
    Journal& journal;
};

}  // namespace testsupport
