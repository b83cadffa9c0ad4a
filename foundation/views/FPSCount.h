#pragma once
// Shows the average frame rate on its object's label every updateInterval seconds, red when
// the game struggles (below 10), half-strength red when it is sluggish (below 30).
#include "platform/core/component.h"

namespace eng {
class Label;
}

namespace Vantrel::GameEngine {

class FPSCount : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.FPSCount")

    float updateInterval = 0.5f;

    // The label's colour for an average frame rate.
    static eng::Color ColorFor(float fps);

protected:
    void Start() override;
    void Update() override;

private:
    float _accum = 0;
    int _frames = 0;
    float _timeleft = 0;
    eng::Label* _textFPS = nullptr;
};

}  // namespace Vantrel::GameEngine
