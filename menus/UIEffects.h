#pragma once
// Looping highlights of single widgets, in real time so that a paused run still flashes:
// a colour flash of an image and a size pulse of any widget. They run exactly while enabled
// and leave the last colour or size when switched off.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Image;
}

// 0 to 1 over one unit of x, back to 0 over the next.
float PingPong01(double x);

class UIFlashEffect : public eng::Component {
    ENG_CLASS("UIFlashEffect")

    eng::Color originalColor = eng::Color::White();
    eng::Color flashColour = eng::Color::Black();
    float flashSpeed = 2.5f;

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Image* _image = nullptr;
};

class UIPulseEffect : public eng::Component {
    ENG_CLASS("UIPulseEffect")

    float sizeMultiplier = 1;
    float pulseSpeed = 2.5f;

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Vector2 _originalSize{1, 1};
};
