#pragma once
// The coin shop: shields and super boosts bought with coins, five steps of upgrade for each of
// four power-ups, free coins or a gem for a rewarded video, and the way on to the real-money
// store.
//
// The shop keeps its own record of how far each upgrade has been bought (a guarded level, -1
// for nothing), which drives the pips and the prices; each purchase also raises the level the
// run reads for the power-up's duration. The two are stored apart.
#include <array>
#include <string>
#include <vector>

#include "menus/IMenu.h"
#include "menus/RewardCollection.h"

class UIPopup;
namespace eng {
class Button;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class MenuShop : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuShop")

    static constexpr int MAXUpgrade = 3;
    static inline int ShieldPrice = 300;
    static inline int BoostPrice = 2000;

    enum class UpgradeKind { Magnet = 0, Jump = 1, Score = 2, Coin = 3 };

    struct Boost {
        eng::Ref<eng::Button> button;
        eng::Ref<eng::Label> owned;
    };
    struct Upgrade {
        eng::Ref<eng::Button> button;
        eng::Ref<eng::GameObject> bar;  // its children, in order, are the level pips
        eng::Ref<eng::Label> price;
    };

    std::array<int, 6> _magnetPrices{250, 1000, 3000, 10000, 20000, 50000};
    std::array<int, 6> _coinBoostPrices{250, 1000, 3000, 10000, 20000, 50000};
    std::array<int, 6> _doubleJumpPrices{250, 1000, 3000, 10000, 20000, 50000};
    std::array<int, 6> _doubleScorePrices{250, 1000, 3000, 10000, 20000, 50000};

    // Set in the scene.
    eng::Ref<UIPopup> mainPanelAnimation;
    eng::Ref<eng::Button> back, purchases, freeCoinsButton, freeGemButton;
    std::vector<Boost> boosts;      // 0 shield, 1 super boost
    std::vector<Upgrade> upgrades;  // 0 magnet, 1 double jump, 2 double score, 3 coin boost
    RewardCollection::Template freeCoinsAnimation, freeGemsAnimation;

    // Shop levels, -1 (nothing bought) to 4; a missing or damaged entry reads -1.
    int MagnetUpgradeValue() const { return Level(UpgradeKind::Magnet); }
    int JumpUpgradeValue() const { return Level(UpgradeKind::Jump); }
    int ScoreUpgradeValue() const { return Level(UpgradeKind::Score); }
    int CoinUpgradeValue() const { return Level(UpgradeKind::Coin); }
    int Level(UpgradeKind kind) const;
    // The next step's price: entry L + 1 of the table while L is below 5, else entry L.
    int Price(UpgradeKind kind) const;
    int MagnetPrice() const { return Price(UpgradeKind::Magnet); }
    int JumpPrice() const { return Price(UpgradeKind::Jump); }
    int ScorePrice() const { return Price(UpgradeKind::Score); }
    int CoinPrice() const { return Price(UpgradeKind::Coin); }
    std::string LevelKey(UpgradeKind kind) const;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void CoinClick() override { PurchasesClick(); }
    void GemClick() override { PurchasesClick(); }
    void PurchasesClick();
    void BackButtonOnClick();
    void ShieldClick();
    void BoostClick();
    void MagnetClick() { BuyUpgrade(UpgradeKind::Magnet); }
    void JumpClick() { BuyUpgrade(UpgradeKind::Jump); }
    void ScoreClick() { BuyUpgrade(UpgradeKind::Score); }
    void CoinBoostClick() { BuyUpgrade(UpgradeKind::Coin); }
    void FreeCoinsClick();
    void FreeGemClick();

    bool Animating() const { return _animating; }

protected:
    void Start() override;

private:
    const std::array<int, 6>& Table(UpgradeKind kind) const;
    void BuyUpgrade(UpgradeKind kind);
    void BuyConsumable(int row, int price);
    void DrawUpgrade(UpgradeKind kind);
    void DrawBoosts();

    bool _animating = false;
};

}  // namespace Vantrel::GameEngine
