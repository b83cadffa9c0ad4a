#pragma once
// Layout of the main scene's interface, one builder per part. The router's object is the
// canvas's root ("MenuManager"), so object paths read MenuManager/MenuMain/Panel/Play. Each
// screen's builder adds its subtree under the router; later screens add their own builder and
// one line to BuildMainInterface.
//
// Canvas units: 1080 x 1920, origin at the centre, y up.
#include <string>

#include "platform/core/math.h"

class UIPopup;

namespace eng {
class GameObject;
class Transform;
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {
class MenuTopBar;
class MenuMain;
class MessageBox;
class MenuManager;
class DailyTaskPanel;
class DailyTaskManager;
class MenuShoppingList;
class MenuShop;
class MenuPurchases;
class PurchasesPopup;
class VIPPopup;
class RewardCollection;
class AgeVerificationMenu;
class ConsentForm;
class BannerManager;
class HUDMenu;
class MenuScratchCard;
class MenuCharacterSelect;
class MenuCustomise;
class CharacterAdvertisement;
class MenuResurrection;
class MenuDeath;
class VantrelMoreGamesManager;
class MissionPanel;
class MenuMissions;
class MenuPause;
class MenuSettings;
class ChallengeMenu;
class ChallengeEndMenu;
class WeeklyChallengeMenu;
class DailyRewardsPopup;
class MenuWheelSpin;
enum class AdvertType;
}  // namespace Vantrel::GameEngine

namespace scenes {

// Small helpers the screen builders share.
eng::GameObject* UiObject(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size);
eng::Image* UiPanel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    eng::Color color);
// A slide between two anchored positions on the object, placed where it starts (hidden unless
// startShown).
UIPopup* UiSlide(eng::GameObject* go, eng::Vector2 shown, eng::Vector2 hidden, float speed = 0.3f,
                 bool startShown = false);
// The holder of a screen's bottom panel: it rests on the layout's bottom edge, where the banner
// placement expects it, and its content is laid out above that edge. Hidden, it is `drop` lower.
UIPopup* UiBottomPanel(const std::string& name, eng::Transform* parent, eng::Vector2 size, float drop,
                       float speed = 0.3f, bool startShown = false);
eng::Label* UiLabel(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                    const std::string& text, float fontSize, eng::Color color = eng::Color::White());
// A button with a coloured face and a caption label named "Label".
eng::Button* UiButton(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                      const std::string& caption, eng::Color face);
// A house advert's picture for the slot: not drawn until its advert has one; a tap opens the
// advert's game.
void UiHouseAdvert(const std::string& name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                   const char* slot, Vantrel::GameEngine::AdvertType kind);

Vantrel::GameEngine::MenuTopBar* BuildTopBar(eng::Transform* router);
Vantrel::GameEngine::MenuMain* BuildMainMenu(eng::Transform* router);
Vantrel::GameEngine::MessageBox* BuildMessageBox(eng::Transform* router);
// The daily word's panel (hidden) under the router, with the daily word's manager that drives it.
Vantrel::GameEngine::DailyTaskPanel* BuildDailyTaskPanel(eng::Transform* router);
// The shopping list as the popup before a run; the router's shoppingListPopup.
Vantrel::GameEngine::MenuShoppingList* BuildShoppingListPopup(eng::Transform* router);
// The store screens (scenes/ui/), and the reward flight over them, built after the top bar.
Vantrel::GameEngine::MenuShop* BuildMenuShop(eng::Transform* router);
Vantrel::GameEngine::MenuPurchases* BuildMenuPurchases(eng::Transform* router);
Vantrel::GameEngine::PurchasesPopup* BuildPurchasesPopup(eng::Transform* router);
Vantrel::GameEngine::VIPPopup* BuildVIPPopup(eng::Transform* router);
Vantrel::GameEngine::RewardCollection* BuildRewardCollection(eng::Transform* router);
// Drawn over the screens (and under the message box): built after them.
Vantrel::GameEngine::AgeVerificationMenu* BuildAgeGate(eng::Transform* router);
Vantrel::GameEngine::ConsentForm* BuildConsentForm(eng::Transform* router);
// The banner's placeholders and ad icons, with the canvas's banner manager on the router's object.
Vantrel::GameEngine::BannerManager* BuildBannerPlaces(eng::GameObject* canvas);
// scenes/ui/: one builder per screen
Vantrel::GameEngine::HUDMenu* BuildHUDMenu(eng::Transform* router);
// The character screens, and the character-by-videos offer over the title (after the title).
Vantrel::GameEngine::MenuCharacterSelect* BuildCharacterSelect(eng::Transform* router);
Vantrel::GameEngine::MenuCustomise* BuildCustomise(eng::Transform* router);
Vantrel::GameEngine::CharacterAdvertisement* BuildCharacterAdvertisement(eng::Transform* router);
// The save-me offer, and the results screen with its rate-us and feedback questions.
Vantrel::GameEngine::MenuResurrection* BuildMenuResurrection(eng::Transform* router);
Vantrel::GameEngine::MenuDeath* BuildMenuDeath(eng::Transform* router);
// Both end-of-run screens, under the store popup that opens over them.
void BuildEndScreens(eng::Transform* router);
// The three mission rows with the rank texts, for the missions and the pause screens.
Vantrel::GameEngine::MissionPanel* BuildMissionPanel(eng::Transform* parent, eng::Vector2 pos);
// The missions screen; it holds the daily word's panel in its first tab.
Vantrel::GameEngine::MenuMissions* BuildMenuMissions(eng::Transform* router);
Vantrel::GameEngine::MenuPause* BuildMenuPause(eng::Transform* router);
Vantrel::GameEngine::MenuSettings* BuildMenuSettings(eng::Transform* router);
// The pre-run tutorial popup; its continue button starts the run through the title.
eng::GameObject* BuildTutorialPopup(eng::Transform* router);
// The tutorial's prompt panel in the HUD's panel, handed to the scene's tutorial manager.
eng::GameObject* BuildTutorialHUD(eng::Transform* router);

// The more-games screen; after the reward flight, whose coins its free-coins tile flies.
Vantrel::GameEngine::VantrelMoreGamesManager* BuildMoreGames(eng::Transform* router);
// The star challenge list, the challenge-end screen and the weekly coin challenge.
Vantrel::GameEngine::ChallengeMenu* BuildChallengeMenu(eng::Transform* router);
Vantrel::GameEngine::ChallengeEndMenu* BuildChallengeEndMenu(eng::Transform* router);
Vantrel::GameEngine::WeeklyChallengeMenu* BuildWeeklyChallengeMenu(eng::Transform* router);

// The debug console's key watcher (the console draws on a canvas of its own).
void BuildDebugConsole(eng::Transform* router);

// Colours the screens share.
namespace palette {
inline constexpr eng::Color kBar{0.10f, 0.14f, 0.30f, 0.92f};
inline constexpr eng::Color kGold{0.98f, 0.78f, 0.18f, 1};
inline constexpr eng::Color kGem{0.35f, 0.85f, 0.95f, 1};
inline constexpr eng::Color kGreen{0.22f, 0.70f, 0.30f, 1};
inline constexpr eng::Color kRed{0.80f, 0.25f, 0.22f, 1};
inline constexpr eng::Color kBlue{0.20f, 0.45f, 0.85f, 1};
inline constexpr eng::Color kShade{0, 0, 0, 0.55f};
inline constexpr eng::Color kWindow{0.96f, 0.94f, 0.88f, 1};
inline constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
inline constexpr eng::Color kPurple{0.55f, 0.30f, 0.75f, 1};
}  // namespace palette

// The reward kinds' pictures (drawn by resources/Pictures/make_interface.py), shown untinted.
namespace rewards {
inline constexpr const char* kCoins = "Pictures/Interface/Rewards/Coins";
inline constexpr const char* kCoinPile = "Pictures/Interface/Rewards/CoinPile";
inline constexpr const char* kGems = "Pictures/Interface/Rewards/Gems";
inline constexpr const char* kShields = "Pictures/Interface/Rewards/Shields";
inline constexpr const char* kBoosts = "Pictures/Interface/Rewards/Boosts";
inline constexpr const char* kAttachment = "Pictures/Interface/Rewards/Attachment";
inline constexpr const char* kCharacter = "Pictures/Interface/Rewards/Character";
inline constexpr const char* kStamp = "Pictures/Interface/Rewards/Stamp";
}  // namespace rewards
// The scratch-card screen (hidden); the router's scratch-card screen.
Vantrel::GameEngine::MenuScratchCard* BuildScratchCardMenu(eng::Transform* router);

// The login calendar (hidden); the router's dailyRewardsPopup.
Vantrel::GameEngine::DailyRewardsPopup* BuildDailyRewardsPopup(eng::Transform* router);

// The prize wheel (hidden); the router's wheel screen.
Vantrel::GameEngine::MenuWheelSpin* BuildMenuWheelSpin(eng::Transform* router);

// The router with its canvas, top bar, screens and message box; returns the router.
Vantrel::GameEngine::MenuManager* BuildInterface();

}  // namespace scenes
