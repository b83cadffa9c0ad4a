#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

class ParticlesTest : public EngineTest {
protected:
    ParticleSystem* Make(float duration, bool looping, float lifetime, float rate, int burst) {
        auto* ps = CreateGameObject("Effect")->AddComponent<ParticleSystem>();
        ps->duration = duration;
        ps->looping = looping;
        ps->lifetime = lifetime;
        ps->rate = rate;
        ps->burst = burst;
        return ps;
    }
};

}  // namespace

TEST_F(ParticlesTest, AnEffectRunsItsCycleThenPlaysOnUntilTheLastParticleDies) {
    ParticleSystem* ps = Make(1.0f, false, 0.51f, 60.0f, 5);
    Frames(2);
    EXPECT_FALSE(ps->IsPlaying()) << "effects wait for Play";
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 6) << "the burst and one frame of the rate";
    Frames(29);
    EXPECT_EQ(ps->ParticleCount(), 35);
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), 31) << "particles older than their lifetime are gone";
    Frames(21);  // the cycle has ended at 1 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying()) << "still playing while particles live";
    Frames(29);
    EXPECT_TRUE(ps->IsPlaying()) << "the last particles were born at 1 s";
    Frames(2);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticlesTest, StopLetsParticlesLiveOutOrClearsThem) {
    ParticleSystem* ps = Make(5.0f, true, 1.0f, 30.0f, 0);
    ps->Play();
    Frames(30);
    ASSERT_EQ(ps->ParticleCount(), 15);

    ps->Stop(ParticleStopBehavior::StopEmitting);
    EXPECT_FALSE(ps->IsPlaying());
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 15) << "no new particles, the old ones go on";
    Frames(31);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    Frames(10);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticlesTest, LoopingBurstsEachCycleAndRewindStartsOver) {
    ParticleSystem* ps = Make(0.5f, true, 10.0f, 0.0f, 3);
    ps->Play();
    Frames(61);  // cycles start at 0, 0.5 and 1.0 s
    EXPECT_EQ(ps->ParticleCount(), 9);
    EXPECT_TRUE(ps->IsPlaying());

    ps->Rewind();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(ps->Time(), 0.0f);
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST_F(ParticlesTest, AnInactiveEffectStandsStill) {
    ParticleSystem* ps = Make(1.0f, false, 1.0f, 60.0f, 0);
    ps->Play();
    Frames(10);
    ps->gameObject()->SetActive(false);
    Frames(100);
    ps->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 11);
    EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(ParticlesTest, ParticlesFlyOutFromWhereTheyWereBornAtTheEffectsSpeed) {
    ParticleSystem* ps = Make(1.0f, false, 1.0f, 0.0f, 0);
    ps->speed = 3;
    ps->transform().SetPosition({1, 2, 3});
    ps->Emit(20);  // at once, without Play
    ps->transform().SetPosition({50, 0, 0});  // those already out do not follow the effect
    Frames(30);
    ASSERT_EQ(ps->ParticleCount(), 20);
    eng::Vector3 mean;
    for (const auto& p : ps->Particles()) {
        EXPECT_NEAR((p.position - eng::Vector3{1, 2, 3}).Magnitude(), 1.5f, 1e-3f) << "3 a second for half a second";
        EXPECT_NEAR(ps->AgeOf(p), 0.5f, 1e-4f);
        mean += p.position;
    }
    mean = mean / 20.0f - eng::Vector3{1, 2, 3};
    EXPECT_LT(mean.Magnitude(), 0.5f) << "spread all round, not in one direction";
    Frames(31);
    EXPECT_FALSE(ps->IsAlive()) << "and die at their lifetime";
}
