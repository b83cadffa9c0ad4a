#pragma once
// Gives the image on its object a picture from the edition profile when it is created: a
// character's portrait, a currency picture or a shop item's picture.
#include "foundation/RewardType.h"
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class SpriteChanger : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.SpriteChanger")

    enum class SpriteType { Character = 0, Currency = 1, ShoppingItem = 2 };

    SpriteType spriteType = SpriteType::Currency;
    RewardType rewardType = RewardType::Coins;
    int index = 0;

    SpriteChanger() = default;
    // The values a scene sets, given before the creation step reads them.
    SpriteChanger(SpriteType type, RewardType reward, int i) : spriteType(type), rewardType(reward), index(i) {}

    void Apply();

protected:
    void Awake() override { Apply(); }
};

}  // namespace Vantrel::GameEngine
