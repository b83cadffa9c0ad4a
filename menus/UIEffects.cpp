/*
 * Drives an image's colour and a widget's scale from one triangle wave over real time. Each effect
 * takes its resting value in Awake and computes every frame from that value, so errors do not add
 * up.
 */
#include "menus/UIEffects.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/Image.h"

float PingPong01(double x) {
    double m = std::fmod(x, 2.0);
    // fmod keeps the sign of x, so negative input is shifted into range: -0.5 becomes 1.5 and
    // gives 0.5.
    if (m < 0) m += 2.0;
    return static_cast<float>(m <= 1.0 ? m : 2.0 - m);
}

void UIFlashEffect::Awake() {
    _image = GetComponent<eng::Image>();
    if (_image) originalColor = _image->color;
}

void UIFlashEffect::Update() {
    if (!_image) _image = GetComponent<eng::Image>();
    if (!_image) return;
    _image->color = eng::Color::Lerp(originalColor, flashColour, PingPong01(eng::Time::RealTime() * flashSpeed));
}

void UIPulseEffect::Awake() {
    eng::Vector3 s = transform().LocalScale();
    _originalSize = {s.x, s.y};
}

void UIPulseEffect::Update() {
    float k = eng::mathf::Clamp01(PingPong01(eng::Time::RealTime() * pulseSpeed));
    float x = _originalSize.x + (_originalSize.x * sizeMultiplier - _originalSize.x) * k;
    float y = _originalSize.y + (_originalSize.y * sizeMultiplier - _originalSize.y) * k;
    transform().SetLocalScale({x, y, 1});
}
