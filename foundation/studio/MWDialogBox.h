#pragma once
// Relays dialogs of the studio's code to the message box, and a yes/no answer that the device
// side sends back as text (the message "YesNoCallback" to the dialog's object) to its handler.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace Vantrel::GameEngine {

using YesNoDialogFunction = std::function<void(bool)>;

class MWDialogBox : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MWDialogBox")

    YesNoDialogFunction m_YesNoFunction;

    static void showConfirmBox(const std::string& title, const std::string& message);
    // The handler hears true exactly for the text "true"; then this dialog's object goes.
    void YesNoCallback(const std::string& answer);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantrel::GameEngine
