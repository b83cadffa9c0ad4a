/*
 * Flies one picture along a bent curve from a start to an end point and sets off a particle burst
 * at both ends. A template writes its path into the coin or gem style, the style copies itself
 * into a collection's fields, and the collection puts the picture at the start and runs the flight
 * as a coroutine. Flights of one collection share those fields and the picture, so a preset has to
 * be written in full before its flight starts. FlyToTopBar wraps such a flight in sound, vibration
 * and the refresh of the counters.
 */
#include "menus/RewardCollection.h"

#include <cmath>
#include <stdexcept>

#include "foundation/AudioManager.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParticleBurst.h"

namespace Vantrel::GameEngine {

namespace {
eng::Vector2 Lerp(eng::Vector2 a, eng::Vector2 b, float u) { return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}; }
}  // namespace

eng::Vector2 RewardCollection::BendDirection(eng::Vector2 end) {
    float len = std::sqrt(end.x * end.x + end.y * end.y);
    // Written as a negation so that a NaN length takes this exit as well as a zero one.
    if (!(len > 0)) return {0, 0};
    eng::Vector2 n{end.x / len, end.y / len};
    return {n.y, -n.x};
}

// A quadratic Bezier curve, evaluated by interpolating twice. The control point is the middle of
// the straight line moved sideways by `bend`. From (0, 0) to (0, 100) with a bend of -300 it is
// (-300, 50), and at u = 0.5 the picture is at (-150, 50), half the bend away from the line.
eng::Vector2 RewardCollection::PathPoint(eng::Vector2 s, eng::Vector2 e, float bend, float u) {
    eng::Vector2 m = Lerp(s, e, 0.5f);
    eng::Vector2 d = BendDirection(e);
    eng::Vector2 c{m.x + d.x * bend, m.y + d.y * bend};
    eng::Vector2 a = Lerp(s, c, u);
    eng::Vector2 b = Lerp(c, e, u);
    return Lerp(a, b, u);
}

eng::Vector2 RewardCollection::CanvasPosition(const eng::GameObject* go) {
    // A missing element counts as the canvas centre; as the end of a flight that also means no
    // bend.
    if (!go) return {0, 0};
    eng::Rect r = eng::CanvasRect(go);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

eng::RectTransform* RewardCollection::Rect() {
    if (!_rectTransform) _rectTransform = eng::RectTransform::Of(gameObject());
    return _rectTransform;
}

eng::Image* RewardCollection::Picture() {
    if (!_rewardImage) _rewardImage = GetComponent<eng::Image>();
    return _rewardImage;
}

void RewardCollection::Place(eng::Vector2 pos) { Rect()->anchoredPosition = pos; }
void RewardCollection::Resize(eng::Vector2 scale, float z) { transform().SetLocalScale({scale.x, scale.y, z}); }

void RewardCollection::SetSprite(const std::string& sprite) {
    if (auto* img = Picture()) img->sprite = sprite;
}

void RewardCollection::ResetToStart() {
    Place(_startPosition);
    Resize(_startSize, 0);
}

void RewardCollection::ResetToEnd() {
    Place(_endPosition);
    Resize(_endSize, 0);
}

void RewardCollection::DisplayStartPosition() { Place(_startPosition); }
void RewardCollection::DisplayEndPosition() { Place(_endPosition); }
void RewardCollection::DisplayStartSize() { Resize(_startSize, 0); }
void RewardCollection::DisplayEndSize() { Resize(_endSize, 0); }
void RewardCollection::SetStartPosition() { _startPosition = Rect()->anchoredPosition; }
void RewardCollection::SetEndPosition() { _endPosition = Rect()->anchoredPosition; }
void RewardCollection::SetStartSize() {
    eng::Vector3 s = transform().LocalScale();
    _startSize = {s.x, s.y};
}
void RewardCollection::SetEndSize() {
    eng::Vector3 s = transform().LocalScale();
    _endSize = {s.x, s.y};
}

void RewardCollection::PlayBurst(eng::UiParticleBurst* burst, eng::Vector2 at, eng::Vector2 size) {
    if (!burst) return;
    eng::RectTransform::Of(burst->gameObject())->anchoredPosition = at;
    burst->transform().SetLocalScale({size.x, size.y, 0});
    burst->lifetime = 2;
    burst->EmitOnce();
}

void RewardCollection::PerformAnimation() {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    // Must come before the flight starts: Fly takes its starting point and scale from the widget
    // as it stands, not from the fields.
    ResetToStart();
    PlayBurst(_startParticleSystem.Get(), _startPosition, _particleSystemStartSize);
    ++flights_;
    // `_speed` is the flight's duration in seconds, so a larger value flies slower.
    StartCoroutine(Fly(_endPosition, _endSize, _speed, _curveStrength));
}

eng::Routine RewardCollection::Fly(eng::Vector2 end, eng::Vector2 endScale, float duration, float bend) {
    float t = 0;
    eng::Vector2 start = Rect()->anchoredPosition;
    eng::Vector3 s3 = transform().LocalScale();
    eng::Vector2 startScale{s3.x, s3.y};
    while (t < duration) {
        co_await eng::NextFrame();
        t += eng::Time::DeltaTime();
        // Clamped so that the last step puts the picture exactly on the end, however far the frame
        // overshot the duration.
        float u = duration > 0 ? eng::mathf::Clamp01(t / duration) : 1;
        Place(PathPoint(start, end, bend, u));
        Resize(Lerp(startScale, endScale, u), 1);
    }
    // With no duration the loop never ran, so the end pose is set here.
    if (duration <= 0) {
        Place(end);
        Resize(endScale, 1);
    }
    gameObject()->SetActive(false);
    ++landings_;
    // End position and scale were passed in at the start, but the burst and its size are read from
    // the fields only now, at landing.
    PlayBurst(_endParticleSystem.Get(), end, _particleSystemEndSize);
}

std::string RewardCollection::DumpText() const {
    return "flights " + std::to_string(flights_) + ", landed " + std::to_string(landings_);
}

void RewardCollection::AnimationStyle::PerformAnimation() {
    RewardCollection* c = rewardAnimationObject.Get();
    if (!c) return;
    // Both targets are turned into positions once, here; a target that moves later is not
    // followed.
    c->_startPosition = CanvasPosition(startTarget.Get());
    c->_endPosition = CanvasPosition(endTarget.Get());
    c->_startSize = startSize;
    c->_endSize = endSize;
    c->_speed = speed;
    c->_curveStrength = curveStrength;
    c->SetSprite(sprite);
    c->_startParticleSystem = startParticleSystem;
    c->_particleSystemStartSize = particleSystemStartSize;
    c->_endParticleSystem = endParticleSystem;
    c->_particleSystemEndSize = particleSystemEndSize;
    c->PerformAnimation();
}

void RewardCollection::Template::PerformAnimation() {
    RewardCollection* c = rewardAnimationObject.Get();
    // Checked before the collection is looked up, so a bad type throws even when there is nothing
    // to fly.
    if (_type != TemplateType::Coin && _type != TemplateType::Gem)
        throw std::out_of_range("RewardCollection.Template: type is neither Coin nor Gem");
    if (!c) return;
    // Sizes, bursts and the object that flies stay those of the style; `c` only supplies the
    // style, whose own rewardAnimationObject does the flying.
    AnimationStyle& style = _type == TemplateType::Coin ? c->_coinRewardTemplate : c->_gemRewardTemplate;
    style.startTarget = startTarget;
    style.endTarget = endTarget;
    style.speed = speed;
    style.curveStrength = curveStrength;
    style.sprite = sprite;
    style.PerformAnimation();
}

eng::Routine RewardCollection::FlyToTopBar(Template flight) {
    eng::OsBridge::Vibrate(0.05f);
    AudioManager::PlaySound("Item Gain");
    flight.PerformAnimation();
    // Waits as long as the flight lasts, so the counts change when the picture arrives. The
    // template is taken by value and so outlives this wait.
    co_await eng::WaitForSeconds(flight.speed);
    AudioManager::PlaySound("Token Collection");
    eng::OsBridge::Vibrate(0.25f);
    if (auto* bar = MenuManager::MenuTopBar.Get()) {
        bar->UpdateCoins();
        bar->ShowGems();
    }
}

}  // namespace Vantrel::GameEngine
