#pragma once
// Lays the coins of a tile's coin arcs along a jump. So far only the jump kinds, which the level
// files store by name; the arc layout joins it with the coins.
#include "leveldata/LevelEnums.h"

namespace Vantrel::GameEngine {

class CoinCurveGenerator {
public:
    // Sets the arc's length factor and height: an ordinary jump, a spring, a ramp.
    using JumpType = CoinJumpType;
};

}  // namespace Vantrel::GameEngine
