#pragma once
// House adverts on screen: one clickable picture per slot (AdRenderer), a strip of them that
// slides back and forth (HouseAdCarousel), and the one way an advert opens its game's store page
// (HouseAdInterface).
//
// A renderer's picture and its tap target always name the same advert: when the advert it picks
// has no picture yet (or it finds none) the old picture is cleared rather than left standing
// over a tap that would open another game. Package ids come from the advert feed, so they are
// checked before they go into a store link.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/routines/routine.h"
#include "services/HouseAdManager.h"

namespace Vantrel::GameEngine {

struct HouseAdInterface {
    // Opens "market://details?id=" + the package id through the OS bridge; the slot id has no
    // effect. A package id that is not dotted words of letters, digits and '_' is refused
    // (logged); returns whether the link was handed on.
    static bool OpenHouseAdUrl(std::string_view packageId, std::string_view slotId);
    static bool IsValidPackageId(std::string_view packageId);
};

class AdRenderer : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.AdRenderer")

    std::string slotName;  // set in the scene
    HouseAdPtr advert;
    AdvertType advertType = AdvertType::Inactive;

    // Picks the next advert of the slot (falling back to the kind's general slot) and shows it.
    void Enable();
    // Puts the advert's picture on the object's image, or clears it when it has none.
    void SetAdvert();
    void Close();
    void Click();

protected:
    void Start() override;

private:
    void ClearDisplay();
};

class HouseAdCarousel : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.HouseAdCarousel")

    eng::Ref<eng::GameObject> adHolder;  // the strip that moves; its children are the positions
    bool verticalScrolling = true;
    float slideStepLength = 16;
    float slideDuration = 3;
    int adCount = 0;
    int adIndex = 0;
    bool isGoingRight = true;
    float targetPosition = 0;
    float currentPosition = 0;
    bool isFirstAd = true;
    std::vector<eng::Ref<AdRenderer>> Ads;

    // The position after `index` on a strip of `count` (bouncing between the ends); updates the
    // direction of travel.
    static int NextIndex(int index, int count, bool& goingRight);
    bool Sliding() const { return slide_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Coordinate() const;
    void SetCoordinate(float v);
    eng::Routine Slide();

    eng::Coroutine slide_;
};

}  // namespace Vantrel::GameEngine
