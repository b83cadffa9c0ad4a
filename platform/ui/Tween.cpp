/*
 * Moves and scales objects over game time through a per-object component with two independent
 * channels. A start call records the present value as the origin and marks the channel running;
 * Update then feeds the frame's time to Advance, which writes the new value and, at the end,
 * clears the channel before calling its completion. The free functions do nothing when given a
 * null object.
 */
#include "platform/ui/Tween.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/RectTransform.h"

namespace eng {

float EaseValue(Ease ease, float t) {
    t = mathf::Clamp01(t);
    if (ease == Ease::Linear) return t;
    // Cubic in-out: 4t^3 up to the middle, mirrored after it.
    if (t < 0.5f) return 4.0f * t * t * t;
    // u falls from 1 at the middle to 0 at the end: t = 0.75 gives u = 0.5 and 1 - 0.125 / 2 =
    // 0.9375, the mirror of 0.0625 at t = 0.25.
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}

namespace {
Tweener& TweenerOf(GameObject* go) {
    if (auto* t = go->GetComponent<Tweener>()) return *t;
    return *go->AddComponent<Tweener>();
}
}  // namespace

Vector3 Tweener::ReadPosition(TweenSpace space) {
    switch (space) {
        case TweenSpace::World: return transform().Position();
        case TweenSpace::Local: return transform().LocalPosition();
        case TweenSpace::Anchored: {
            Vector2 a = RectTransform::Of(gameObject())->anchoredPosition;
            return {a.x, a.y, 0};
        }
    }
    return {};
}

void Tweener::WritePosition(TweenSpace space, Vector3 v) {
    switch (space) {
        case TweenSpace::World: transform().SetPosition(v); break;
        case TweenSpace::Local: transform().SetLocalPosition(v); break;
        case TweenSpace::Anchored: RectTransform::Of(gameObject())->anchoredPosition = {v.x, v.y}; break;
    }
}

void Tweener::StartPosition(Vector3 target, float duration, Ease ease, TweenSpace space,
                            std::function<void()> done) {
    position_.from = ReadPosition(space);
    position_.to = target;
    position_.duration = duration;
    position_.elapsed = 0;
    position_.ease = ease;
    position_.space = space;
    // Overwriting the completion drops that of a tween being replaced, without calling it.
    position_.onComplete = std::move(done);
    position_.running = true;
    // Advance treats a duration of 0 or less as finished, so the target is written and the
    // completion called before this returns, not at the next Update.
    if (duration <= 0) Advance(position_, false, 0);
}

void Tweener::StartScale(Vector3 target, float duration, Ease ease, std::function<void()> done) {
    scale_.from = transform().LocalScale();
    scale_.to = target;
    scale_.duration = duration;
    scale_.elapsed = 0;
    scale_.ease = ease;
    scale_.onComplete = std::move(done);
    scale_.running = true;
    if (duration <= 0) Advance(scale_, true, 0);
}

void Tweener::Advance(Channel& c, bool isScale, float dt) {
    if (!c.running) return;
    c.elapsed += dt;
    // Summed frame times fall a hair short of a whole duration (60 frames of 1/60 s), which
    // would cost a tween one extra frame.
    bool finished = c.duration <= 0 || c.elapsed >= c.duration - 1e-5f;
    // The finished case is picked first, so a zero duration is never divided by and the last step
    // writes the exact target, not a rounded blend.
    Vector3 v = finished ? c.to : Vector3::LerpUnclamped(c.from, c.to, EaseValue(c.ease, c.elapsed / c.duration));
    if (isScale)
        transform().SetLocalScale(v);
    else
        WritePosition(c.space, v);
    if (!finished) return;
    // Cleared before the completion runs; clearing it afterwards would switch off a tween started
    // from there.
    c.running = false;
    // Taken out first: the completion may start the next tween on this same channel.
    std::function<void()> done = std::move(c.onComplete);
    c.onComplete = nullptr;
    if (done) done();
}

void Tweener::Update() {
    float dt = Time::DeltaTime();
    Advance(position_, false, dt);
    Advance(scale_, true, dt);
}

void TweenPosition(GameObject* go, Vector3 target, float duration, Ease ease, TweenSpace space,
                   std::function<void()> onComplete) {
    if (!go) return;
    TweenerOf(go).StartPosition(target, duration, ease, space, std::move(onComplete));
}

void TweenScale(GameObject* go, Vector3 target, float duration, Ease ease, std::function<void()> onComplete) {
    if (!go) return;
    TweenerOf(go).StartScale(target, duration, ease, std::move(onComplete));
}

void StopTweens(GameObject* go) {
    if (!go) return;
    if (auto* t = go->GetComponent<Tweener>()) {
        t->position_.running = t->scale_.running = false;
        // Dropping the completions also releases whatever they captured.
        t->position_.onComplete = nullptr;
        t->scale_.onComplete = nullptr;
    }
}

bool IsTweening(const GameObject* go) {
    auto* t = go ? go->GetComponent<Tweener>() : nullptr;
    return t && t->IsTweening();
}

}  // namespace eng
