#pragma once
// Waits of game time that routines share, so a routine that waits every second allocates nothing:
//   co_await GameConstants::waitForOneSecond;
#include "platform/routines/routine.h"

namespace Vantrel::GameEngine {

class GameConstants {
public:
    static inline eng::WaitAwaiter waitForFiveSeconds = eng::WaitForSeconds(5);
    static inline eng::WaitAwaiter waitForTwoSeconds = eng::WaitForSeconds(2);
    static inline eng::WaitAwaiter waitForOneSecond = eng::WaitForSeconds(1);
    static inline eng::WaitAwaiter waitForHalfSecond = eng::WaitForSeconds(0.5);
    static inline eng::WaitAwaiter waitForQuarterSecond = eng::WaitForSeconds(0.25);
    static inline eng::WaitAwaiter waitForTenthSecond = eng::WaitForSeconds(0.1);
    static inline eng::WaitAwaiter waitForHundredthSecond = eng::WaitForSeconds(0.01);
};

}  // namespace Vantrel::GameEngine
