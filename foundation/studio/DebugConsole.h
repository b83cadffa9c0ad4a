#pragma once
// The debug console: the on-screen debug log (MWDebug) drawn over every screen, with a Close
// button. F12 opens and closes it in the window (DebugConsoleKey); scripts use `console ...`.
#include "platform/core/component.h"
#include "platform/input/input.h"

namespace eng {
class GameObject;
}

class DebugConsole {
public:
    static constexpr eng::KeyCode kToggleKey = eng::KeyCode::F12;

    // Shows the log (making it when there is none) and returns it.
    static class MWDebug* Open();
    static void Close();
    static bool IsOpen();
    static void Toggle();
    // The console's Close button, once the log has been opened.
    static eng::GameObject* CloseButton();
};

// Watches the console key; the interface carries one.
class DebugConsoleKey : public eng::Component {
    ENG_CLASS("DebugConsoleKey")

protected:
    void Update() override;
};

// `console open|close|add|log|warning|error|network|dump|confirm ...`
void RegisterConsoleCommands();
