#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace eng {

void ParticleSystem::Awake() {
    // reserve once so that a playing effect does not allocate frame by frame
    births_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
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
    births_.clear();
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing_ = emitting_ = false;
    burstDue_ = false;
    pending_ = 0;
    time_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) births_.clear();
}

void ParticleSystem::Clear() { births_.clear(); }

std::vector<float> ParticleSystem::ParticleAges() const {
    std::vector<float> out;
    out.reserve(births_.size());
    for (double b : births_) out.push_back(static_cast<float>(age_ - b));
    return out;
}

void ParticleSystem::Emit(int count) {
    const size_t cap = static_cast<size_t>(std::max(maxParticles, 0));
    for (int i = 0; i < count && births_.size() < cap; ++i) births_.push_back(age_);
}

void ParticleSystem::Advance(double dt) {
    age_ += dt;
    // particles die in birth order, all with the same lifetime
    const double life = std::max(lifetime, 0.0f);
    auto firstAlive = std::find_if(births_.begin(), births_.end(), [&](double b) { return age_ - b < life; });
    births_.erase(births_.begin(), firstAlive);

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
    if (playing_ && !emitting_ && births_.empty()) {
        playing_ = false;
        time_ = 0;
    }
}

void ParticleSystem::Update() {
    if (playing_ || !births_.empty()) Advance(::eng::Time::DeltaTime());
}

}  // namespace eng
