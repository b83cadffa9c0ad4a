#pragma once
// The two small questions inside the results screen, each on its own slide: rate the game
// (a good rating opens the store page; once rated the results screen stops asking) and write
// to the makers. Each slides itself out and deactivates its object when answered.
//
// The star row: tapping star k picks a rating of k, lights stars 1..k and shows both answers
// (they are hidden until a rating is picked while one is required).
#include <array>
#include <string>
#include <string_view>

#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/routines/routine.h"

class UIPopup;
namespace eng {
class Button;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class RateUsQuestion : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.RateUsQuestion")

    static constexpr std::string_view kRatedKey = "Rate Us: Has Rated";
    static bool Rated();
    static void SetRated(bool value);

    eng::Ref<eng::Image> characterImage;
    eng::Ref<eng::Button> noThanksButton, rateUsButton;
    bool _starsRequired = true;
    int starsSelected = 0;
    RewardCollection::Template gemAnimation;
    std::array<eng::Ref<eng::Image>, 5> _starSprites;
    std::array<eng::Ref<eng::Button>, 5> _starButtons;
    // Opened in place of the store page for a low rating; set in the scene.
    eng::Ref<UIPopup> feedbackPopup;

    void RateUsClick();
    void NoThanksClick();
    void AwardGems();
    // The star row: picks a rating of `stars` (1..5).
    void SelectStars(int stars);

    static constexpr eng::Color kStarOn{0.98f, 0.78f, 0.18f, 1};
    static constexpr eng::Color kStarOff{0.55f, 0.55f, 0.55f, 1};

protected:
    void Start() override;

private:
    eng::Routine AnimatedHide();
    eng::Routine GemsAnimation();
    void ShowAnswers(bool on);
};

class FeedbackQuestion : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.FeedbackQuestion")

    eng::Ref<eng::Button> emailUsButton, noThanksButton;

    void EmailClick();
    void NoThanksClick();
    // Form-encodes the text, then writes spaces as "%20" (mail programs show "+" as is).
    static std::string MyEscapeURL(std::string_view text);
    // The mail link, with the support address of the build's settings.
    static std::string MailLink();
    // The build's support address: the setting "SUPPORT_EMAIL", else the studio's own.
    static std::string SupportAddress();

protected:
    void Start() override;

private:
    eng::Routine AnimatedHide();
};

}  // namespace Vantrel::GameEngine
