#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace eng {

void ParticleSystem::Awake() { ReserveParticles(); }

void ParticleSystem::ReserveParticles() {
    // reserve up front so that a playing effect does not allocate frame by frame
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    if (time_ == 0) burstDue_ = true;
}

void ParticleSystem::Rewind() {
    playing_ = emitting_ = false;
    time_ = 0;
    pending_ = 0;
    burstDue_ = false;
    particles_.clear();
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = emitting_ = false;
    burstDue_ = false;
    pending_ = 0;
    time_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

std::vector<float> ParticleSystem::ParticleAges() const {
    std::vector<float> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(AgeOf(p));
    return out;
}

void ParticleSystem::Emit(int count) {
    const size_t cap = static_cast<size_t>(std::max(maxParticles, 0));
    const Vector3 origin = transform().Position();
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        // height by steps of sqrt 2 and angle by the golden angle: evenly spread however few
        // are released, and the same on every run
        const double n = static_cast<double>(serial_++ % 100000u);
        const double h = n * 0.41421356237309503 + 0.5;
        const float y = 1.0f - 2.0f * static_cast<float>(h - std::floor(h));
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float phi = static_cast<float>(std::fmod(n * 2.399963229728653, 2 * 3.141592653589793));
        const Vector3 dir{r * std::cos(phi), y, r * std::sin(phi)};
        particles_.push_back({origin, dir * speed, age_});
    }
}

void ParticleSystem::Advance(double dt) {
    age_ += dt;
    // particles die in birth order, all with the same lifetime
    const double life = std::max(lifetime, 0.0f);
    auto firstAlive =
        std::find_if(particles_.begin(), particles_.end(), [&](const Particle& p) { return age_ - p.birth < life; });
    particles_.erase(particles_.begin(), firstAlive);
    const float step = static_cast<float>(dt);
    for (Particle& p : particles_) p.position += p.velocity * step;

    if (emitting_) {
        const double cycle = std::max(duration, 0.0001f);
        double remaining = dt;
        // a frame can cross the end of a cycle; the rest of it belongs to the next cycle
        while (remaining > 1e-9 && emitting_) {
            if (burstDue_) {
                Emit(burst);
                burstDue_ = false;
            }
            const double toEnd = cycle - time_;
            const double step = std::min(remaining, toEnd);
            pending_ += std::max(rate, 0.0f) * step;
            const int whole = static_cast<int>(std::floor(pending_));
            pending_ -= whole;
            Emit(whole);
            time_ += step;
            remaining -= step;
            if (step >= toEnd - 1e-9) {
                if (looping) {
                    time_ = 0;
                    burstDue_ = true;
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        time_ = 0;
    }
}

void ParticleSystem::Update() {
    if (playing_ || !particles_.empty()) Advance(::eng::Time::DeltaTime());
}

}  // namespace eng
