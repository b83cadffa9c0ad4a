#pragma once
// The designers' check of a pair of level files: lanerunner --check-levels DIR.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace app {

// A level file larger than this is refused unread.
inline constexpr size_t kMaxLevelFileBytes = 16u << 20;

// Reads ServerData_tiles.json and ServerData_segments.json from dir through the run's own
// loaders and prints their log lines to out, then every refusal (file, entry, key, value) and
// every warning (what the loaders accept but read as zero or as set), and one summary line
// "Level check: T tiles, S segments, W warnings, R rejected". Returns 0 when nothing is
// refused, 1 otherwise, 2 when dir is empty.
int CheckLevels(const std::string& dir, std::ostream& out);

}  // namespace app
