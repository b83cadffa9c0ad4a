/*
 * Shows the debug log as an on-screen console, worked by a key, a Close button and the "console"
 * script command. The first Open builds the canvas and moves the log's object into it; Close just
 * deactivates that canvas, so a later Open reuses it. No pointer to the console is kept: it is
 * found each time as the log's parent, by the name "DebugConsole". Renaming that object would
 * therefore break closing, the open test and reuse.
 */
#include "foundation/studio/DebugConsole.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/studio/MWDebug.h"
#include "foundation/studio/MWDialogBox.h"
#include "platform/core/engine.h"
#include "platform/host/host_script.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

// The console is a canvas of its own, "DebugConsole", drawn over every other; the log's object
// moves into it the first time the console opens, its lines filling the screen from the top
// left, with the Close button over them.
eng::GameObject* Present(MWDebug* log) {
    eng::GameObject* go = log->gameObject();
    eng::Transform* parent = go->transform().Parent();
    // Already moved by an earlier call: returning here prevents a second canvas and a second Close
    // button.
    if (parent && parent->gameObject()->Name() == "DebugConsole" && parent->gameObject()->GetComponent<eng::Canvas>())
        return parent->gameObject();
    eng::GameObject* console = eng::CreateGameObject("DebugConsole");
    console->AddComponent<eng::Canvas>()->sortingOrder = 1000;
    go->transform().SetParent(&console->transform(), false);
    auto* area = eng::RectTransform::Of(go);
    area->sizeDelta = {1040, 1880};
    area->anchoredPosition = {0, 0};
    if (auto* label = log->TextComponent()) {
        label->alignment = eng::TextAnchor::UpperLeft;
        label->fontSize = 34;
        label->richText = false;  // lines are shown as written, tags and all
        label->color = {1, 0.95f, 0.6f, 1};
    }
    eng::GameObject* close = eng::CreateGameObject("Close", &console->transform());
    auto* rect = eng::RectTransform::Of(close);
    rect->sizeDelta = {200, 90};
    // With centred anchors and pivots the button's right edge is at 420 + 100 = 520, which is also
    // half the text area's width of 1040.
    rect->anchoredPosition = {420, -890};  // bottom right: clear of the top bar's buttons
    close->AddComponent<eng::Image>()->color = {0.15f, 0.15f, 0.2f, 0.85f};
    close->AddComponent<eng::Label>()->text = "Close";
    // Captures nothing, so the listener holds no pointer that could outlive its object.
    close->AddComponent<eng::Button>()->onClick.AddListener([] { DebugConsole::Close(); });
    return console;
}

// Gives null when there is no log or when the log has not been moved into the console, which lets
// callers ask before the first Open.
eng::GameObject* ConsoleOf(MWDebug* log) {
    eng::Transform* parent = log ? log->gameObject()->transform().Parent() : nullptr;
    return parent && parent->gameObject()->Name() == "DebugConsole" ? parent->gameObject() : nullptr;
}

// Starting at 1 leaves out the command word: {"log", "two", "words"} becomes "two words".
std::string Joined(const std::vector<std::string>& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

// Returns an empty string on success and otherwise the text of the complaint. With run false the
// arguments are checked and nothing is carried out, so each branch must finish its checks before
// it acts.
std::string ConsoleCommand(const std::vector<std::string>& a, bool run) {
    const std::string usage =
        "console takes open, close, add TEXT, log TEXT, warning TEXT, error TEXT, network TEXT [error], "
        "dump MESSAGE [INNER] or confirm TITLE MESSAGE";
    if (a.empty()) return usage;
    const std::string& op = a[0];
    if (op == "open" || op == "close") {
        if (a.size() != 1) return "console " + op + " takes nothing";
        // Open returns a pointer and Close returns nothing; the cast gives both sides of the
        // conditional the same type.
        if (run) (op == "open") ? (void)DebugConsole::Open() : DebugConsole::Close();
        return {};
    }
    if (op == "add" || op == "log" || op == "warning" || op == "error") {
        if (a.size() < 2) return "console " + op + " takes TEXT";
        if (!run) return {};
        std::string text = Joined(a, 1);
        if (op == "add") MWDebug::Instance()->AddLog(text);
        else if (op == "log") MWDebug::Log(text);
        else if (op == "warning") MWDebug::LogWarning(text);
        else MWDebug::LogError(text);
        return {};
    }
    if (op == "network") {
        if (a.size() != 2 && !(a.size() == 3 && a[2] == "error")) return "console network takes TEXT [error]";
        // The test above admits a third word only if it is "error", so the count alone is enough
        // to set the flag.
        if (run) MWDebug::LogNetworkAction(a[1], a.size() == 3);
        return {};
    }
    if (op == "dump") {
        if (a.size() != 2 && a.size() != 3) return "console dump takes MESSAGE [INNER]";
        if (!run) return {};
        // Throws real exceptions so that DumpException gets one that has been caught. With INNER,
        // that one is thrown first and is still being handled when throw_with_nested runs, which
        // attaches it to the MESSAGE exception.
        try {
            if (a.size() == 2) throw std::runtime_error(a[1]);
            try {
                throw std::runtime_error(a[2]);
            } catch (...) {
                std::throw_with_nested(std::runtime_error(a[1]));
            }
        } catch (const std::exception& e) {
            MWDebug::DumpException(e);
        }
        return {};
    }
    if (op == "confirm") {
        if (a.size() != 3) return "console confirm takes TITLE MESSAGE";
        if (run) Vantrel::GameEngine::MWDialogBox::showConfirmBox(a[1], a[2]);
        return {};
    }
    return usage;
}

}  // namespace

MWDebug* DebugConsole::Open() {
    MWDebug* log = MWDebug::Instance();
    Present(log)->SetActive(true);
    // The log's object has an active flag of its own. If it stayed off, IsOpen would remain false
    // and Toggle would keep opening.
    log->gameObject()->SetActive(true);
    return log;
}

void DebugConsole::Close() {
    // Uses Existing and not Instance, and does nothing if no console has been built.
    if (eng::GameObject* console = ConsoleOf(MWDebug::Existing())) console->SetActive(false);
}

bool DebugConsole::IsOpen() {
    MWDebug* log = MWDebug::Existing();
    // ActiveInHierarchy also takes in the parents, so deactivating the canvas is enough to count
    // as closed. A log outside the console is not open, even when active.
    return log && ConsoleOf(log) && log->gameObject()->ActiveInHierarchy();
}

void DebugConsole::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

// Null until the console is built; after that the button is found by the name Present gave it,
// even while the console is closed.
eng::GameObject* DebugConsole::CloseButton() {
    eng::GameObject* console = ConsoleOf(MWDebug::Existing());
    if (!console) return nullptr;
    for (eng::Transform* ch : console->transform().Children())
        if (ch->gameObject()->Name() == "Close") return ch->gameObject();
    return nullptr;
}

void DebugConsoleKey::Update() {
    if (eng::Input::GetKeyDown(DebugConsole::kToggleKey)) DebugConsole::Toggle();
}

// ConsoleCommand is local to this file, so scripts reach it through this registration.
void RegisterConsoleCommands() { eng::HostScript::RegisterCommand("console", ConsoleCommand); }
