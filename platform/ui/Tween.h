#pragma once
// Moves or scales an object towards a target over some seconds of game time. Each object has at
// most one position tween and one scale tween at a time; starting another replaces the running
// one from wherever the object stands now. The tweens live in one Tweener component per object,
// added at the object's first tween and reused afterwards, so a running tween allocates nothing
// per frame. A tween follows its object's activity: it waits while the object is inactive and
// ends with it.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class Ease { Linear, InOut };

// What a position tween moves: the world position, the local position, or an interface
// element's anchored position (x and y of the target; the canvas lays elements out by it).
enum class TweenSpace { World, Local, Anchored };

// The eased fraction for a linear one (clamped to 0..1). InOut is a cubic that starts and ends at
// rest and passes the middle at half time.
float EaseValue(Ease ease, float t);

class Tweener : public Component {
    ENG_CLASS("eng.Tweener")

    struct Channel {
        bool running = false;
        Vector3 from{}, to{};
        float duration = 0, elapsed = 0;
        Ease ease = Ease::InOut;
        TweenSpace space = TweenSpace::World;
        std::function<void()> onComplete;
    };

    const Channel& PositionChannel() const { return position_; }
    const Channel& ScaleChannel() const { return scale_; }
    bool IsTweening() const { return position_.running || scale_.running; }

protected:
    void Update() override;

private:
    friend void TweenPosition(GameObject*, Vector3, float, Ease, TweenSpace, std::function<void()>);
    friend void TweenScale(GameObject*, Vector3, float, Ease, std::function<void()>);
    friend void StopTweens(GameObject*);
    void StartPosition(Vector3 target, float duration, Ease ease, TweenSpace space, std::function<void()> done);
    void StartScale(Vector3 target, float duration, Ease ease, std::function<void()> done);
    void Advance(Channel& c, bool isScale, float dt);
    Vector3 ReadPosition(TweenSpace space);
    void WritePosition(TweenSpace space, Vector3 v);

    Channel position_, scale_;
};

// A duration of 0 or less puts the object at the target at once (and calls onComplete then).
// onComplete runs after the last step has set the target; it may start the next tween.
void TweenPosition(GameObject* go, Vector3 target, float duration, Ease ease = Ease::InOut,
                   TweenSpace space = TweenSpace::World, std::function<void()> onComplete = {});
void TweenScale(GameObject* go, Vector3 target, float duration, Ease ease = Ease::InOut,
                std::function<void()> onComplete = {});
// Stops the object's tweens where they stand; their completions are not called.
void StopTweens(GameObject* go);
bool IsTweening(const GameObject* go);

}  // namespace eng
