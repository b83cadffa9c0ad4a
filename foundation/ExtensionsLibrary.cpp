#include "foundation/ExtensionsLibrary.h"

#include <array>
#include <vector>

#include "platform/core/random.h"

namespace Vantrel::GameEngine {

bool ExtensionsLibrary::RandomChance(float percentage) { return eng::Random::Range(0.0f, 100.0f) <= percentage; }

eng::Vector3 ExtensionsLibrary::Bezier(std::span<const eng::Vector3> points, float t) {
    if (points.empty()) return eng::Vector3::Zero();
    t = eng::mathf::Clamp01(t);
    // coin arcs are laid out while the run plays: keep the usual few points off the heap
    std::array<eng::Vector3, 16> local;
    std::vector<eng::Vector3> big;
    eng::Vector3* work = local.data();
    if (points.size() > local.size()) {
        big.assign(points.begin(), points.end());
        work = big.data();
    } else {
        std::copy(points.begin(), points.end(), local.begin());
    }
    for (size_t n = points.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) work[i] = eng::Vector3::LerpUnclamped(work[i], work[i + 1], t);
    return work[0];
}

}  // namespace Vantrel::GameEngine
