#include "menus/MenuMain.h"

#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "platform/core/engine.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

void MenuMain::Start() {
    // the top bar's coin text is written by the coin setter; the title fills it at start-up
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->UpdateCoins();
}

void MenuMain::OnBackButtonPressed() {
    if (MessageBox::IsShowingDialog() || ConsentForm::Showing) return;
    SaveData::SaveAll();
    MessageBox::Show("Are You Sure?", "Are you sure you want to quit?", MsgBoxType::YES_NO, [](MsgBoxResponse r) {
        if (r == MsgBoxResponse::YES) eng::Application::Quit();
    });
}

}  // namespace Vantrel::GameEngine
