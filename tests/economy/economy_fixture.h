#pragma once
// The main scene's interface (router, top bar, store screens, reward flight, message box) over
// a fresh engine with a data folder, the purchase stand-in started, and a restart that keeps
// the data folder as a new process would find it.
#include <string>

#include "economy/MenuPurchases.h"
#include "economy/MenuShop.h"
#include "economy/PurchasesPopup.h"
#include "economy/VIPPopup.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "scenes/main_interface.h"
#include "services/ConsentForm.h"
#include "services/services_fixture.h"

namespace testsupport {

class EconomyTest : public ServicesTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        ServicesTest::SetUp();
        Vantrel::GameEngine::MenuManager::onUpdate.RemoveAllListeners();
        BuildScene();
    }
    void TearDown() override {
        Vantrel::GameEngine::MenuManager::onUpdate.RemoveAllListeners();
        ServicesTest::TearDown();
    }
    void BuildScene() {
        // a returning player: age and consent answered, so the title shows at start
        Adult();
        Vantrel::GameEngine::ConsentForm::SetHasPickedConsent(true);
        router = scenes::BuildInterface();
        Frames(3);  // the screens start, the store registers the catalogue and answers
    }
    // A new process on the same data folder: the store account file survives, nothing else.
    void Restart() {
        eng::Prefs::Save();
        eng::Engine::Shutdown();
        ResetGameState();
        ResetServices();
        Vantrel::GameEngine::MenuManager::onUpdate.RemoveAllListeners();
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.dataFolder = data.Path();
        eng::Engine::Init(cfg);
        BuildScene();
    }
    Vantrel::GameEngine::MenuShop* Shop() const {
        return router->gameObject()->GetComponentInChildren<Vantrel::GameEngine::MenuShop>(true);
    }
    Vantrel::GameEngine::VIPPopup* Vip() const { return Vantrel::GameEngine::MenuManager::VIPPopup.Get(); }
    void Press(const std::string& path) {
        std::string why = eng::PressPath(path);
        ASSERT_TRUE(why.empty()) << path << ": " << why;
    }
    std::string DialogText() const {
        auto* box = Vantrel::GameEngine::MessageBox::Instance();
        return box && box->mainTextLabel ? box->mainTextLabel->text : std::string();
    }
    Vantrel::GameEngine::MenuManager* router = nullptr;
};

}  // namespace testsupport
