/*
 * Forwards confirmations to the message box and turns a text answer into a bool for the stored
 * handler, destroying the dialog afterwards.
 */
#include "foundation/studio/MWDialogBox.h"

#include "menus/MessageBox.h"
#include "platform/core/engine.h"
#include "platform/ui/MessageDispatch.h"

namespace Vantrel::GameEngine {

void MWDialogBox::showConfirmBox(const std::string& title, const std::string& message) {
    MessageBox::Show(title, message, MsgBoxType::OK);
}

void MWDialogBox::YesNoCallback(const std::string& answer) {
    if (m_YesNoFunction) m_YesNoFunction(answer == "true");
    eng::Destroy(gameObject());
}

void MWDialogBox::Awake() {
    eng::Messages::Register(*this, "YesNoCallback", [this](const std::string& a) { YesNoCallback(a); });
}

// The registered lambda captures this, so it must not outlast the component.
void MWDialogBox::OnDestroy() { eng::Messages::Unregister(*this); }

}  // namespace Vantrel::GameEngine
