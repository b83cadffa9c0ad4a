#pragma once
// Where a segment may be used: one of the four playable areas, the lists that lead out of an
// area into another one, the tutorial, or anywhere (filed into every list).
#include "run/EnumNames.h"

namespace Vantrel::GameEngine {

enum class SegmentSpawnLoc {
    Anywhere = 0,
    City = 1,
    City2 = 2,
    Park = 3,
    Park2 = 4,
    FromCity = 5,
    FromCity2 = 6,
    FromPark = 7,
    FromPark2 = 8,
    Tutorial = 9,
};

inline constexpr EnumNames<SegmentSpawnLoc, 10> kSegmentSpawnLocNames{{{
    {SegmentSpawnLoc::Anywhere, "Anywhere"},
    {SegmentSpawnLoc::City, "City"},
    {SegmentSpawnLoc::City2, "City2"},
    {SegmentSpawnLoc::Park, "Park"},
    {SegmentSpawnLoc::Park2, "Park2"},
    {SegmentSpawnLoc::FromCity, "FromCity"},
    {SegmentSpawnLoc::FromCity2, "FromCity2"},
    {SegmentSpawnLoc::FromPark, "FromPark"},
    {SegmentSpawnLoc::FromPark2, "FromPark2"},
    {SegmentSpawnLoc::Tutorial, "Tutorial"},
}}};

constexpr std::string_view NameOf(SegmentSpawnLoc v) { return kSegmentSpawnLocNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, SegmentSpawnLoc& out) {
    return kSegmentSpawnLocNames.TryParse(name, out);
}

}  // namespace Vantrel::GameEngine
