#pragma once
// The age gate: the player picks an age on a slider (up to 65) and continues. Its answer sets the
// consent flags, re-creates the adverts under the new age and leads on to the title (and to the
// consent form where it is needed). The router shows it at start while no age has been picked,
// outside its stack.
#include <string>

#include "menus/IMenu.h"

namespace eng {
class Button;
class Image;
class Label;
class Slider;
}  // namespace eng

namespace Vantrel::GameEngine {

class AgeVerificationMenu : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.AgeVerificationMenu")

    static constexpr int kMaxAge = 65;

    // Set in the scene.
    eng::Ref<eng::Image> characterImage;
    eng::Ref<eng::Label> ageText;
    eng::Ref<eng::Slider> ageSlider;
    eng::Ref<eng::Button> continueBtn, TOSButton, PrivacyButton;

    // The slider moved: the age is its value rounded to the nearest integer, a half to the even
    // one (12.5 gives 12). Shows the continue button from the first change on.
    void SliderValueChanged(float value);
    void Continue();
    void LogAdsInfo() const;
    void TermsClick();
    void PrivacyClick();

    int Age() const { return _age; }
    bool ContinueShown() const { return continueShown_; }
    // What the age label shows: the age, or "65+" at the top of the slider.
    std::string AgeText() const;

protected:
    void Start() override;

private:
    int _age = 0;
    bool continueShown_ = false;
};

}  // namespace Vantrel::GameEngine
