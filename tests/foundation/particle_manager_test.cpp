/*
 * Tests the manager that plays named particle effects and switches each off again when its time is
 * up. Effects are added to its list before the first frame, when it registers them by id; after
 * that, calls go by id. A play activates the object, starts it from the beginning and replaces any
 * end time still pending. Frames run at 60 per second, so the tests count frames to land just
 * before and exactly on an end.
 */
#include <gtest/gtest.h>

#include "foundation/ParticleSystemManager.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using namespace Vantrel::GameEngine;
using testsupport::EngineTest;

namespace {

// Compares whole lines and counts them, so a test can tell a message logged once from one logged
// on every call.
int LogCount(const std::string& text) {
    int n = 0;
    for (auto& l : eng::Log::Recent()) n += l.text == text ? 1 : 0;
    return n;
}

class ParticleManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The flag is static and would carry over from an earlier test.
        ParticleSystemManager::Quitting = false;
        manager = eng::CreateGameObject("Effects")->AddComponent<ParticleSystemManager>();
    }
    // An authored effect: switched off until played, as in the scene.
    ParticleEmitter& Add(std::string id, float timer = 2.0f) {
        eng::GameObject* go = eng::CreateGameObject(id + " Effect");
        auto* ps = go->AddComponent<eng::ParticleSystem>();
        ps->duration = 5.0f;
        ps->looping = true;
        ps->rate = 60.0f;
        // Longer than the default 2 s timer, so particles do not die of age within such a play; a
        // count that drops to zero comes from the manager.
        ps->lifetime = 3.0f;
        go->SetActive(false);
        auto e = std::make_unique<ParticleEmitter>();
        e->id = std::move(id);
        e->particleSystem = ps;
        e->deactivationTimer = timer;
        // The manager's list owns the emitter. The returned reference stays good when the list
        // grows, because the list moves pointers and not the emitters themselves.
        manager->particleEmitters.push_back(std::move(e));
        return *manager->particleEmitters.back();
    }
    ParticleSystemManager* manager = nullptr;
};

}  // namespace

TEST_F(ParticleManagerTest, APlayRunsItsTimeFromTheLastPlay) {
    ParticleEmitter& confetti = Add("Confetti Blast");
    Frames(1);  // the manager starts and registers its effects
    // The object was created as "Effects", so the manager answers with a name of its own once it
    // has started.
    EXPECT_EQ(manager->Name(), "ParticleSystemManager");

    manager->PlayOnce("Confetti Blast");
    EXPECT_TRUE(confetti.gameObject()->ActiveSelf()) << "the play switches the effect on";
    EXPECT_TRUE(manager->IsPlaying("Confetti Blast"));
    Frames(60);
    EXPECT_GT(confetti.particleSystem->ParticleCount(), 0);

    manager->Play("Confetti Blast");  // one second later
    EXPECT_EQ(confetti.particleSystem->ParticleCount(), 0) << "a new play starts from the beginning";
    // The first play's 2 s would have run out 60 frames into this stretch; the effect is still on
    // after 119, so the second play replaced that end.
    Frames(119);
    EXPECT_TRUE(confetti.gameObject()->ActiveSelf()) << "the first play's timer no longer counts";
    Frames(1);
    EXPECT_FALSE(confetti.gameObject()->ActiveSelf()) << "2 s after the second play";
    EXPECT_FALSE(manager->IsPlaying("Confetti Blast"));
    EXPECT_EQ(confetti.particleSystem->ParticleCount(), 0);
}

TEST_F(ParticleManagerTest, EachPlayEndsOnItsOwnTimer) {
    struct Case {
        const char* how;
        float timer;
        float seconds;  // below 0: the emitter's own timer
        int frames;
    };
    const Case cases[] = {
        {"its own timer", 2.0f, -1, 120},
        {"a shorter own timer", 1.0f, -1, 60},
        {"given seconds over the timer", 2.0f, 0.5f, 30},
    };
    int i = 0;
    for (const Case& c : cases) Add("Effect " + std::to_string(i++), c.timer);
    Frames(1);
    i = 0;
    for (const Case& c : cases) {
        std::string id = "Effect " + std::to_string(i++);
        if (c.seconds < 0)
            manager->PlayOnce(id);
        else
            manager->PlayOnce(id, c.seconds);
        // Stops one frame short of the end, so the two checks pin it to an exact frame: 0.5 s
        // given over a 2 s timer is 30 frames.
        Frames(c.frames - 1);
        EXPECT_TRUE(manager->IsPlaying(id)) << c.how;
        Frames(1);
        EXPECT_FALSE(manager->IsPlaying(id)) << c.how;
        EXPECT_FALSE(manager->GetSystem(id)->gameObject()->ActiveSelf()) << c.how;
    }
}

TEST_F(ParticleManagerTest, PauseStopsEmittingButThePlayStillEndsOnTime) {
    ParticleEmitter& star = Add("Star");
    Frames(1);
    manager->PlayOnce("Star");
    Frames(30);
    manager->Pause("Star");
    const int out = star.particleSystem->ParticleCount();
    EXPECT_FALSE(manager->IsPlaying("Star"));
    Frames(30);
    EXPECT_TRUE(star.gameObject()->ActiveSelf());
    // At this point the oldest particle is 1 s old and lives for 3 s, so the count can stay equal
    // only if none are emitted.
    EXPECT_EQ(star.particleSystem->ParticleCount(), out) << "particles already out live on, no new ones";
    // Frames 30 + 30 + 60 make up the 2 s of the original play; pausing did not extend it.
    Frames(60);
    EXPECT_FALSE(star.gameObject()->ActiveSelf()) << "the pending play still ends the effect";
    EXPECT_EQ(star.particleSystem->ParticleCount(), 0);
}

TEST_F(ParticleManagerTest, StopClearsAndSwitchesOffWithOrWithoutAPlay) {
    ParticleEmitter& gem = Add("GemAppear");
    Frames(1);
    // Switched on by hand, without the manager, so there is no pending play for Stop to find.
    gem.gameObject()->SetActive(true);
    gem.particleSystem->Play();
    Frames(10);
    manager->Stop("GemAppear");
    EXPECT_FALSE(gem.gameObject()->ActiveSelf());
    EXPECT_EQ(gem.particleSystem->ParticleCount(), 0);

    manager->PlayOnce("GemAppear");
    Frames(10);
    manager->Stop("GemAppear");
    EXPECT_FALSE(gem.IsPlaying());
    manager->PlayOnce("GemAppear", 5.0f);
    // The stopped play had 110 frames of its 2 s left. Running 150 goes past that point but stays
    // short of the 300 frames asked for here.
    Frames(150);
    EXPECT_TRUE(gem.gameObject()->ActiveSelf()) << "the stopped play's timer is gone with it";
}

TEST_F(ParticleManagerTest, UnknownAndRepeatedNamesAreReportedOnce) {
    ParticleEmitter& first = Add("You Won");
    Add("You Won");
    // An empty entry in the list must be passed over during registration.
    manager->particleEmitters.push_back(nullptr);
    Frames(1);
    const std::string who = manager->ToString();
    EXPECT_EQ(manager->GetSystem("You Won"), &first);
    EXPECT_EQ(LogCount(who + ": Particle system listed twice, later entry ignored. You Won"), 1);

    // Fifteen calls with the unknown id produce one log line between them, so a wrong name used
    // every frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        manager->PlayOnce("You Win");
        manager->Pause("You Win");
        manager->Stop("You Win");
        EXPECT_FALSE(manager->IsPlaying("You Win"));
        EXPECT_EQ(manager->GetSystem("You Win"), nullptr);
    }
    EXPECT_EQ(LogCount(who + ": Particle system not found in list.You Win"), 1);
    EXPECT_EQ(who, "ParticleSystemManager (Vantrel.GameEngine.ParticleSystemManager)");
}

TEST_F(ParticleManagerTest, AnEmptyListIsReportedOnce) {
    Frames(2);
    manager->PlayOnce("Star");
    EXPECT_EQ(LogCount(manager->ToString() + ": Particle system list is empty."), 1);
}

// The HUD plays the coin sprint's bar effect every frame of a sprint: each play restarts it and
// moves its end, and none of that reaches the heap once the effect has run once.
TEST_F(ParticleManagerTest, PlayingEveryFrameRestartsTheEffectWithoutAllocating) {
    ParticleEmitter& bar = Add("Boost Bar Particles", 0.5f);
    bar.particleSystem->maxParticles = 200;
    // Makes room for the particles up front, so that growth of their storage is not counted as a
    // cost of playing.
    bar.particleSystem->ReserveParticles();
    Frames(1);
    for (int i = 0; i < 30; ++i) {  // warm up
        manager->PlayOnce("Boost Bar Particles");
        Frames(1);
    }
    size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        for (int i = 0; i < 120; ++i) {
            manager->PlayOnce("Boost Bar Particles");
            Frames(1);
        }
        // Read while the scope is still open, which keeps allocations by the check below out of
        // the count.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The last loop round ran one frame after its play, so 28 more make 29, one short of the 30
    // frames in 0.5 s.
    Frames(28);  // 29 frames after the last play
    EXPECT_TRUE(bar.gameObject()->ActiveSelf());
    Frames(1);  // half a second after it
    EXPECT_FALSE(bar.gameObject()->ActiveSelf());
}
