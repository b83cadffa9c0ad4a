/*
 * Plays named clips by keeping one state per clip with its time, weight and fade. Play switches to
 * a clip at once and halts the others, while CrossFade only sets target weights and a rate. Update
 * passes the frame time to Advance, which carries out the fades, moves each enabled state's time
 * and halts those that have faded out or run past their end. Automatic play waits for Start, and
 * after that each OnEnable may trigger it again.
 */
#include "platform/render/animation.h"

#include "platform/core/engine.h"

namespace eng {

// The state's own mode wins, then the clip's; with neither set, or no clip, the result is Once.
WrapMode AnimationState::EffectiveWrap() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip && clip->wrapMode() != WrapMode::Default ? clip->wrapMode() : WrapMode::Once;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
    if (!c) return;
    // The name has to be read before c is moved into the state below.
    if (name.empty()) name = c->Name();
    // Adding under a known name swaps the clip only: time, weight, wrap mode and whether it plays
    // all carry on. This also keeps names unique, which lookup by first match relies on.
    if (AnimationState* s = State(name)) {
        s->clip = std::move(c);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = std::move(c);
    s->wrapMode = wrapMode;
    // States are held by pointer, so growing the vector does not move them and an AnimationState
    // pointer stays valid until its clip is removed.
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    for (auto it = states_.begin(); it != states_.end(); ++it)
        if ((*it)->name == name) {
            states_.erase(it);
            return;
        }
}

const AnimationState* Animation::Find(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// The cast is sound because the states are created as non-const objects; only Find's view of them
// is const.
AnimationState* Animation::State(std::string_view name) { return const_cast<AnimationState*>(Find(name)); }

// Clears the playback position and fade but leaves clip, speed and wrapMode, so the state can be
// played again with the same settings.
void Animation::Halt(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.targetWeight = 0;
    s.fadeRate = 0;
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) Halt(*s);
    // a clip already playing carries on from where it is; Rewind restarts it
    if (!target->enabled) target->time = 0;
    target->enabled = true;
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    return true;
}

// The rate is weight per second: a fadeLength of 0.25 gives 4, so a 0.05 s step moves a weight by
// 0.2. Lengths of zero or less go to Play, which also avoids dividing by zero.
void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = State(name);
    if (!target) return;
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->targetWeight = 0;
        s->fadeRate = rate;
    }
    // A target that is already playing keeps its time and weight, so fading back to a clip that
    // was on its way out turns around without a jump.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
    }
    target->targetWeight = 1;
    target->fadeRate = rate;
}

void Animation::Stop() {
    for (auto& s : states_) Halt(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) Halt(*s);
}

// Only the time changes: playing clips go on from the start, and stopped ones stay stopped.
void Animation::Rewind() {
    for (auto& s : states_) s->time = 0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = State(name)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::Advance(float dt) {
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (s.fadeRate > 0) {
            // The exact comparisons below rely on MoveTowards stopping on the target and not
            // stepping past it.
            s.weight = mathf::MoveTowards(s.weight, s.targetWeight, s.fadeRate * dt);
            if (s.weight == s.targetWeight) s.fadeRate = 0;
            // Reached only during a fade, so a state whose weight is 0 for another reason keeps
            // running.
            if (s.targetWeight == 0 && s.weight == 0) {
                Halt(s);
                continue;
            }
        }
        s.time += dt * s.speed;
        WrapMode w = s.EffectiveWrap();
        // A Once clip of length 1 at time 0.98 reaches 1.03 after a 0.05 s step and is halted,
        // returning to time 0 and weight 0. The test below 0 ends clips running backwards. In
        // other modes time is left to run outside the clip's length.
        if (w == WrapMode::Once && (s.time >= s.length() || s.time < 0)) Halt(s);
    }
}

void Animation::Start() {
    // not at creation: the clips are added after the component
    started_ = true;
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnEnable() {
    // Before Start the clips may not have been added yet, so the first enable does nothing. Later
    // ones start the default clip unless some clip is still playing.
    if (started_ && playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::Update() { Advance(Time::DeltaTime()); }

}  // namespace eng
