/*
 * Checks the engine's coroutines: when a routine body runs, what its waits depend on and what ends
 * it early. Host's routines append to a log, and the tests step frames and compare that log with
 * the expected order. StartCoroutine runs the body up to its first wait before it returns, so the
 * first entry is there without a frame. A LiveCount of zero shows that no routine is left over.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

class Host : public Component {
    ENG_CLASS("Tests.Host")
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::FrameCount()));
    }
    Routine GameWait(double s) {
        co_await WaitForSeconds(s);
        log.push_back("game " + std::to_string(Time::FrameCount()));
    }
    Routine RealWait(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real " + std::to_string(Time::FrameCount()));
    }
    // Takes a pointer because StartCoroutine has not yet returned a handle while the first part
    // runs. The handle pointed to has to outlive the routine.
    Routine StopsItself(Coroutine* self) {
        log.push_back("before");
        co_await NextFrame();  // the caller holds the handle from here on
        StopCoroutine(*self);
        log.push_back("after stop");  // runs until the next wait, as a routine always does
        co_await NextFrame();
        log.push_back("never");
    }
    // The tag is taken by value so that the coroutine owns it; a reference to the caller's
    // temporary would dangle after the first wait.
    Routine Forever(std::string tag) {
        for (;;) {
            log.push_back(tag);
            co_await NextFrame();
        }
    }
    // Waits first, so the throw happens inside a frame step and not inside StartCoroutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine Child(std::string tag) {
        log.push_back(tag + " in");
        co_await WaitForSeconds(0.05);
        log.push_back(tag + " out");
    }
    Routine Parent() {
        log.push_back("parent in");
        co_await Child("child");
        log.push_back("parent out");
    }
    // The condition reads the flag through the pointer, so the flag must outlive the wait.
    Routine Waits(bool* flag) {
        auto until = WaitUntil([flag] { return *flag; });
        co_await until;
        log.push_back("flag");
        co_await WaitForEndOfFrame();
        log.push_back("end of frame");
    }
};

class Routines : public EngineTest {
protected:
    Host* h = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        h = CreateGameObject("H")->AddComponent<Host>();
    }
};

}  // namespace

TEST_F(Routines, StartRunsToFirstWaitThenOnceAFrame) {
    h->StartCoroutine(h->Steps());
    EXPECT_EQ(h->log, (std::vector<std::string>{"start"}));
    // The first two frames resume the two waits; the third has nothing left to run.
    Frames(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"start", "frame 1", "frame 2"}));
    EXPECT_EQ(E().Routines().LiveCount(), 0u);
}

TEST_F(Routines, GameAndRealTimeWaits) {
    h->StartCoroutine(h->GameWait(0.1));   // 6 frames of 1/60 s
    h->StartCoroutine(h->RealWait(0.05));  // 3 frames
    Frames(10);
    // Entries stand in order of ending: the 0.05 s wait was started second but ends first.
    EXPECT_EQ(h->log, (std::vector<std::string>{"real 3", "game 6"}));
}

TEST_F(Routines, GameWaitIgnoresTimeBeyondTheFrameCap) {
    h->StartCoroutine(h->GameWait(1.0));
    Frames(1, 2.0);  // a two-second stall counts as a third of a second of game time
    EXPECT_TRUE(h->log.empty());
    // The 1/3 s counted for the stall plus twice 1/3 s reaches the 1.0 s.
    Frames(2, 1.0 / 3.0);
    EXPECT_EQ(h->log.size(), 1u);
}

TEST_F(Routines, StopByHandleAndFromInside) {
    Coroutine self;
    self = h->StartCoroutine(h->StopsItself(&self));
    Frames(2);
    EXPECT_EQ(h->log, (std::vector<std::string>{"before", "after stop"}));
    EXPECT_FALSE(self.IsRunning());

    h->log.clear();
    Coroutine loop = h->StartCoroutine(h->Forever("tick"));
    // One tick comes from the start and two from these frames; the frames after the stop add none.
    Frames(2);
    h->StopCoroutine(loop);
    Frames(2);
    EXPECT_EQ(h->log, (std::vector<std::string>{"tick", "tick", "tick"}));
}

TEST_F(Routines, StopWhenHostDeactivatedOrDestroyed) {
    Coroutine c = h->StartCoroutine(h->Forever("a"));
    Frames(1);
    // Deactivating ends the routine at once, so its log stays at two entries, from the start and
    // one frame.
    h->gameObject()->SetActive(false);
    EXPECT_FALSE(c.IsRunning());
    Frames(2);
    EXPECT_EQ(h->log.size(), 2u);
    h->gameObject()->SetActive(true);
    Coroutine d = h->StartCoroutine(h->Forever("b"));
    Destroy(h->gameObject());
    // The frame lets the destruction take effect; h must not be used after it.
    Frames(1);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(E().Routines().LiveCount(), 0u);
}

TEST_F(Routines, StartOnInactiveHostFails) {
    h->gameObject()->SetActive(false);
    // The body is not entered at all, not even up to its first wait.
    Coroutine c = h->StartCoroutine(h->Forever("x"));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(h->log.empty());
    EXPECT_TRUE(LogContains("inactive"));
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    h->StartCoroutine(h->Throws());
    Coroutine other = h->StartCoroutine(h->Forever("alive"));
    Frames(3);
    EXPECT_TRUE(LogContains("H (Tests.Host): exception in routine: boom"));
    EXPECT_TRUE(other.IsRunning());
    // One entry from the start and one from each of the three frames, the frame of the exception
    // included.
    EXPECT_EQ(h->log.size(), 4u);
}

TEST_F(Routines, AwaitingARoutineWaitsForItsEnd) {
    h->StartCoroutine(h->Parent());
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent in", "child in"}));
    Frames(10);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
}

TEST_F(Routines, StoppingParentStopsAwaitedChild) {
    Coroutine p = h->StartCoroutine(h->Parent());
    // The parent is waiting inside the child here. A child left running would log "child out"
    // within the ten frames.
    h->StopCoroutine(p);
    Frames(10);
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent in", "child in"}));
    EXPECT_EQ(E().Routines().LiveCount(), 0u);
}

TEST_F(Routines, ConditionAndEndOfFrameWaits) {
    bool flag = false;
    h->StartCoroutine(h->Waits(&flag));
    Frames(3);
    EXPECT_TRUE(h->log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"flag", "end of frame"})) << "end of frame is the same frame";
}

namespace {
class Op : public AsyncOperation {
public:
    bool done = false;
    bool IsDone() const override { return done; }
};
class OpHost : public Component {
    ENG_CLASS("Tests.OpHost")
    bool resumed = false;
    // Holding the pointer by value keeps the operation alive for as long as the routine waits on
    // it.
    Routine Wait(std::shared_ptr<Op> op) {
        co_await WaitFor(op);
        resumed = true;
    }
};
}  // namespace

TEST_F(Routines, WaitsForAsynchronousOperation) {
    auto op = std::make_shared<Op>();
    auto* oh = CreateGameObject("O")->AddComponent<OpHost>();
    oh->StartCoroutine(oh->Wait(op));
    Frames(3);
    EXPECT_FALSE(oh->resumed);
    // Setting the flag notifies nobody; the wait finds the operation done in the next frame step.
    op->done = true;
    Frames(1);
    EXPECT_TRUE(oh->resumed);
}
