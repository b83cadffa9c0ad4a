#pragma once
// On screens squatter than minRatio (height over width) the object takes another scale.
#include "platform/core/component.h"

class ScaleIfBelowScreenRatio : public eng::Component {
    ENG_CLASS("ScaleIfBelowScreenRatio")

    float minRatio = 0;
    float XScale = 0, yScale = 0, zScale = 1;

    // True when it rescaled the object.
    bool Apply();

protected:
    void OnEnable() override { Apply(); }
};
