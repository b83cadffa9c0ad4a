#pragma once
// Lays the coins of a tile's coin arc along a jump: an ordinary jump, a spring or a ramp. The
// arc is laid for the run speed at the moment its cell is initialised.
#include "leveldata/LevelEnums.h"
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class stCell;
class GameCoinManager;

class CoinCurveGenerator {
public:
    using JumpType = CoinJumpType;

    // Parameter offsets of the most recent arc; an unknown jump kind keeps the previous ones.
    static inline float curveStartOffset = 0;
    static inline float curveEndOffset = 0;

    // How many coins an arc of that range gets at a run speed (already divided by the boost).
    // Not clamped to the range: faster runs get more. A zero speed span counts as the top speed.
    static int CoinCount(int minCoins, int maxCoins, float speed);

    static void GenerateCurve(eng::Vector3 startPosition, float length, stCell* cell, GameCoinManager* coinManager,
                              int minCoins, int maxCoins, JumpType jumpType, bool fromCenter, float boostFactor);
};

}  // namespace Vantrel::GameEngine
