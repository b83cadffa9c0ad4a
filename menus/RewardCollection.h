#pragma once
// The picture that flies from where a reward is handed out to the counter that will show it:
// a quadratic curve bent sideways, shrinking on the way, with a burst where it leaves and
// another where it lands. Screens set up a coin and a gem style on the collection and start
// flights through short templates that borrow one of the two.
//
// Positions are canvas positions (origin at the canvas centre, y up): the collection is meant
// to sit directly under the canvas root, so its anchored position is its canvas position.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Image;
class RectTransform;
class UiParticleBurst;
}  // namespace eng

namespace Vantrel::GameEngine {

class RewardCollection : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.RewardCollection")

    // A full preset of one flight, set on a screen's collection.
    struct AnimationStyle {
        eng::Ref<RewardCollection> rewardAnimationObject;
        eng::Vector2 startSize{1, 1}, endSize{0.1f, 0.1f};
        eng::Ref<eng::GameObject> startTarget, endTarget;
        float speed = 0.75f;
        float curveStrength = -300;
        std::string sprite;
        eng::Ref<eng::UiParticleBurst> startParticleSystem;
        eng::Vector2 particleSystemStartSize{300, 300};
        eng::Ref<eng::UiParticleBurst> endParticleSystem;
        eng::Vector2 particleSystemEndSize{150, 150};

        void PerformAnimation();
    };

    enum class TemplateType { Coin = 0, Gem = 1 };

    // A short preset: takes the collection's coin or gem style, writes its own path, duration,
    // bend and picture into it (the style keeps them) and flies that style.
    struct Template {
        eng::Ref<RewardCollection> rewardAnimationObject;
        TemplateType _type = TemplateType::Coin;
        eng::Ref<eng::GameObject> startTarget, endTarget;
        float speed = 0.75f;
        float curveStrength = -300;
        std::string sprite;

        // std::out_of_range for a type that is neither coin nor gem.
        void PerformAnimation();
    };

    // A payout already credited flies to the top bar: a short buzz and "Item Gain" as it
    // leaves, "Token Collection" and a longer buzz as it lands, then the bar's counts.
    static eng::Routine FlyToTopBar(Template flight);

    AnimationStyle _coinRewardTemplate, _gemRewardTemplate;

    eng::Vector2 _startSize{0, 0}, _endSize{0, 0};
    eng::Vector2 _startPosition{0, 0}, _endPosition{-640, 1255};
    float _speed = 1;
    float _curveStrength = 0.5f;
    eng::Ref<eng::UiParticleBurst> _startParticleSystem, _endParticleSystem;
    eng::Vector2 _particleSystemStartSize{150, 150}, _particleSystemEndSize{75, 75};

    void PerformAnimation();
    void SetSprite(const std::string& sprite);
    void ResetToStart();
    void ResetToEnd();
    // Authoring aids for laying a collection out; the game does not call them.
    void DisplayStartPosition();
    void DisplayEndPosition();
    void DisplayStartSize();
    void DisplayEndSize();
    void SetStartPosition();
    void SetEndPosition();
    void SetStartSize();
    void SetEndSize();

    // Flights started and landed since creation (the dump and tests read them).
    int Flights() const { return flights_; }
    int Landings() const { return landings_; }
    std::string DumpText() const override;

    // The curve's sideways direction for a flight ending at `end`: `end` from the canvas origin,
    // normalised and turned a quarter clockwise. An end at the origin has no direction, and the
    // flight then goes straight rather than to a point made of NaNs.
    static eng::Vector2 BendDirection(eng::Vector2 end);
    // The point at u (0..1) of the flight from `start` to `end` with the given bend.
    static eng::Vector2 PathPoint(eng::Vector2 start, eng::Vector2 end, float bend, float u);
    // An element's canvas position (the centre of its rectangle).
    static eng::Vector2 CanvasPosition(const eng::GameObject* go);

private:
    eng::Routine Fly(eng::Vector2 end, eng::Vector2 endScale, float duration, float bend);
    static void PlayBurst(eng::UiParticleBurst* burst, eng::Vector2 at, eng::Vector2 size);
    eng::RectTransform* Rect();
    eng::Image* Picture();
    void Place(eng::Vector2 pos);
    void Resize(eng::Vector2 scale, float z);

    eng::RectTransform* _rectTransform = nullptr;
    eng::Image* _rewardImage = nullptr;
    int flights_ = 0, landings_ = 0;
};

}  // namespace Vantrel::GameEngine
