/*
 * Picks a house advert for an on-screen slot, draws it, opens its store page on a tap, and slides
 * a strip of such adverts back and forth. Enable asks the house-advert manager for an advert and
 * keeps it in `advert`, which the picture and a later Click both read. A click passes through
 * AdvertPressed to OpenHouseAdUrl, which checks the package id before it builds the link. The
 * carousel enables its renderers when it becomes active and moves its holder from a coroutine that
 * ends when it is disabled.
 */
#include "services/AdRenderer.h"

#include <cctype>

#include "foundation/AnalyticsLogger.h"
#include "foundation/GameConstants.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/PluginInterface.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

// ---------------------------------------------------------------- store links

bool HouseAdInterface::IsValidPackageId(std::string_view id) {
    // dotted words: com.studio.game; at least two of them, none empty
    if (id.empty() || id.size() > 255) return false;
    // Each dot closes one word and opens the next, so "com.studio.game" counts 3. "com..game"
    // fails at its second dot, and "com.game." gets through the loop but fails the last test
    // because its final word is empty.
    int words = 1;
    bool wordHasChars = false;
    for (char c : id) {
        if (c == '.') {
            if (!wordHasChars) return false;
            ++words;
            wordHasChars = false;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            wordHasChars = true;
        } else {
            return false;
        }
    }
    return wordHasChars && words >= 2;
}

bool HouseAdInterface::OpenHouseAdUrl(std::string_view packageId, std::string_view /*slotId*/) {
    if (!IsValidPackageId(packageId)) {
        eng::Log::Warning("HouseAdInterface: refused a store link for the package id '" + std::string(packageId) + "'");
        return false;
    }
    // the bridge logs links without their query; the package id is no secret, and it is what
    // tells which game's page opened
    eng::Log::Info("HouseAdInterface: store page of " + std::string(packageId));
    return eng::OsBridge::OpenURL("market://details?id=" + std::string(packageId));
}

void HouseAd::AdvertPressed() const { HouseAdInterface::OpenHouseAdUrl(adURL, slotId); }

// ---------------------------------------------------------------- renderer

void AdRenderer::Start() {
    if (auto* button = gameObject()->GetComponent<eng::Button>()) button->onClick.AddListener([this] { Click(); });
}

void AdRenderer::Enable() {
    // An advert for the running game itself counts as no advert, both for the slot's own pick and
    // for the fallback.
    const std::string own = PluginInterface::GetPackageName();
    auto* manager = PluginInterface::HouseAdInstance();
    if (!manager) return;
    advert = manager->GetAdFromSlot(slotName, advertType);
    if (!advert || advert->adURL == own) {
        // There is one fallback try, for these two kinds only; its result may again be null or
        // this game, so it is tested once more below.
        if (advertType == AdvertType::FullScreen) advert = manager->GetAdFromSlot("INTERSTITIAL", advertType);
        else if (advertType == AdvertType::Small) advert = manager->GetAdFromSlot("ENDOFLEVEL", advertType);
    }
    if (advert && advert->adURL != own) {
        SetAdvert();
    } else {
        // Dropping the pick matters as much as clearing the picture: Click opens whatever `advert`
        // still holds.
        advert = nullptr;
        ClearDisplay();
    }
}

// Without a picture the image is not drawn, so whatever stands behind it shows instead of a
// blank box.
void AdRenderer::ClearDisplay() {
    if (auto* image = gameObject()->GetComponent<eng::Image>()) {
        image->picture = nullptr;
        image->SetEnabled(false);
    }
}

void AdRenderer::SetAdvert() {
    if (advert && advert->image) {
        if (auto* image = gameObject()->GetComponent<eng::Image>()) {
            image->picture = advert->image;
            image->SetEnabled(true);
        }
    } else {
        ClearDisplay();
    }
}

void AdRenderer::Close() { gameObject()->SetActive(false); }

void AdRenderer::Click() {
    if (!VideoRewardManager::IsOnline()) return;
    eng::Log::Info("Advert clicked");
    if (!advert) return;
    AnalyticsLogger::LogEvent("HouseAd", "Clicked", advert->slotId);
    advert->AdvertPressed();
}

// ---------------------------------------------------------------- carousel

int HouseAdCarousel::NextIndex(int index, int count, bool& goingRight) {
    // The two ends set the direction themselves, so `goingRight` only decides in between. With a
    // count of 4, starting at 0, the positions run 1, 2, 3, 2, 1, 0, 1. The count must be at least
    // 2: with 1, index 0 would give 1, which is off the strip.
    int step;
    if (index <= 0) {
        goingRight = true;
        step = 1;
    } else if (index < count - 1) {
        step = goingRight ? 1 : -1;
    } else {
        goingRight = false;
        step = -1;
    }
    return index + step;
}

float HouseAdCarousel::Coordinate() const {
    auto* holder = adHolder.Get();
    if (!holder) return 0;
    eng::Vector2 p = eng::RectTransform::Of(holder)->anchoredPosition;
    return verticalScrolling ? p.y : p.x;
}

void HouseAdCarousel::SetCoordinate(float v) {
    auto* holder = adHolder.Get();
    if (!holder) return;
    eng::Vector2& p = eng::RectTransform::Of(holder)->anchoredPosition;
    (verticalScrolling ? p.y : p.x) = v;
}

void HouseAdCarousel::OnEnable() {
    auto* holder = adHolder.Get();
    adCount = holder ? holder->transform().ChildCount() : 0;
    isFirstAd = true;
    adIndex = 0;
    isGoingRight = true;
    // the strip starts at its first position on the axis it scrolls along, whichever that is
    SetCoordinate(0);
    targetPosition = currentPosition = 0;
    // a strip of one position has nowhere to slide to
    if (adCount >= 2) slide_ = StartCoroutine(Slide());
    // Runs on each activation, so every renderer in the list picks its advert afresh.
    for (auto& ad : Ads)
        if (auto* r = ad.Get()) r->Enable();
}

void HouseAdCarousel::OnDisable() {
    StopAllCoroutines();
    slide_ = {};
}

eng::Routine HouseAdCarousel::Slide() {
    for (;;) {
        // Passes once per activation, to hold the first advert before any movement; later rests
        // come from the wait at the end of each slide.
        while (isFirstAd) {
            co_await GameConstants::waitForFiveSeconds;
            isFirstAd = false;
        }
        adIndex = NextIndex(adIndex, adCount, isGoingRight);
        targetPosition = slideStepLength * static_cast<float>(adIndex);
        // The slide begins where the holder really is, so the motion has no jump even if something
        // else moved it during the rest.
        const float start = Coordinate();
        float timer = 0;
        while (timer < slideDuration) {
            // Linear from start to target: going from 0 to 16 in 3 seconds, a timer of 1.5 gives
            // 8.
            currentPosition = start + (targetPosition - start) * timer / slideDuration;
            SetCoordinate(currentPosition);
            // Unscaled time keeps the strip moving when the game's time scale is slowed or zero.
            timer += eng::Time::UnscaledDeltaTime();
            co_await eng::NextFrame();
        }
        // The loop ends before it writes the full distance, so the exact target is set here. A
        // duration of zero skips the loop and jumps straight to it.
        currentPosition = targetPosition;
        SetCoordinate(targetPosition);
        co_await GameConstants::waitForFiveSeconds;
    }
}

}  // namespace Vantrel::GameEngine
