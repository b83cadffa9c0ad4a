/*
 * Feeds the tile queue with randomly drawn segments. The loaded segments are first filed by
 * location and speed band; each request then turns the run speed into a band and the current
 * sub-area into a location, draws from the matching list and appends the segment's tiles to
 * TempData. A timer advanced by Update decides when a draw uses the area-change list instead.
 * Locks live on the shared segment objects, not in the lists, so a lock needs no re-sorting. All
 * of the manager's state is static, and the tables must be sorted again whenever the loaded
 * segments change.
 */
#include "run/ZKSegmentManager.h"

#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "run/Tile.h"

namespace Vantrel::GameEngine {

namespace {

// Puts the segment back in use when the lock routine ends, however it ends.
struct UnlockOnExit {
    std::shared_ptr<ZKSegmentManager::ZKSegment> segment;
    ~UnlockOnExit() {
        if (segment) segment->CanUseSegment = true;
    }
};

eng::Routine LockRoutine(std::shared_ptr<ZKSegmentManager::ZKSegment> segment, float seconds) {
    // The guard lives in the coroutine's frame, so its destructor runs both when the wait ends and
    // when a suspended routine is destroyed.
    UnlockOnExit unlock{segment};
    segment->CanUseSegment = false;
    auto wait = eng::WaitForSeconds(seconds);
    co_await wait;
}

constexpr SegmentSpawnLoc kFiledLocations[] = {
    SegmentSpawnLoc::City,      SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,     SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark,  SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial,
};

}  // namespace

eng::Routine ZKSegmentManager::ZKSegment::LockSegmentForTime(float seconds) {
    return LockRoutine(shared_from_this(), seconds);
}

int ZKSegmentManager::BandForSpeed(float speed) {
    // Relies on spawnSpeeds rising from first to last. A speed of 0.57 passes over 0.45, 0.50 and
    // 0.55 and gives band 3, whose limit is 0.60; a speed of 0.9 matches none and gives 0.
    for (int i = 0; i < kBandCount; ++i)
        if (spawnSpeeds[static_cast<size_t>(i)] >= speed) return i;
    return 0;
}

std::optional<SegmentSpawnLoc> ZKSegmentManager::OrdinaryList(CellSubTheme subArea) {
    switch (subArea) {
        case CellSubTheme::Default:
        case CellSubTheme::City1: return SegmentSpawnLoc::City;
        case CellSubTheme::Park1: return SegmentSpawnLoc::Park;
        case CellSubTheme::City2: return SegmentSpawnLoc::City2;
        case CellSubTheme::Park2: return SegmentSpawnLoc::Park2;
        case CellSubTheme::Tutorial: return SegmentSpawnLoc::Tutorial;
        // Never current on the track; no list serves them, so a choice there takes nothing.
        case CellSubTheme::ShoppingTutorial:
        case CellSubTheme::OldTutorial: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SegmentSpawnLoc> ZKSegmentManager::AreaChangeList(CellSubTheme subArea) {
    switch (subArea) {
        case CellSubTheme::Default:
        case CellSubTheme::City1: return SegmentSpawnLoc::FromCity;
        case CellSubTheme::Park1: return SegmentSpawnLoc::FromPark;
        case CellSubTheme::City2: return SegmentSpawnLoc::FromCity2;
        case CellSubTheme::Park2: return SegmentSpawnLoc::FromPark2;
        default: return std::nullopt;
    }
}

void ZKSegmentManager::SortSegments() {
    SortedSegments.clear();
    warnedEmpty_.clear();
    for (SegmentSpawnLoc loc : kFiledLocations) {
        // Indexing creates the entry, so a location with no loaded segments still gets a set of
        // empty bands.
        BandLists& bands = SortedSegments[loc];
        auto it = Segments.find(loc);
        if (it == Segments.end()) continue;
        for (int i = 0; i < kBandCount; ++i) {
            const float bandSpeed = spawnSpeeds[static_cast<size_t>(i)];
            for (const auto& seg : it->second) {
                // A segment is matched against the band's upper speed alone. With limits 0.52 and
                // 0.62 it is filed under 0.55 and 0.60, bands 2 and 3, and so can also come up at
                // a run speed of 0.51, which falls in band 2.
                if (seg->MinSpawnDistance <= bandSpeed &&
                    (seg->MaxSpawnDistance == 0 || seg->MaxSpawnDistance >= bandSpeed))
                    bands[static_cast<size_t>(i)].push_back(seg);
            }
        }
    }
    HasSortedLists = true;
}

const ZKSegmentManager::SegmentList* ZKSegmentManager::ListFor(SegmentSpawnLoc location, int band) {
    auto it = SortedSegments.find(location);
    if (it == SortedSegments.end()) return nullptr;
    const SegmentList& own = it->second[static_cast<size_t>(band)];
    if (!own.empty()) return &own;
    // The pointer returned leads into SortedSegments, so it must not be kept across a re-sort or
    // an EditorReset.
    const SegmentList& first = it->second[0];
    return first.empty() ? nullptr : &first;
}

void ZKSegmentManager::WarnEmptyOnce(SegmentSpawnLoc location, int band) {
    bool& warned = warnedEmpty_[location][static_cast<size_t>(band)];
    if (warned) return;
    warned = true;
    eng::Log::Warning(eng::Format("ZKSegmentManager: no {0} segments for speed band {1}", NameOf(location), band));
}

void ZKSegmentManager::AddSegments(int count) {
    if (count <= 0) return;
    if (!HasSortedLists) SortSegments();
    // The band is fixed for the whole call, while the sub-area is read again on each pass.
    const int band = BandForSpeed(TempData::PlayerRunSpeed);

    int taken = 0;
    while (taken < count) {
        const CellSubTheme subArea = TempData::CurrentSubTheme;
        bool areaChange = false;
        std::optional<SegmentSpawnLoc> location;
        if (timeSinceTransition >= kTransitionInterval) {
            // Cleared before the lookup so that each continue below leads to an ordinary pass. In
            // the tutorial at 31 seconds, the first pass finds no area-change list and the second
            // draws a tutorial segment; with the timer still up, the loop would never end.
            timeSinceTransition = 0;
            location = AreaChangeList(subArea);
            if (!location) continue;  // no area change from here: the next pass is ordinary
            areaChange = true;
        } else {
            location = OrdinaryList(subArea);
            if (!location) return;
        }

        const SegmentList* list = ListFor(*location, band);
        if (!list) {
            WarnEmptyOnce(*location, band);
            return;
        }

        const int n = static_cast<int>(list->size());
        std::shared_ptr<ZKSegment> seg = (*list)[static_cast<size_t>(eng::Random::Range(0, n))];
        if (!seg->CanUseSegment) {
            if (areaChange) continue;  // a locked area-change segment cancels this area change
            // Drawing again until an unlocked one comes up picks each unlocked segment with
            // equal chance; draw among the unlocked ones directly so the call always ends.
            int unlocked = 0;
            for (const auto& s : *list) unlocked += s->CanUseSegment ? 1 : 0;
            // With everything locked no pass could raise the count, so the call ends here.
            if (unlocked == 0) return;
            int k = eng::Random::Range(0, unlocked);
            for (const auto& s : *list) {
                if (!s->CanUseSegment) continue;
                // Counts down over the unlocked segments only. With A, C and D unlocked, B locked
                // and k = 1, A lowers k to 0, B is skipped and C is taken.
                if (k-- == 0) {
                    seg = s;
                    break;
                }
            }
        }

        for (const auto& tile : seg->Definitions) TempData::TileSpawnList.push_back(tile);

        if (seg->TimeUntilNextAllowed > 0) {
            // On the screen router, so the lock runs on whatever the run controller does and
            // outlasts the run.
            if (MenuManager* host = MenuManager::instance.Get()) host->StartCoroutine(seg->LockSegmentForTime(seg->TimeUntilNextAllowed));
        }
        ++taken;
    }
}

void ZKSegmentManager::Update() { timeSinceTransition += eng::Time::DeltaTime(); }

void ZKSegmentManager::ResetData() { timeSinceTransition = 0; }

void ZKSegmentManager::EditorReset() {
    SortedSegments.clear();
    Segments.clear();
    warnedEmpty_.clear();
    // Makes the next AddSegments sort the refilled table. The area-change timer is not touched
    // here; ResetData clears that.
    HasSortedLists = false;
}

}  // namespace Vantrel::GameEngine
