/*
 * Builds a JSON picture of the menu state on request and registers the function that does so under
 * the name "screens". It reads the router's stack and the message box's current message and
 * changes neither. Without a router the whole section is JSON null.
 */
#include "menus/ScreensDump.h"

#include "menus/IMenu.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "platform/core/gameobject.h"
#include "platform/host/dump.h"

namespace Vantrel::GameEngine {

nlohmann::ordered_json DumpScreens() {
    MenuManager* router = MenuManager::instance.Get();
    if (!router) return nullptr;
    nlohmann::ordered_json out;
    auto stack = nlohmann::ordered_json::array();
    const auto& menus = router->MenuStack();
    // The stack's last entry is the top screen, hence the backward walk; references that no longer
    // resolve are skipped.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it)
        if (IMenu* menu = it->Get()) stack.push_back(menu->gameObject()->Name());
    out["stack"] = std::move(stack);
    // Stays null unless the box has a current message.
    nlohmann::ordered_json dialog = nullptr;
    if (MessageBox* box = MessageBox::Instance())
        if (const auto* m = box->CurrentMessage()) {
            dialog["title"] = m->title;
            dialog["text"] = m->message;
            dialog["type"] = m->msgType == MsgBoxType::OK ? "OK" : "YES_NO";
            dialog["closing"] = box->CurrentState() == MessageBox::State::Closing;
            dialog["queued"] = box->QueuedCount();
        }
    out["dialog"] = std::move(dialog);
    return out;
}

void RegisterScreensDump() { eng::RegisterDumpSection("screens", DumpScreens); }

}  // namespace Vantrel::GameEngine
