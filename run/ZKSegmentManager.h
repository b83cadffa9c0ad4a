#pragma once
// Decides which authored segments the track is made of. When the tile queue runs low the run
// controller asks for one more segment; one is drawn at random from those that serve the current
// sub-area and suit the current run speed, its tiles go onto the queue, and it may be locked for
// a while so that it does not come back at once. Every 30 seconds of play the draw comes from
// the area-change list instead, whose segments lead into another sub-area.
//
// Static: the segments loader fills Segments once per process (again for each level-editor test
// run, after EditorReset), and the speed-band tables are built from it at the first choice.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/routines/routine.h"
#include "run/CellTheme.h"
#include "run/SegmentSpawnLoc.h"

namespace Vantrel::GameEngine {

class Tile;

class ZKSegmentManager {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.ZKSegmentManager";

    // One segment of the segments file. The same object may stand in several lists (every band
    // it fits, every location when it was filed as Anywhere), so its lock applies wherever it
    // stands. Always owned through std::shared_ptr: a running lock keeps its segment alive.
    class ZKSegment : public std::enable_shared_from_this<ZKSegment> {
    public:
        static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.ZKSegmentManager+ZKSegment";

        std::string Name;
        std::vector<std::shared_ptr<Tile>> Definitions;  // in running order, shared with the tile table
        bool CanUseSegment = true;                       // false while locked after use
        float TimeUntilNextAllowed = 0;                  // lock seconds after each use; <= 0 never locks
        float MinSpawnDistance = 0;                      // lowest run speed, cells per second
        float MaxSpawnDistance = 10;                     // highest run speed; 0: no upper bound

        // Locks the segment, waits that many seconds of frame time (the run's pause does not stop
        // it) and unlocks it. A lock whose routine is stopped early (its host went away) unlocks
        // too, so a segment can never stay locked for the rest of the process.
        eng::Routine LockSegmentForTime(float seconds);
    };

    using SegmentList = std::vector<std::shared_ptr<ZKSegment>>;
    static constexpr int kBandCount = 8;
    using BandLists = std::array<SegmentList, kBandCount>;

    // Filled by the segments loader under all nine locations but Anywhere.
    static inline std::map<SegmentSpawnLoc, SegmentList> Segments;
    // The same segments filed by speed band.
    static inline std::map<SegmentSpawnLoc, BandLists> SortedSegments;
    // Upper run speed of each band, cells per second.
    static inline std::array<float, kBandCount> spawnSpeeds{0.45f, 0.50f, 0.55f, 0.60f, 0.65f, 0.70f, 0.75f, 0.80f};
    static inline bool HasSortedLists = false;
    static inline float timeSinceTransition = 0;  // seconds of play since the last area-change pick

    static constexpr float kTransitionInterval = 30;

    // Picks that many segments (0 or less: none) and appends their tiles to TempData.TileSpawnList.
    // Ends early, without failing, when the list to draw from is empty or wholly locked.
    static void AddSegments(int count);
    // Counts the frame time towards the next area change; once per playing, unpaused frame.
    static void Update();
    static void ResetData();
    // Empties both tables so that the loaders can fill them again (level-editor test runs).
    static void EditorReset();
    // Rebuilds SortedSegments from Segments.
    static void SortSegments();

    // The band of a run speed: the lowest band whose upper speed is at least that speed; a speed
    // above every band counts as band 0.
    static int BandForSpeed(float speed);
    // Lists of a sub-area; none for a sub-area that has no such list.
    static std::optional<SegmentSpawnLoc> OrdinaryList(CellSubTheme subArea);
    static std::optional<SegmentSpawnLoc> AreaChangeList(CellSubTheme subArea);

private:
    // The list to draw from for a location and band: the band's own, else band 0's. Null when
    // both are empty or the location was never filed.
    static const SegmentList* ListFor(SegmentSpawnLoc location, int band);
    static void WarnEmptyOnce(SegmentSpawnLoc location, int band);
    static inline std::map<SegmentSpawnLoc, std::array<bool, kBandCount>> warnedEmpty_;
};

}  // namespace Vantrel::GameEngine
