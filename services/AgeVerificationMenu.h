#pragma once
// The age gate: the player picks an age on a slider (up to 65) and continues. Its answer sets the
// consent flags and re-creates the adverts under the new age.
//
// The layout (slider, label, continue, terms and privacy buttons, portrait) comes with the
// interface layer; the slider and the continue button call the two operations below.
#include <string>

#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class AgeVerificationMenu : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.AgeVerificationMenu")

    static constexpr int kMaxAge = 65;

    // The slider moved: the age is its value rounded to the nearest integer, a half to the even
    // one (12.5 gives 12). Shows the continue button from the first change on.
    void SliderValueChanged(float value);
    void Continue();
    void LogAdsInfo() const;

    int Age() const { return _age; }
    bool ContinueShown() const { return continueShown_; }
    // What the age label shows: the age, or "65+" at the top of the slider.
    std::string AgeText() const;

private:
    int _age = 0;
    bool continueShown_ = false;
};

}  // namespace Vantrel::GameEngine
