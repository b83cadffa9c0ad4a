// A playing frame makes no heap allocation once the pools are warm, also while the track
// streams into another area.
#include "run/run_fixture.h"
#include "support/alloc_counter.h"

namespace {

using namespace runfixture;

TEST_F(RunTest, PlayingFramesAcrossAnAreaChangeAllocateNothing) {
    StartShieldedRun();
    ASSERT_EQ(TempData::GameState, GameState::Playing);
    // warm up: ten minutes of running, through several areas, fill every pool
    Frames(60 * 600);

    // count over 600 frames that contain an area change: start once a transition cell not yet
    // built is two cells from the nearest six
    auto transitionNear = [this] {
        for (size_t i = 0; i < gm->m_cells.size() && i < 8; ++i)
            if (gm->m_cells[i]->CellType == CellType::AreaTransition && !gm->m_cells[i]->HasInitialized()) return true;
        return false;
    };
    for (int guard = 0; !transitionNear() && guard < 60 * 120; ++guard) Frames(1);
    ASSERT_TRUE(transitionNear());
    const CellSubTheme before = TempData::CurrentSubTheme;
    size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        Frames(600);
        allocations = scope.Count();
    }
    EXPECT_NE(TempData::CurrentSubTheme, before) << "the window held no area change";
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
