#pragma once
// A value between a minimum and a maximum, whole numbers only when asked.
#include <cmath>

#include "platform/core/component.h"
#include "platform/text/format.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Slider : public Component {
    ENG_CLASS("eng.Slider")

    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v, bool notify = true) {
        if (v < minValue) v = minValue;
        if (v > maxValue) v = maxValue;
        if (wholeNumbers) v = std::round(v);
        if (v == value_) return;
        value_ = v;
        if (notify) onValueChanged.Invoke(v);
    }
    // 0..1 along the slider.
    float NormalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }

    std::string DumpText() const override { return Format("{0}", value_); }

private:
    float value_ = 0;
};

}  // namespace eng
