/*
 * Turns a touched pickup into its effect and runs the effects' clocks down. A collision pass finds
 * pickups on the current cell and hands each to Apply, which sets a clock or flag in TempData;
 * UpdatePowerups later counts those clocks down and undoes what Apply switched on. The state
 * therefore lives in TempData, shared with other code, while this object holds the magnet, the
 * shield material and the particle effects. The shield has its own start, update and stop steps,
 * and the coin sprint starts from a counter instead of a pickup.
 */
#include "run/player/PlayerPowerups.h"

#include <cmath>

#include "economy/MenuShoppingList.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "foundation/TransitionFade.h"
#include "menus/HUDMenu.h"
#include "menus/MenuManager.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "progression/DailyTaskManager.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/PowerUpObject.h"
#include "run/TutorialManager.h"
#include "run/ZKSegmentManager.h"
#include "run/player/MagnetController.h"
#include "run/player/PlayerController.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
constexpr std::string_view kAlpha = "_Alpha";

HUDMenu* Hud() {
    MenuManager* m = MenuManager::instance.Get();
    return m ? m->HUDMenu.Get() : nullptr;
}

// The upgrade tables are indexed by the stored level; the shop keeps it in range, a tampered
// or future value is held to the table's ends rather than read past them.
template <class Table>
float Length(const Table& table, int level) {
    if (level < 0) level = 0;
    // The table needs at least one entry, since an empty one would turn the level into -1 here.
    // With five entries, a stored level of 7 reads index 4.
    if (level >= static_cast<int>(table.size())) level = static_cast<int>(table.size()) - 1;
    return table[static_cast<size_t>(level)];
}

void PlayHearts() {
    if (PlayerController* p = PlayerController::Instance.Get())
        if (eng::ParticleSystem* h = p->heartParticles.Get()) h->Play();
}
}  // namespace

void PlayerPowerups::Start(MagnetController* magnet, std::shared_ptr<eng::Material> shieldMaterial,
                           eng::ParticleSystem* circle, eng::ParticleSystem* cloud) {
    magnet_ = magnet;
    rainbowMaterial_ = std::move(shieldMaterial);
    invincibilityCircle_ = circle;
    cloudBlast_ = cloud;
    // This flag outlives the object because it sits in TempData, so a new run has to clear it.
    TempData::canDoubleJump = false;
}

void PlayerPowerups::UpdatePowerUpCollisions(eng::Vector3 p) {
    stCell* cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    auto& list = cell->PowerUps;
    // Walking from the end lets an entry be erased without shifting those still to be visited.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;  // an effect may have cleared the list (a rebuild)
        // The copied pointer keeps the pickup alive while Apply runs, even if the effect empties
        // the list.
        std::shared_ptr<PowerUpObject> item = list[i];
        if (!item || !item->mesh) continue;
        eng::Transform* t = item->mesh->transform();
        if (!t) continue;
        const eng::Vector3 m = t->Position();
        // The reach is a box, half a unit either way in x and z and one unit in y, with the edges
        // excluded: an offset of 0.4, 0.9, 0.4 is taken, a sideways offset of exactly 0.5 is not.
        if (!(std::fabs(p.x - m.x) < 0.5f && std::fabs(p.z - m.z) < 0.5f && std::fabs(p.y - m.y) < 1)) continue;
        Apply(*item);
        TempData::PowerupsCollected += 1;
        // the effect may have rebuilt the track: only an entry still in the list is released
        if (i < list.size() && list[i] == item) {
            PoolingManager::Recycle(item->mesh);
            // The pool may hand the mesh out again, so the pickup must let go of it; a pickup
            // without a mesh is skipped by the test above.
            item->mesh = nullptr;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Clocks are set, not added to, so a second pickup of the same kind restarts its effect at full
// length instead of extending it. The mission progress above the switch counts for types without a
// case as well.
void PlayerPowerups::Apply(const PowerUpObject& pickup) {
    Mission::AddProgressToMissions(MissionType::PickUpPowerup, 1);
    switch (pickup.type) {
        case PowerUpType::Sprint:
            AudioManager::PlaySound("Power Up");
            TempData::BoostTimeRemaining = Length(SaveData::SprintLengths, SaveData::DoubleJump());
            break;
        case PowerUpType::Magnet:
            AudioManager::PlaySound("Power Up");
            TempData::MagnetTimeRemaining = Length(SaveData::MagnetLengths, SaveData::Magnet());
            if (MagnetController* m = magnet_.Get()) m->ShowMagnetHelmet();
            AudioManager::PlaySound("Magnet");
            Mission::AddProgressToMissions(MissionType::PickUpMagnet, 1);
            break;
        case PowerUpType::ScoreMultiplier:
            AudioManager::PlaySound("Power Up");
            TempData::ScoreMultiplierTimeRemaining = Length(SaveData::ScoreMultiplierLengths, SaveData::DoubleScore());
            // UpdatePowerups puts this back to 1 and refreshes the display once the clock has run
            // out.
            TempData::InnerScoreMultiplier = 2;
            if (MenuManager* mm = MenuManager::instance.Get()) mm->UpdateMultiplyerDisplay();
            Mission::AddProgressToMissions(MissionType::PickupDoubleScore, 1);
            break;
        case PowerUpType::DailyTaskLetter:
            if (DailyTaskManager* d = DailyTaskManager::Manager.Get()) d->AwardLetter();
            AudioManager::PlaySound("Letter");
            break;
        case PowerUpType::MysteryBox:
            SaveData::SetUnopenedBoxes(SaveData::UnopenedBoxes() + 1);
            if (MenuManager* mm = MenuManager::instance.Get()) mm->SendNotification("You got a gift box!", "");
            Mission::AddProgressToMissions(MissionType::CollectMysteryBoxes, 1);
            break;
        case PowerUpType::DoubleJump:
            AudioManager::PlaySound("Power Up");
            TempData::doubleJumpTimeRemaining = Length(SaveData::DoubleJumpLengths, SaveData::DoubleJump());
            TempData::canDoubleJump = true;
            Mission::AddProgressToMissions(MissionType::PickupDoubleJump, 1);
            break;
        case PowerUpType::ShoppingItem1:
        case PowerUpType::ShoppingItem2:
        case PowerUpType::ShoppingItem3:
        case PowerUpType::ShoppingItem4:
            // The subtraction maps ShoppingItem1 to 1 and the next three to 2, 3 and 4, which
            // holds as long as their enum values stay consecutive.
            MenuShoppingList::AddShoppingItem(static_cast<int>(pickup.type) - static_cast<int>(PowerUpType::ShoppingItem1) + 1);
            break;
        case PowerUpType::ChallengeToken:
            AudioManager::PlaySound("Token Collection");
            TempData::ChallengeTokensCollected += 1;
            PlayHearts();
            break;
        case PowerUpType::RainbowRoad:
            eng::OsBridge::Vibrate(0.05f);
            AudioManager::PlaySound("Item Gain");
            StopShield();
            if (HUDMenu* h = Hud()) h->UpdateShields();
            if (TransitionFade* f = TransitionFade::Instance())
                f->Transition(1.5f, 1.5f, [] {
                    // The manager is looked up when the transition calls back, not when the pickup
                    // is taken, because it may be gone by then.
                    if (GameManager* gm = GameManager::Instance.Get()) gm->ActivateRainbowRoad();
                });
            PlayHearts();
            break;
        default: break;
    }
}

void PlayerPowerups::StartCoinSprintIfDue() {
    // The running flag is needed as well as the threshold: the counter is not reset until the
    // sprint ends, so it could reach the raised threshold in the middle of one.
    if (TempData::CoinSprint < TempData::CoinSprintValue || TempData::CoinSprintEnabled) return;
    TempData::CoinSprintEnabled = true;
    if (TempData::CurrentSubTheme == CellSubTheme::Tutorial) TempData::CurrentSubTheme = CellSubTheme::Default;
    if (GameManager* gm = GameManager::Instance.Get()) gm->ShowRainbow();
    const int v = TempData::CoinSprintValue;
    // The next sprint costs more: a threshold below 500 becomes 500, one from 500 to 799 becomes
    // 800, and anything higher becomes 1200, where it stays.
    TempData::CoinSprintValue = v < 500 ? 500 : v < 800 ? 800 : 1200;
    TempData::CoinSprintTime = Length(SaveData::CoinBoostTimes, SaveData::CoinBoost());
}

void PlayerPowerups::UpdatePowerups(float dt) {
    StartCoinSprintIfDue();
    if (TempData::CoinSprintEnabled) {
        TempData::CoinSprintTime -= dt;
        // The sprint stays enabled for two seconds past zero, so a length of 10 keeps the flag up
        // for about 12 seconds before the track is rebuilt.
        if (TempData::CoinSprintTime <= -2) {
            // Without this, what was counted during the sprint would carry over and could start
            // the next one at once.
            TempData::CoinSprint = 0;
            TempData::CoinSprintEnabled = false;
            TempData::CurrentSubTheme = CellSubTheme::Default;
            // every sprint's end marks the tutorial done again; the event repeats with it
            TutorialManager::SetCompletedTutorial(true);
            AnalyticsLogger::LogEvent("tutorial_complete", "step", "complete");
            ZKSegmentManager::timeSinceTransition = 0;
            if (GameManager* gm = GameManager::Instance.Get()) gm->DestroyAndCreate(true, true);
        }
    }
    if (TempData::MagnetTimeRemaining > 0) {
        TempData::MagnetTimeRemaining -= dt;
        // The outer test lets this run just on the call that crosses zero, so the helmet and sound
        // are ended once per magnet.
        if (TempData::MagnetTimeRemaining <= 0) {
            if (MagnetController* m = magnet_.Get()) m->HideMagnetHelmet();
            AudioManager::StopSound("Magnet");
        }
    }
    UpdateShield(dt);
    if (TempData::CoinMultiplierTimeRemaining > 0) TempData::CoinMultiplierTimeRemaining -= dt;
    if (TempData::ScoreMultiplierTimeRemaining > 0) {
        TempData::ScoreMultiplierTimeRemaining -= dt;
    } else if (TempData::ScoreMultiplier() >= 2) {
        // The call that brings the clock to zero still takes the branch above; the multiplier
        // drops on the following call. The test on its value keeps the display from being
        // refreshed each frame afterwards.
        TempData::InnerScoreMultiplier = 1;
        if (MenuManager* mm = MenuManager::instance.Get()) mm->UpdateMultiplyerDisplay();
    }
    // The permission is withdrawn on each call that finds the clock spent, so setting
    // canDoubleJump without also setting the clock would not last past the next update.
    if (TempData::doubleJumpTimeRemaining > 0)
        TempData::doubleJumpTimeRemaining -= dt;
    else
        TempData::canDoubleJump = false;
    if (TempData::BoostTimeRemaining > 0) TempData::BoostTimeRemaining -= dt;
}

// Neither the cooldown nor a running shield is tested here, so a caller that wants them respected
// must check first. Calling it again while shielded refills the clock.
void PlayerPowerups::StartShield() {
    Mission::AddProgressToMissions(MissionType::UseHelmet, 1);
    TempData::InvincibilityTimeRemaining = SaveData::InvincibilityTime;
    AudioManager::PlaySound("Shield");
    if (rainbowMaterial_) rainbowMaterial_->SetFloat(kAlpha, 0.9f);
    if (eng::ParticleSystem* c = invincibilityCircle_.Get()) c->Play();
    if (eng::ParticleSystem* c = cloudBlast_.Get()) c->Play();
    if (HUDMenu* h = Hud()) h->UpdateShields();
}

void PlayerPowerups::UpdateShield(float dt) {
    if (TempData::InvincibilityTimeRemaining > 0) {
        TempData::InvincibilityTimeRemaining -= dt;
        const float left = TempData::InvincibilityTimeRemaining;
        // In the last second the shield blinks in steps of an eighth: 0.8 left gives 6.4, cut to
        // 6, even, so it shows; 0.9 gives 7.2, cut to 7, odd, so it hides.
        if (left > 0 && left < 1 && rainbowMaterial_)
            rainbowMaterial_->SetFloat(kAlpha, static_cast<int>(left * 8) % 2 == 0 ? 1.0f : 0.0f);
        // StopShield sets the cooldown, which starts to drain on the next call because the two
        // clocks share one if-else.
        if (left <= 0) StopShield();
    } else if (TempData::InvincibilityCooldown > 0) {
        TempData::InvincibilityCooldown -= dt;
    }
}

void PlayerPowerups::StopShield() {
    // The clock is cleared before the parts are checked, so protection ends even when the material
    // or an effect is missing; the cooldown, sound and HUD steps need all three. It does not ask
    // whether a shield was running, so the RainbowRoad pickup starts the cooldown either way.
    TempData::InvincibilityTimeRemaining = 0;
    eng::ParticleSystem* circle = invincibilityCircle_.Get();
    eng::ParticleSystem* cloud = cloudBlast_.Get();
    if (!rainbowMaterial_ || !circle || !cloud) return;
    rainbowMaterial_->SetFloat(kAlpha, 0);
    circle->Stop();
    cloud->Play();
    AudioManager::StopSound("Shield");
    TempData::InvincibilityCooldown = kShieldCooldown;
    if (HUDMenu* h = Hud()) h->DelayForShieldShow();
}

}  // namespace Vantrel::GameEngine
