#pragma once
// The loading screen of the start-up scene. When it starts it dresses itself from the edition
// profile, starts the outside services (remote configuration behind the dependency check, the
// adverts, the house-advert feed) and runs its load routine: it credits the coins of a run that
// a focus loss interrupted, waits two seconds, then loads "main" in the background with its
// activation held back, filling the bar, and lets it take over once it is nearly loaded.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/routines/routine.h"

namespace eng {
class Image;
class Label;
class SceneLoadOperation;
}  // namespace eng

namespace Vantrel::GameEngine {

class LoadGame : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.LoadGame")

public:
    static constexpr const char* kNextScene = "main";
    static constexpr float kActivateAt = 0.85f;

    eng::Ref<eng::Image> background;
    eng::Ref<eng::Image> loadingBarFill;
    eng::Ref<eng::Label> hintText;
    std::vector<std::string> hintArray{"Complete missions for higher scores!",
                                       "Follow the trail of coins!",
                                       "Upgrade powerups!",
                                       "Visit the shop for free coins and gems!",
                                       "Spin the prize wheel!",
                                       "Earn a Scratch Card!",
                                       "Visit daily for a reward!"};
    std::shared_ptr<eng::SceneLoadOperation> _nextScene;

    // "Coins" += "SavedCoins" when "Quitting" is 1, and both cleared; straight to the store.
    static void CreditInterruptedRun();

protected:
    void Start() override;

private:
    eng::Routine Load();
};

}  // namespace Vantrel::GameEngine
