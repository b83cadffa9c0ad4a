#pragma once
// Screens that record what the router does to them, and the router's static state reset.
#include <string>
#include <vector>

#include "foundation/foundation_fixture.h"
#include "platform/input/input.h"
#include "menus/IMenu.h"
#include "menus/MenuManager.h"
#include "menus/MenuResurrection.h"
#include "menus/MessageBox.h"
#include "services/ConsentForm.h"

namespace testsupport {

// A screen that writes "Name+show" / "Name-hide" / "Name<back" into a shared journal.
class RecordingMenu : public Vantrel::GameEngine::IMenu {
    ENG_CLASS("Test.RecordingMenu")
    std::vector<std::string>* journal = nullptr;
    void Show() override {
        IMenu::Show();
        Note("+show");
    }
    void Hide() override {
        IMenu::Hide();
        Note("-hide");
    }
    void CoinClick() override { Note("$coin"); }
    void GemClick() override { Note("$gem"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(Name() + what);
    }
};

class MenusTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        Vantrel::GameEngine::MenuManager::onUpdate.RemoveAllListeners();
        Vantrel::GameEngine::MenuResurrection::IsShowing = false;
        Vantrel::GameEngine::ConsentForm::Showing = false;
    }
    void TearDown() override {
        FoundationTest::TearDown();
        Vantrel::GameEngine::MenuManager::onUpdate.RemoveAllListeners();
    }
    RecordingMenu* Screen(const std::string& name, eng::Transform* parent = nullptr) {
        auto* go = eng::CreateGameObject(name, parent);
        auto* m = go->AddComponent<RecordingMenu>();
        m->panel = eng::CreateGameObject("Panel", &go->transform());
        m->panel->SetActive(false);
        m->journal = &journal;
        return m;
    }
    void Back() {
        eng::Input::FeedKey(eng::KeyCode::Escape, true);
        eng::Input::FeedKey(eng::KeyCode::Escape, false);
        Frames(2);  // down in the first frame, up in the second
    }
    std::vector<std::string> journal;
};

}  // namespace testsupport
