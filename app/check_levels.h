#pragma once
// The designers' check of a pair of level files: lanerunner --check-levels DIR.
#include <iosfwd>
#include <string>

namespace app {

// Reads ServerData_tiles.json and ServerData_segments.json from dir through the run's own
// loaders and prints their log lines to out. Returns 0 when both load, 1 when one is refused
// (the reason is printed: which file, entry, key and value) or missing.
int CheckLevels(const std::string& dir, std::ostream& out);

}  // namespace app
