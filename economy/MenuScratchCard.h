#pragma once
// The scratch-card screen: spends the waiting scratch cards one deal at a time. Several cards
// slide in; the first one scratched takes the deal and the others stop taking touches; once its
// cover is off the prize drawn at the deal is revealed and granted, and the next deal follows
// until no card is left.
#include <array>
#include <vector>

#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/routines/routine.h"

namespace eng {
class Label;
class Image;
class Transform;
}  // namespace eng

namespace ScratchOff {
class ScratchImage;
}

namespace Vantrel::GameEngine {

class MenuScratchCard : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuScratchCard")

    // ---- set in the scene
    float appearSpeed = 1;
    float appearDelay = 0.5f;
    float downShift = 800;
    eng::Ref<eng::GameObject> completeCardPosition;
    std::vector<eng::Ref<eng::GameObject>> itemsToEnable;
    std::vector<eng::Ref<eng::GameObject>> images;  // the cards
    eng::Ref<eng::Label> rewardText;
    std::array<eng::Ref<eng::Image>, 4> rewardSprites;
    eng::Ref<eng::Label> scratchCardNum;
    // the coin and gem prizes fly from the prize picture to their counters
    RewardCollection::Template _coinRewardTemplate, _gemRewardTemplate;

    int _rewardID = 0;

    void Show() override;
    void UpdateTotalCardNumber();
    int RandomReward() const;
    void ScratchCardReveal();
    void DisableTutorial();
    // Grants prize id; an id beyond the table grants nothing. Returns its label text.
    static const char* GrantPrize(int id);

    bool DealComplete() const { return _dealComplete; }

protected:
    void OnDisable() override;

private:
    eng::Routine ShowCard();
    eng::Routine Move(eng::GameObject* item, eng::Vector2 from, eng::Vector2 to, int itemIndex);
    eng::Routine RewardVanishAnimation(eng::Image* image);
    void CompleteDeal(size_t card);
    ScratchOff::ScratchImage* CoverOf(size_t card) const;
    void PutPrizesUnderCover(size_t card);

    bool _dealComplete = false;
    size_t _dealCard = 0;
    std::vector<eng::Vector2> _places;
    eng::Coroutine _deal;
};

}  // namespace Vantrel::GameEngine
