/*
 * Sells run upgrades and single-use boosts for coins, and gives coins or a gem for a watched
 * video. Start wires the buttons and draws the rows; a purchase goes through BuyUpgrade or
 * BuyConsumable, which check the slide flag and the balance, take the coins, record the goods and
 * redraw. An upgrade has two levels: the shop's own, stored under LevelKey, which sets the price
 * and the pips, and the run's level in SaveData, raised by the same purchase.
 */
#include "economy/MenuShop.h"

#include <algorithm>

#include "economy/PanelSlide.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/Mission.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {

// Holds what differs between the four upgrades, so that one BuyUpgrade can serve them all; the two
// function pointers reach the matching run level in SaveData.
struct UpgradeRow {
    const char* keySuffix;
    const char* maxMessage;
    int (*runLevel)();
    void (*setRunLevel)(int);
    int runTableLast;  // the last level the run's duration table holds
};

// Row and Start convert between position and UpgradeKind by a plain cast, so these entries, the
// enum and the scene's upgrade rows must keep one common order.
const UpgradeRow kRows[4] = {
    {"Magnet Upgrade Value.", "The magnet is at max strength.", &SaveData::Magnet, &SaveData::SetMagnet,
     static_cast<int>(SaveData::MagnetLengths.size()) - 1},
    {"Jump Upgrade Value.", "Jumping has been upgraded to the max.", &SaveData::DoubleJump, &SaveData::SetDoubleJump,
     static_cast<int>(SaveData::DoubleJumpLengths.size()) - 1},
    {"Score Upgrade Value.", "The score has been upgraded to the max.", &SaveData::DoubleScore,
     &SaveData::SetDoubleScore, static_cast<int>(SaveData::ScoreMultiplierLengths.size()) - 1},
    {"Coin Upgrade Value.", "The coin boost is at full strength.", &SaveData::CoinBoost, &SaveData::SetCoinBoost,
     static_cast<int>(SaveData::CoinBoostTimes.size()) - 1},
};

const UpgradeRow& Row(MenuShop::UpgradeKind k) { return kRows[static_cast<int>(k)]; }

}  // namespace

const std::array<int, 6>& MenuShop::Table(UpgradeKind kind) const {
    switch (kind) {
        case UpgradeKind::Magnet: return _magnetPrices;
        case UpgradeKind::Jump: return _doubleJumpPrices;
        case UpgradeKind::Score: return _doubleScorePrices;
        case UpgradeKind::Coin: return _coinBoostPrices;
    }
    return _magnetPrices;
}

// The key is built from ToString() and the suffix. Changing either, even the full stop at the end,
// cuts the shop off from the levels already stored, and the upgrades would count as not bought.
std::string MenuShop::LevelKey(UpgradeKind kind) const { return ToString() + ": " + Row(kind).keySuffix; }

// Level -1 means nothing bought, 0 the first step bought, and MAXUpgrade + 1, which is 4, the last
// one. A stored 7 would read as -1, which keeps Price inside its six entries.
int MenuShop::Level(UpgradeKind kind) const {
    int level = SaveData::GetIntSecure(LevelKey(kind), -1);
    // a stored level outside -1..4 is no level the shop ever wrote
    return level < -1 || level > MAXUpgrade + 1 ? -1 : level;
}

// Gives the cost of the next step: level -1 reads entry 0 and level 3 reads entry 4. A full level
// 4 reads entry 5, which DrawUpgrade shows but BuyUpgrade never charges.
int MenuShop::Price(UpgradeKind kind) const {
    int level = Level(kind);
    const auto& table = Table(kind);
    return table[static_cast<size_t>(level < 5 ? level + 1 : level)];
}

void MenuShop::Start() {
    if (back) back->onClick.AddListener([this] { BackButtonOnClick(); });
    if (purchases) purchases->onClick.AddListener([this] { PurchasesClick(); });
    if (freeCoinsButton) freeCoinsButton->onClick.AddListener([this] { FreeCoinsClick(); });
    if (freeGemButton) freeGemButton->onClick.AddListener([this] { FreeGemClick(); });
    if (boosts.size() > 0 && boosts[0].button) boosts[0].button->onClick.AddListener([this] { ShieldClick(); });
    if (boosts.size() > 1 && boosts[1].button) boosts[1].button->onClick.AddListener([this] { BoostClick(); });
    for (int i = 0; i < 4 && i < static_cast<int>(upgrades.size()); ++i)
        if (auto* b = upgrades[i].button.Get())
            b->onClick.AddListener([this, i] { BuyUpgrade(static_cast<UpgradeKind>(i)); });
    DrawBoosts();
    for (int i = 0; i < 4; ++i) DrawUpgrade(static_cast<UpgradeKind>(i));
}

void MenuShop::Show() {
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("Shop");
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, false, nullptr));
}

void MenuShop::PurchasesClick() {
    if (_animating) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        if (auto* r = MenuManager::instance.Get()) r->DisplayPurchaseMenu();
    }));
}

void MenuShop::BackButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

void MenuShop::DrawBoosts() {
    if (boosts.size() > 0 && boosts[0].owned) boosts[0].owned->text = eng::Format("Owned: {0}", SaveData::Shield());
    if (boosts.size() > 1 && boosts[1].owned)
        boosts[1].owned->text = eng::Format("Owned: {0}", SaveData::SuperBoost());
}

void MenuShop::DrawUpgrade(UpgradeKind kind) {
    int i = static_cast<int>(kind);
    if (i >= static_cast<int>(upgrades.size())) return;
    Upgrade& row = upgrades[i];
    int level = Level(kind);
    if (eng::GameObject* bar = row.bar.Get()) {
        const auto& pips = bar->transform().Children();
        // Pip p lights once the level reaches p: at -1 none, at 0 the first, at 2 the first three.
        for (size_t p = 0; p < pips.size(); ++p) pips[p]->gameObject()->SetActive(level >= static_cast<int>(p));
    }
    if (row.price) row.price->text = std::to_string(Price(kind));
}

void MenuShop::BuyUpgrade(UpgradeKind kind) {
    if (_animating) return;
    const UpgradeRow& info = Row(kind);
    int level = Level(kind);
    // Level 3 still passes and buys the last step; at 4 the row is full, and the call ends here
    // before any coin is spent.
    if (level > MAXUpgrade) {
        MessageBox::Show("Shop", info.maxMessage, MsgBoxType::OK);
        return;
    }
    // Read before the new level is stored, because Price works from the stored level and would
    // afterwards give the cost of the step after this one.
    int price = Price(kind);
    if (SaveData::Coins() <= price) {
        MessageBox::Show("Shop", "Not enough coins.", MsgBoxType::OK);
        return;
    }
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(price));
    AudioManager::PlaySound("Equip");
    SaveData::AddCoins(-price);
    // the run's level is kept within its duration table: the shop's own level can be reset by
    // a damaged entry and bought again, and the run must never read past the table
    info.setRunLevel(std::clamp(info.runLevel() + 1, 0, info.runTableLast));
    // Counts on from the shop's level read at the top, not from the run's level: the two can
    // differ, for instance when the run's is held at the end of its table.
    SaveData::SetIntSecure(LevelKey(kind), level + 1);
    DrawUpgrade(kind);
    if (kind == UpgradeKind::Magnet) eng::Log::InfoF("{0}: Magnet upgrade bought.", ToString());
}

// The row number follows the order of boosts in the scene: 0 is the shield, anything else the
// super boost. Unlike the upgrades, no limit on the number owned is applied here.
void MenuShop::BuyConsumable(int row, int price) {
    if (_animating) return;
    if (SaveData::Coins() <= price) {
        MessageBox::Show("Shop", "Not enough coins.", MsgBoxType::OK);
        return;
    }
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(price));
    AudioManager::PlaySound("Equip");
    SaveData::AddCoins(-price);
    if (row == 0)
        SaveData::AddShield(1);
    else
        SaveData::AddSuperBoost(1);
    DrawBoosts();
}

void MenuShop::ShieldClick() { BuyConsumable(0, ShieldPrice); }
void MenuShop::BoostClick() { BuyConsumable(1, BoostPrice); }

void MenuShop::FreeCoinsClick() {
    VideoRewardManager::WatchVideo(
        RewardType::Coins,
        [this] {
            // credited and saved before the flight, so closing the game during it loses nothing
            SaveData::AddCoins(1000);
            SaveData::SaveAll();
            StartCoroutine(RewardCollection::FlyToTopBar(freeCoinsAnimation));
        },
        nullptr);
}

// The click itself gives nothing; the gem is added inside the callback handed to WatchVideo. As
// with the coins it is saved before the flight starts, so the balance does not depend on the
// animation finishing.
void MenuShop::FreeGemClick() {
    VideoRewardManager::WatchVideo(
        RewardType::Gems,
        [this] {
            SaveData::AddGems(1);
            SaveData::SaveAll();
            StartCoroutine(RewardCollection::FlyToTopBar(freeGemsAnimation));
        },
        nullptr);
}

}  // namespace Vantrel::GameEngine
