/*
 * Linear searches over two constant tables map layer names to numbers and back and check tags,
 * with no changing state.
 */
#include "platform/physics/layers.h"

#include <array>
#include <utility>

namespace eng {

namespace {
// Keep the count equal to the rows: a larger one adds a blank row that makes FromName return 0 for
// an empty name.
constexpr std::array<std::pair<int, std::string_view>, 12> kLayerNames{{
    {layers::Default, "Default"},
    {layers::UI, "UI"},
    {layers::SlideStart, "SlideStart"},
    {layers::Breakable, "Breakable"},
    {layers::Walkable, "Walkable"},
    {layers::Slidable, "Slidable"},
    {layers::Spring, "Spring"},
    {layers::Ramp, "Ramp"},
    {layers::GrindSide, "GrindSide"},
    {layers::Grind, "Grind"},
    {layers::Coin, "Coin"},
    {layers::RampStart, "RampStart"},
}};

constexpr std::array<std::string_view, 11> kTags{
    "Untagged", "MainCamera", "Player", "Spring", "Pipe", "SlideStart",
    "Water",    "Slide",      "SpeedLane", "SlowLane", "JumpPad",
};
}  // namespace

// Matching is exact, case included: "walkable" gives -1, not 14.
int layers::FromName(std::string_view name) {
    for (auto& [n, s] : kLayerNames)
        if (s == name) return n;
    return -1;
}

std::string_view layers::Name(int layer) {
    for (auto& [n, s] : kLayerNames)
        if (n == layer) return s;
    return {};
}

// The span views a static table, so callers may keep it.
std::span<const std::string_view> KnownTags() { return kTags; }

bool IsKnownTag(std::string_view tag) {
    for (auto t : kTags)
        if (t == tag) return true;
    return false;
}

}  // namespace eng
