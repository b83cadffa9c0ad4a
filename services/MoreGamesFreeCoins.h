#pragma once
// The more-games screen's free-coins tile: 200 coins once every 8 hours. The next allowed claim
// is kept as UTC text ("More Games: Free Coins Date", dd/MM/yyyy HH:mm:ss), so it survives
// restarts; a first start makes the coins due at once. While waiting the tile counts down
// (hh:mm:ss) once a second as long as the screen is shown.
//
// A press while a claim's coin flight still plays grants nothing more: the due time only moves
// once the flight is over, so without the guard a second press would pay twice. A stored text
// that does not read as a date counts as due (and is rewritten by the next claim).
#include <optional>
#include <string>

#include "menus/RewardCollection.h"
#include "platform/core/component.h"
#include "platform/routines/routine.h"
#include "platform/time/datetime.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class MoreGamesFreeCoins : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MoreGamesFreeCoins")

    static constexpr int kCoins = 200;
    static constexpr double kHoursBetweenClaims = 8;

    // The stored text, "" before the first visit.
    static std::string FreeCoinsDate();
    static void SetFreeCoinsDate(const eng::DateTime& utc);
    // Due when now is strictly later than the stored time (an unreadable text is due).
    static bool IsDue(const eng::DateTime& now);
    // hh:mm:ss of the time left, no days and no sign.
    static std::string FormatLeft(eng::TimeSpan left);

    // Set in the scene.
    eng::Ref<eng::Button> selectButton;
    eng::Ref<eng::Label> topText, bottomText;
    eng::Ref<eng::Image> coinSprite, inactiveSprite;
    eng::Ref<eng::GameObject> checkMark;
    RewardCollection::Template _coinRewardTemplate;
    bool _active = true;

    void Check();
    void Press();
    void ResetCooldown();
    bool Claiming() const { return claiming_; }

protected:
    void Start() override;
    // a claim cut short by the screen closing paid nothing: the next press may claim
    void OnDisable() override { claiming_ = false; }

private:
    eng::Routine CountDown();
    eng::Routine AwardPlayer();
    void SetPulse(bool on);

    bool claiming_ = false;
    eng::Coroutine countDown_;
};

}  // namespace Vantrel::GameEngine
