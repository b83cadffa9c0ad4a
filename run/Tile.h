#pragma once
// The run's read-only definitions of the authored track content: a tile (one cell of track with
// its coins, coin arcs, pickup spots and obstacles) and the small records it is made of.
//
// Tiles are shared: the tile loader's name table, the segment tables and the tile queue all hold
// the same std::shared_ptr<Tile>, so a tile stays valid for as long as anything still refers to
// it, also after the scene that loaded it is gone.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "run/CellType.h"
#include "run/CoinCurveGenerator.h"
#include "run/PowerUpType.h"
#include "run/ZKObstacleDefinition.h"

namespace Vantrel::GameEngine {

// A coin arc of a tile, laid out along a jump when the cell's coins are made.
class CoinCurveDefinition {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.CoinCurveDefinition";

    CoinCurveGenerator::JumpType JumpType = CoinCurveGenerator::JumpType::STANDARD;
    eng::Vector3 Position{};  // start of the arc, relative to the cell
    int MinCoins = 0;
    int MaxCoins = 0;
    bool FromCenter = false;
};

// A pickup spot of a tile. The run only uses the position: what appears there is the spawn
// timers' choice. The other fields are kept as the file has them.
class PowerUpDefinition {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.PowerUpDefinition";

    PowerUpType type = PowerUpType::Invincibility;
    eng::Vector3 position{};  // relative to the cell
    float chance = 100;
    bool useGlobalPowerUpChance = true;
};

class Tile {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.Tile";

    std::string Name;
    CellType Type = CellType::StartTile;
    std::vector<eng::Vector3> CoinLocations;  // single coins, relative to the cell
    std::vector<CoinCurveDefinition> CoinCurves;
    std::vector<PowerUpDefinition> Powerups;
    std::vector<ZKObstacleDefinition> Obstacles;
    std::string CameraEffect;  // never filled from the files; nothing reads it

    // "Straight empty": a plain straight cell with nothing on it, queued between segments.
    static const std::shared_ptr<Tile> StraightEmpty;
};

inline const std::shared_ptr<Tile> Tile::StraightEmpty = [] {
    auto t = std::make_shared<Tile>();
    t->Name = "Straight empty";
    t->Type = CellType::Run;
    return t;
}();

}  // namespace Vantrel::GameEngine
