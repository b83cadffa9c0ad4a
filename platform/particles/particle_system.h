#pragma once
// A particle effect kept as state: when it emits, how many particles are alive and how old.
// Headless nothing is drawn; the windowed host can draw the live particles from this state.
//
// One cycle lasts `duration` seconds of game time. While emitting, the effect releases `burst`
// particles at the start of each cycle and `rate` particles a second; each lives `lifetime`
// seconds. A looping effect starts the next cycle at the end of one; a non-looping effect stops
// emitting and counts as playing until its last particle has died. The effect advances only
// while its object is active.
//
// A particle is born where the effect's object stands and flies straight out at `speed` units a
// second. The directions step round the sphere by fixed irrational steps, not the random stream, so
// an effect never shifts the draws of a seeded run. The window draws each live particle as a
// small cube of side `size` in `color`, fading out over its lifetime.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
    ENG_CLASS("eng.ParticleSystem")

    // Authoring values, set when the effect is laid out.
    float duration = 1.0f;
    bool looping = false;
    float lifetime = 1.0f;
    float rate = 10.0f;
    int burst = 0;
    int maxParticles = 1000;
    Color color = Color::White();
    float speed = 0.0f;
    float size = 0.1f;

    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;
        double birth = 0;
    };

    // Starts emitting from where the effect stands; nothing happens while it already plays.
    void Play();
    // Back to time 0 with no particles and not playing, ready for Play.
    void Rewind();
    // StopEmitting: no new particles, the live ones finish their lifetime. StopEmittingAndClear:
    // the live ones go at once too. Either way IsPlaying is false from now on.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear();
    // Releases `count` particles at once, playing or not (up to maxParticles alive).
    void Emit(int count);
    // Makes room for maxParticles now, so that changing it after creation still leaves a playing
    // effect allocation-free.
    void ReserveParticles();

    bool IsPlaying() const { return playing_; }
    std::string DumpText() const override { return playing_ ? "playing" : "stopped"; }
    bool IsEmitting() const { return emitting_; }
    // Particles are alive, whether or not the effect still emits.
    bool IsAlive() const { return !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Time within the current cycle.
    float Time() const { return static_cast<float>(time_); }
    // Ages of the live particles, oldest first.
    std::vector<float> ParticleAges() const;
    // The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }
    float AgeOf(const Particle& p) const { return static_cast<float>(age_ - p.birth); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Advance(double dt);

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;     // within the cycle
    double age_ = 0;      // since Play or Rewind: particle ages are measured against it
    double pending_ = 0;  // fractional particles owed by the rate
    bool burstDue_ = false;
    unsigned serial_ = 0;  // particles released so far: picks the next direction
    std::vector<Particle> particles_;  // in order of birth, so the oldest die first
};

}  // namespace eng
