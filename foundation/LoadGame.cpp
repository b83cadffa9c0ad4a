/*
 * Start dresses the screen and starts the services in one pass, then hands over to the Load
 * coroutine. Load settles the interrupted run's coins before its first wait, so the store is up to
 * date well before the next scene takes over. The scene operation is kept in _nextScene, and Load
 * polls it frame by frame until it is done, driving the bar from its progress.
 */
#include "foundation/LoadGame.h"

#include <algorithm>
#include <climits>

#include "foundation/CharacterManager.h"
#include "foundation/GameConstants.h"
#include "foundation/GameProfile.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene.h"
#include "platform/services/dependency_check.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "services/HouseAdManager.h"
#include "services/PluginInterface.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

void LoadGame::Start() {
    // The width follows from the height already set: a height of 1080 and an aspect ratio of 1.5
    // give 1620. A ratio of zero or less leaves the size alone.
    if (auto profile = CharacterManager::GameProfile()) {
        if (eng::Image* bg = background.Get()) {
            bg->sprite = profile->loadingScreenSprite;
            // the picture keeps its shape and covers the screen's height, as its fitter did
            if (profile->aspectRatio > 0)
                if (auto* rect = eng::RectTransform::Of(bg->gameObject()))
                    rect->sizeDelta = {rect->sizeDelta.y * profile->aspectRatio, rect->sizeDelta.y};
        }
    }
    // Any other status leaves the remote configuration uninitialised here, and loading carries on
    // regardless.
    eng::DependencyCheck::CheckAndFixDependenciesAsync([](eng::DependencyStatus status) {
        if (status == eng::DependencyStatus::Available) RemoteConfiguration::Initialise();
    });
    // The list size is passed as the upper bound, which Range leaves out for integers: seven hints
    // give indices 0 to 6. An empty list keeps the label's own text.
    if (eng::Label* hint = hintText.Get(); hint && !hintArray.empty())
        hint->text = hintArray[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(hintArray.size())))];
    eng::Application::SetTargetFrameRate(60);
    if (eng::Image* bar = loadingBarFill.Get()) bar->SetFillAmount(0);
    PluginInterface::AdsInstance()->Create();
    PluginInterface::HouseAdInstance()->GetXMLFromServer(true);
    StartCoroutine(Load());
}

void LoadGame::CreditInterruptedRun() {
    // Clearing the flag below makes this a one-time credit: a second call finds 0 and returns.
    if (eng::Prefs::GetInt("Quitting", 0) != 1) return;
    // a hand-edited negative amount never takes coins away, and a huge one never wraps
    long long saved = std::max(0, eng::Prefs::GetInt("SavedCoins", 0));
    // The sum is taken in 64 bits because 2147483600 + 100 no longer fits an int; Saturated brings
    // it back into the range that SetInt takes.
    long long coins = static_cast<long long>(eng::Prefs::GetInt("Coins", 0)) + saved;
    eng::Prefs::SetInt("Coins", SaveData::Saturated(coins));
    eng::Prefs::SetInt("Quitting", 0);
    eng::Prefs::SetInt("SavedCoins", 0);
    eng::Log::Info("LoadGame: credited " + std::to_string(saved) + " coins of the interrupted run");
}

eng::Routine LoadGame::Load() {
    // Numbers and dates are written in "en-GB" on every thread: the text layer knows no other
    // culture, so there is nothing to switch here.
    CreditInterruptedRun();
    co_await GameConstants::waitForTwoSeconds;
    eng::Log::Info(std::string("LoadGame: loading ") + kNextScene);
    _nextScene = eng::Engine::Get().Scenes().LoadSceneAsync(kNextScene);
    if (!_nextScene) co_return;
    _nextScene->priority = 4;  // high: the player is waiting on it
    // Held back so that the scene cannot take over before the bar has been shown full.
    _nextScene->allowSceneActivation = false;
    while (!_nextScene->IsDone()) {
        float progress = _nextScene->Progress();
        if (eng::Image* bar = loadingBarFill.Get()) bar->SetFillAmount(progress);
        // A progress of 0.6 just fills the bar to 0.6; from 0.85 on it jumps to full, stays so for
        // a moment, and only then is the scene released.
        if (progress >= kActivateAt) {
            if (eng::Image* bar = loadingBarFill.Get()) bar->SetFillAmount(1);
            co_await GameConstants::waitForTenthSecond;
            eng::Log::Info(std::string("LoadGame: activating ") + kNextScene);
            _nextScene->allowSceneActivation = true;
        }
        // Gives the frame back to the engine between polls; without this wait the loop would spin
        // and block it.
        auto frame = eng::NextFrame();
        co_await frame;
    }
}

}  // namespace Vantrel::GameEngine
