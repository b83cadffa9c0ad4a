// The segment choice: filing by speed band, the draw for the current sub-area and speed, the
// area-change lists and the locks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "run/Tile.h"
#include "run/ZKSegmentManager.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using Segment = ZKSegmentManager::ZKSegment;

// Indexing the Segments table with a missing key inserts an empty list, so SetUp uses these to
// have each location present even when a test leaves it unfilled.
constexpr SegmentSpawnLoc kAll[] = {
    SegmentSpawnLoc::City,     SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,    SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial,
};

// A segment of one tile that carries the segment's own name, so the queue shows what was drawn.
std::shared_ptr<Segment> MakeSegment(const std::string& name, float minSpeed, float maxSpeed, float lock = 0) {
    auto s = std::make_shared<Segment>();
    s->Name = name;
    auto t = std::make_shared<Tile>();
    t->Name = name;
    t->Type = CellType::Run;
    s->Definitions = {t};
    // Both fields hold run speeds here, despite their names: they are matched against the speed
    // bands. A maximum of 0 leaves the top open, so 0.5 and 0 covers bands 1 to 7.
    s->MinSpawnDistance = minSpeed;
    s->MaxSpawnDistance = maxSpeed;
    s->TimeUntilNextAllowed = lock;
    return s;
}

// Stands in for the run controller's frame step.
class AreaTimer : public eng::Component {
    ENG_CLASS("Tests.AreaTimer")

protected:
    void Update() override { ZKSegmentManager::Update(); }
};

// The segment tables, the area timer and TempData are static and outlast a test, so the fixture
// clears them both before and after. A test starts in band 0 (speed 0.3), drawing from City.
class SegmentChoiceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZKSegmentManager::EditorReset();
        ZKSegmentManager::ResetData();
        for (SegmentSpawnLoc loc : kAll) ZKSegmentManager::Segments[loc];
        TempData::TileSpawnList.clear();
        TempData::PlayerRunSpeed = 0.3f;
        TempData::CurrentSubTheme = CellSubTheme::Default;
        eng::Random::InitState(20261226);
    }
    void TearDown() override {
        ZKSegmentManager::EditorReset();
        ZKSegmentManager::ResetData();
        TempData::TileSpawnList.clear();
        EngineTest::TearDown();
    }

    // Clearing the flag makes the next draw file the segments again; without it a segment added
    // after a draw would be missing from the banded lists the draw reads.
    void Add(SegmentSpawnLoc loc, std::shared_ptr<Segment> s) {
        ZKSegmentManager::Segments[loc].push_back(std::move(s));
        ZKSegmentManager::HasSortedLists = false;
    }
    // Names of the tiles queued so far, then empties the queue.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (auto& t : TempData::TileSpawnList) out.push_back(t->Name);
        TempData::TileSpawnList.clear();
        return out;
    }
    // Asks for one segment and gives back the name of its first tile, or an empty string if
    // nothing was queued. The queue is left empty.
    std::string DrawOne() {
        ZKSegmentManager::AddSegments(1);
        auto names = Take();
        return names.empty() ? std::string() : names.front();
    }
    // Tests with timed locks need this object: the lock is hosted by it and ends if it is
    // destroyed, as LockEndsWhenItsHostGoesAway checks.
    MenuManager* MakeRouter() { return eng::Engine::Get().CreateGameObject("MenuManager")->AddComponent<MenuManager>(); }
};

TEST(SegmentBands, SpeedPicksTheLowestBandThatReachesIt) {
    // Band tops are inclusive: 0.45 is still band 0 and 0.80 still band 7, while 0.47 gives 1.
    // Beyond 0.80 no band reaches the speed, and the answer is 0 rather than the last band.
    struct Case {
        float speed;
        int band;
    } cases[] = {{0.0f, 0}, {0.30f, 0}, {0.45f, 0}, {0.47f, 1}, {0.50f, 1}, {0.62f, 4}, {0.80f, 7}, {0.81f, 0}, {1.4f, 0}};
    for (auto c : cases) EXPECT_EQ(ZKSegmentManager::BandForSpeed(c.speed), c.band) << "speed " << c.speed;
}

TEST_F(SegmentChoiceTest, SegmentsAreFiledIntoEveryBandWithinTheirBounds) {
    // A segment is filed in a band when that band's top lies within its bounds, ends included: 0.5
    // to 0.6 gives 1, 2 and 3. A minimum of 0.9 is above the last top, 0.80, so that segment is
    // filed nowhere.
    struct Case {
        float lo, hi;
        std::vector<int> bands;
    } cases[] = {
        {0.5f, 0, {1, 2, 3, 4, 5, 6, 7}},
        {0.5f, 0.6f, {1, 2, 3}},
        {0, 10, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0.9f, 0, {}},
    };
    for (auto& c : cases) {
        ZKSegmentManager::EditorReset();
        for (SegmentSpawnLoc loc : kAll) ZKSegmentManager::Segments[loc];
        Add(SegmentSpawnLoc::Park, MakeSegment("s", c.lo, c.hi));
        ZKSegmentManager::SortSegments();
        std::vector<int> got;
        for (int b = 0; b < ZKSegmentManager::kBandCount; ++b)
            if (!ZKSegmentManager::SortedSegments[SegmentSpawnLoc::Park][static_cast<size_t>(b)].empty()) got.push_back(b);
        EXPECT_EQ(got, c.bands) << "bounds " << c.lo << " to " << c.hi;
    }
    EXPECT_TRUE(ZKSegmentManager::HasSortedLists);
}

TEST_F(SegmentChoiceTest, DrawFollowsSubAreaAndSpeedBand) {
    // The slow segment covers bands 0 and 1 and the fast one 3 to 7, so 0.48 (band 1) and 0.65
    // (band 4) have one candidate each and the random pick cannot change the result.
    Add(SegmentSpawnLoc::City, MakeSegment("city_slow", 0, 0.5f));
    Add(SegmentSpawnLoc::City, MakeSegment("city_fast", 0.6f, 0));
    Add(SegmentSpawnLoc::Park, MakeSegment("park", 0, 0));
    Add(SegmentSpawnLoc::Park2, MakeSegment("park2_fast", 0.7f, 0.7f));

    struct Case {
        CellSubTheme area;
        float speed;
        std::string expected;
    } cases[] = {
        {CellSubTheme::Default, 0.3f, "city_slow"},
        {CellSubTheme::City1, 0.48f, "city_slow"},
        {CellSubTheme::City1, 0.65f, "city_fast"},
        {CellSubTheme::Default, 1.2f, "city_slow"},   // boosted past every band: band 0
        {CellSubTheme::Park1, 0.6f, "park"},
        {CellSubTheme::Park2, 0.7f, "park2_fast"},
        // Park2's one segment fits band 5 alone; band 0 is empty, so other speeds draw nothing.
        {CellSubTheme::Park2, 0.3f, ""},
        {CellSubTheme::Park2, 0.5f, ""},
    };
    for (auto& c : cases) {
        TempData::CurrentSubTheme = c.area;
        TempData::PlayerRunSpeed = c.speed;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(DrawOne(), c.expected) << "speed " << c.speed;
    }
}

TEST_F(SegmentChoiceTest, EmptyBandFallsBackToBandZero) {
    Add(SegmentSpawnLoc::City2, MakeSegment("only_slow", 0, 0.45f));
    TempData::CurrentSubTheme = CellSubTheme::City2;
    // 0.62 is band 4, but a maximum of 0.45 files the segment in band 0 alone.
    TempData::PlayerRunSpeed = 0.62f;
    EXPECT_EQ(DrawOne(), "only_slow");
}

TEST_F(SegmentChoiceTest, EmptyListsEndTheCallWithNothingTaken) {
    TempData::CurrentSubTheme = CellSubTheme::City2;  // no City2 segments at all
    // Three are asked for and none can be found: the call must return instead of trying until it
    // has three.
    ZKSegmentManager::AddSegments(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(LogContains("no City2 segments"));

    // Sub-areas no list serves end at once too.
    Add(SegmentSpawnLoc::City, MakeSegment("city", 0, 0));
    TempData::CurrentSubTheme = CellSubTheme::ShoppingTutorial;
    // Past the 30 s mark, so an area change is due as well; the sub-area still has no list to take
    // from, and the filled City list must not be used in its place.
    ZKSegmentManager::timeSinceTransition = 31;
    ZKSegmentManager::AddSegments(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SegmentChoiceTest, ManySegmentsAppendTheirTilesInOrder) {
    auto s = MakeSegment("a", 0, 0);
    auto t2 = std::make_shared<Tile>();
    t2->Name = "b";
    s->Definitions.push_back(t2);
    // The same tile object a second time: the queue must hold it twice, not once per distinct
    // tile.
    s->Definitions.push_back(s->Definitions.front());
    Add(SegmentSpawnLoc::City, s);
    ZKSegmentManager::AddSegments(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "b", "a", "a", "b", "a"}));
    ZKSegmentManager::AddSegments(0);
    ZKSegmentManager::AddSegments(-1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SegmentChoiceTest, AfterThirtySecondsTheAreaChangeListIsUsedOnce) {
    Add(SegmentSpawnLoc::City, MakeSegment("city", 0, 0));
    Add(SegmentSpawnLoc::City2, MakeSegment("city2", 0, 0));
    Add(SegmentSpawnLoc::FromCity, MakeSegment("from_city", 0, 0));
    Add(SegmentSpawnLoc::FromCity2, MakeSegment("from_city2_fast", 0.6f, 0));
    Add(SegmentSpawnLoc::FromCity2, MakeSegment("from_city2_slow", 0, 0.45f));
    Add(SegmentSpawnLoc::Tutorial, MakeSegment("tutorial", 0, 0));

    struct Case {
        CellSubTheme area;
        float speed;
        std::string change, next;
    } cases[] = {
        {CellSubTheme::City2, 0.65f, "from_city2_fast", "city2"},
        {CellSubTheme::City2, 0.5f, "from_city2_slow", "city2"},  // its band is empty: band 0
        {CellSubTheme::Default, 0.3f, "from_city", "city"},
        {CellSubTheme::City1, 0.3f, "from_city", "city"},
        {CellSubTheme::Tutorial, 0.3f, "tutorial", "tutorial"},   // no area change from the tutorial
    };
    for (auto& c : cases) {
        TempData::CurrentSubTheme = c.area;
        TempData::PlayerRunSpeed = c.speed;
        // Exactly 30 is already enough for the change. The draw sets the timer back to 0, for the
        // tutorial too, so the second draw takes an ordinary segment.
        ZKSegmentManager::timeSinceTransition = 30;
        EXPECT_EQ(DrawOne(), c.change);
        EXPECT_EQ(ZKSegmentManager::timeSinceTransition, 0.0f);
        EXPECT_EQ(DrawOne(), c.next);
    }
}

TEST_F(SegmentChoiceTest, UpdateCountsFrameTimeAndResetDataClearsIt) {
    E().CreateGameObject("timer")->AddComponent<AreaTimer>();
    Frames(90, 0.25);
    EXPECT_NEAR(ZKSegmentManager::timeSinceTransition, 22.5f, 1e-3f);
    ZKSegmentManager::ResetData();
    EXPECT_EQ(ZKSegmentManager::timeSinceTransition, 0.0f);
}

TEST_F(SegmentChoiceTest, UsedSegmentStaysLockedForItsTime) {
    MakeRouter();
    auto locked = MakeSegment("locked", 0, 0, 20);
    Add(SegmentSpawnLoc::Park, locked);
    TempData::CurrentSubTheme = CellSubTheme::Park1;

    EXPECT_EQ(DrawOne(), "locked");
    EXPECT_FALSE(locked->CanUseSegment);
    // 76 frames of 0.25 s are 19 s, one short of the lock. The five frames below bring the total
    // to 20.25 s, past the 20 s rather than exactly on it.
    Frames(19 * 4, 0.25);
    EXPECT_EQ(DrawOne(), "");  // every segment of the list is locked: nothing, and the call ends
    Frames(1 * 4 + 1, 0.25);
    EXPECT_TRUE(locked->CanUseSegment);
    EXPECT_EQ(DrawOne(), "locked");
}

TEST_F(SegmentChoiceTest, LockedSegmentIsNeverDrawnWhileOthersAreFree) {
    MakeRouter();
    auto a = MakeSegment("a", 0, 0, 1000);
    Add(SegmentSpawnLoc::City, a);
    Add(SegmentSpawnLoc::City, MakeSegment("b", 0, 0));
    Add(SegmentSpawnLoc::City, MakeSegment("c", 0, 0));
    std::string first;
    // Draw until the locking segment comes up. No frames run after that, so its 1000 s cannot pass
    // during the 200 draws.
    do first = DrawOne();
    while (first != "a");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(DrawOne());
    EXPECT_EQ(seen, (std::set<std::string>{"b", "c"}));
}

TEST_F(SegmentChoiceTest, LockedAreaChangeSegmentCancelsThatAreaChange) {
    MakeRouter();
    auto change = MakeSegment("from_park", 0, 0, 100);
    Add(SegmentSpawnLoc::FromPark, change);
    Add(SegmentSpawnLoc::Park, MakeSegment("park", 0, 0));
    TempData::CurrentSubTheme = CellSubTheme::Park1;

    ZKSegmentManager::timeSinceTransition = 30;
    EXPECT_EQ(DrawOne(), "from_park");
    ZKSegmentManager::timeSinceTransition = 30;
    EXPECT_EQ(DrawOne(), "park");  // the change is cancelled, the same call takes an ordinary one
    // The cancelled change still uses up the timer, so the next attempt comes after another 30 s.
    EXPECT_EQ(ZKSegmentManager::timeSinceTransition, 0.0f);
}

TEST_F(SegmentChoiceTest, LockEndsWhenItsHostGoesAway) {
    MenuManager* router = MakeRouter();
    auto s = MakeSegment("s", 0, 0, 500);
    Add(SegmentSpawnLoc::City, s);
    EXPECT_EQ(DrawOne(), "s");
    EXPECT_FALSE(s->CanUseSegment);
    eng::Destroy(router->gameObject());
    // The destroyed object goes away during this frame. The lock had 500 s to run, so a single
    // frame cannot have ended it by time.
    Frames(1);
    EXPECT_TRUE(s->CanUseSegment);
}

TEST_F(SegmentChoiceTest, EditorResetEmptiesBothTables) {
    Add(SegmentSpawnLoc::City, MakeSegment("city", 0, 0));
    // Draw once first so that the banded table is filled; otherwise the check that it ends up
    // empty would prove nothing.
    EXPECT_EQ(DrawOne(), "city");
    ZKSegmentManager::EditorReset();
    EXPECT_TRUE(ZKSegmentManager::Segments.empty());
    EXPECT_TRUE(ZKSegmentManager::SortedSegments.empty());
    EXPECT_EQ(DrawOne(), "");
}

}  // namespace
