#pragma once
// Clip animation: named clips with lengths, played, cross-faded and asked whether they play.
// Headless there are no poses to compute; a clip's state (time, weight, playing) advances with
// game time each frame, which is what the game's logic reads.
//
//   anim->AddClip(AnimationClip::Make("jump1", 0.8f, WrapMode::Once));
//   anim->Play("jump1");            // stops the others at once
//   anim->CrossFade("run", 0.3f);   // the others fade out over 0.3 s and play until they have
//   anim->IsPlaying("jump1");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/wrap_mode.h"

namespace eng {

class AnimationClip final : public Object {
    ENG_CLASS("eng.AnimationClip")

    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : name_(std::move(name)), length_(length), wrapMode_(wrap) {}
    static std::shared_ptr<const AnimationClip> Make(std::string name, float length, WrapMode wrap = WrapMode::Once) {
        return std::make_shared<const AnimationClip>(std::move(name), length, wrap);
    }

    const std::string& Name() const override { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }

private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
};

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;   // seconds since the clip started; grows past the length for looping clips
    float speed = 1;  // playback rate
    float weight = 0;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    WrapMode EffectiveWrap() const;

private:
    friend class Animation;
    float targetWeight = 0;
    float fadeRate = 0;  // weight per second toward targetWeight; 0 = at once
};

class Animation final : public Component {
    ENG_CLASS("eng.Animation")

    std::string clip;               // the default clip's name
    bool playAutomatically = true;  // play the default clip on the first frame and when enabled again
    WrapMode wrapMode = WrapMode::Default;

    // Adds or replaces the clip under its own name, or under the given one.
    void AddClip(std::shared_ptr<const AnimationClip> c, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }

    // False when there is no clip of that name.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Moves every playing clip on by dt seconds (the frame step calls it with the frame time).
    void Advance(float dt);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    const AnimationState* Find(std::string_view name) const;
    static void Halt(AnimationState& s);
    std::vector<std::unique_ptr<AnimationState>> states_;
    bool started_ = false;
};

}  // namespace eng
