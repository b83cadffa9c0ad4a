/*
 * Lays a row of coins along a raised curve in the z direction and adds them to a cell's list.
 * GenerateCurve sets height, length and end offsets from the jump type, gets the number of coins
 * from CoinCount, and spawns them at even steps of the curve parameter. It lays nothing during a
 * coin sprint, or without a cell or a manager.
 */
#include "run/CoinCurveGenerator.h"

#include <array>
#include <cmath>

#include "foundation/ExtensionsLibrary.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/TempData.h"
#include "platform/log/log.h"
#include "run/GameCoinManager.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

// The share of the speed span, plus a tenth, is applied to the range and cut to a whole number.
// For 5 to 17 coins and speeds 10 to 30, speed 20 gives 0.6 * 12 = 7.2, so 12 coins; speed 30
// gives 13.2, so 18.
int CoinCurveGenerator::CoinCount(int minCoins, int maxCoins, float speed) {
    const float lo = RemoteConfiguration::MinSpeed();
    const float span = RemoteConfiguration::MaxSpeed() - lo;
    // a tuning value that closes the speed span would divide by zero: take the top of the range
    float fraction = span != 0 ? (speed - lo) / span : 1.0f;
    if (!std::isfinite(fraction)) fraction = 1.0f;
    const float extra = (fraction + 0.1f) * static_cast<float>(maxCoins - minCoins);
    // an absurd range must not overflow the conversion
    if (!(std::fabs(extra) < 1e6f)) return minCoins;
    return minCoins + static_cast<int>(extra);
}

void CoinCurveGenerator::GenerateCurve(eng::Vector3 start, float length, stCell* cell, GameCoinManager* coinManager,
                                       int minCoins, int maxCoins, JumpType jumpType, bool fromCenter,
                                       float boostFactor) {
    if (TempData::CoinSprintEnabled || !cell || !coinManager) return;
    float height = 1.25f;
    switch (jumpType) {
        case JumpType::STANDARD:
            curveStartOffset = curveEndOffset = 0;
            break;
        case JumpType::SPRING:
            curveStartOffset = curveEndOffset = 0.2f;
            length *= 2.5f;
            height = 5.3f;
            break;
        case JumpType::RAMP:
            curveStartOffset = curveEndOffset = 0.1f;
            length *= 1.6f;
            height = 1.95f;
            break;
    }
    // This follows the switch so that the shift uses the stretched length: a spring arc of length
    // 10 becomes 25 and starts 12.5 back.
    if (fromCenter) start.z -= length * 0.5f;

    const float boost = boostFactor != 0 ? boostFactor : 1.0f;
    const int n = CoinCount(minCoins, maxCoins, TempData::PlayerRunSpeed / boost);
    // A speed far enough below the minimum makes the count zero or negative.
    if (n <= 0) return;

    const eng::Vector3 end = start + eng::Vector3{0, 0, length};
    // The inner two are control points, not points on the arc: a cubic Bezier rises to three
    // quarters of their height, about 0.94 for 1.25.
    std::array<eng::Vector3, 4> points{start, eng::Vector3::LerpUnclamped(start, end, 0.33f) + eng::Vector3{0, height, 0},
                                       eng::Vector3::LerpUnclamped(start, end, 0.66f) + eng::Vector3{0, height, 0}, end};
    // one coin has no spacing: it sits at the start offset
    const float step = n > 1 ? (1.0f - (curveStartOffset + curveEndOffset)) / static_cast<float>(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) {
        // Four coins on a spring arc have offset 0.2 and step 0.2, so t is 0.2, 0.4, 0.6 and 0.8,
        // leaving both ends of the arc bare.
        const float t = curveStartOffset + static_cast<float>(i) * step;
        Coin* coin = coinManager->SpawnCoin(ExtensionsLibrary::Bezier(points, t));
        if (!coin) continue;
        cell->m_Coins.push_back(coin);
        coin->FromCurve = true;
    }
}

}  // namespace Vantrel::GameEngine
