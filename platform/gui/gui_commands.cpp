/*
 * Turns the words of a scripted "gui" command into calls on the current ScriptedGui. The first
 * word picks the branch, the branch checks its arguments, and the GUI is touched only when run is
 * true, so a command can be checked without being carried out. An empty result means the command
 * was accepted; otherwise the text says what was wrong.
 */
#include "platform/gui/gui_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/gui/scripted_gui.h"
#include "platform/host/host_script.h"
#include "platform/text/parse.h"

namespace eng::gui {

namespace {

using Args = std::vector<std::string>;

// Reads the words from index from to the end, which must be exactly count finite numbers; infinity
// and NaN are refused. On failure out may already be partly filled.
bool Floats(const Args& a, size_t from, size_t count, float* out) {
    if (a.size() != from + count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!TryParseFloat(a[from + i], out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

bool Button(const std::string& text, int& out) { return TryParseInt(text, out) && out >= 0 && out <= 2; }

std::string GuiCommand(const Args& a, bool run) {
    static const char* usage =
        "gui takes press T, type T TEXT, pick T N, toggle T on|off, mousedown T B, mouse X Y, click B, release, "
        "key Return|KeypadEnter, drag ID X Y W H, scroll T X Y, bar T V, rect T X Y W H, focus NAME or blur";
    if (a.empty()) return usage;
    const std::string& verb = a[0];
    auto* target = dynamic_cast<ScriptedGui*>(Current());
    // The cast gives null both when no GUI is set and when it is another kind. With run false a
    // null target is allowed, so every use of target below has to stay behind if (run).
    if (run && !target) return "gui: this run draws its GUI in a window, not from a script";
    if (verb == "press" && a.size() == 2) {
        if (run) target->Press(a[1]);
    } else if (verb == "type" && a.size() == 3) {
        if (run) target->Type(a[1], a[2]);
    } else if (verb == "pick" && a.size() == 3) {
        int n = 0;
        if (!TryParseInt(a[2], n) || n < 0) return "gui pick takes a target and an entry number from 0";
        if (run) target->Pick(a[1], n);
    } else if (verb == "toggle" && a.size() == 3 && (a[2] == "on" || a[2] == "off")) {
        if (run) target->SetToggle(a[1], a[2] == "on");
    } else if (verb == "mousedown" && a.size() == 3) {
        int b = 0;
        if (!Button(a[2], b)) return "gui mousedown takes a target and a button 0..2";
        if (run) target->MouseDownOn(a[1], b);
    } else if (verb == "mouse") {
        float v[2];
        // The branch tests only the verb, as Floats also checks the word count: "mouse 5" gets
        // this message and not the general usage.
        if (!Floats(a, 1, 2, v)) return "gui mouse takes X Y";
        if (run) target->SetMouse({v[0], v[1]});
    } else if (verb == "click" && a.size() == 2) {
        int b = 0;
        if (!Button(a[1], b)) return "gui click takes a button 0..2";
        if (run) target->MouseDown(b);
    } else if (verb == "release" && a.size() == 1) {
        if (run) target->MouseUp();
    } else if (verb == "key" && a.size() == 2 && (a[1] == "Return" || a[1] == "KeypadEnter")) {
        if (run) target->PressKey(a[1] == "Return" ? Key::Return : Key::KeypadEnter);
    } else if (verb == "drag") {
        int id = 0;
        float v[4];
        // The size test comes first because a[1] is read right after it. For "drag 3 10 20 200
        // 100" there are six words: the id is 3 and Floats takes the four from index 2.
        if (a.size() != 6 || !TryParseInt(a[1], id) || !Floats(a, 2, 4, v)) return "gui drag takes ID X Y W H";
        if (run) target->DragWindow(id, {v[0], v[1], v[2], v[3]});
    } else if (verb == "scroll" && a.size() == 4) {
        float v[2];
        if (!Floats(a, 2, 2, v)) return "gui scroll takes a target and X Y";
        if (run) target->Scroll(a[1], {v[0], v[1]});
    } else if (verb == "bar" && a.size() == 3) {
        float v[1];
        if (!Floats(a, 2, 1, v)) return "gui bar takes a target and a value";
        if (run) target->SetScrollbar(a[1], v[0]);
    } else if (verb == "rect") {
        float v[4];
        if (a.size() != 6 || !Floats(a, 2, 4, v)) return "gui rect takes a target and X Y W H";
        if (run) target->SetRect(a[1], {v[0], v[1], v[2], v[3]});
    } else if (verb == "focus" && a.size() == 2) {
        if (run) target->Focus(a[1]);
    } else if (verb == "blur" && a.size() == 1) {
        if (run) target->Blur();
    } else {
        // Unknown verbs end here, as do known ones whose branch also tests the word count or a
        // fixed word, such as "toggle T maybe".
        return usage;
    }
    return {};
}

}  // namespace

void RegisterGuiCommands() {
    // The check lets this be called more than once; an existing "gui" command is left in place.
    if (!HostScript::HasCommand("gui")) HostScript::RegisterCommand("gui", GuiCommand);
}

}  // namespace eng::gui
