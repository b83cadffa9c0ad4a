#pragma once
// A star challenge: a short run with a goal. So far the fields the in-run HUD reads; the
// challenge list, its generator and its stored stars build on these.
#include <vector>

namespace Vantrel::GameEngine {

enum class ChallengeType { Time = 0, Distance = 1, Coins = 2, Tokens = 3 };

class Challenge {
public:
    ChallengeType challengeType = ChallengeType::Time;
    // ascending, one star each; the last is the goal
    std::vector<int> challengeMilestones;
    float runSpeed = 1;
    bool Completed = false;
    // the best number of stars won so far
    int Stars = 0;
};

}  // namespace Vantrel::GameEngine
