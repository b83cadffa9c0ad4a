/*
 * Draws a drop-down once per call and hands back the index to store; the static current names the
 * one open instance, so opening another closes this one at its next call.
 */
#include "editor/GUIPopup.h"

int GUIPopup::List(eng::gui::Gui& gui, std::string_view id, std::span<const std::string> entries, int selected) {
    int index = selected;
    if (isVisible) {
        int picked = gui.SelectionList(id, entries, selected);
        if (picked != selected && picked >= 0 && picked < static_cast<int>(entries.size())) {
            index = picked;
            current = nullptr;
        }
    }
    // Comes before the button, so a press reported on a release frame can still open the list.
    if (gui.MouseReleased() && current == this) current = nullptr;
    if (!isVisible) {
        bool inRange = selected >= 0 && selected < static_cast<int>(entries.size());
        std::string caption = (inRange ? entries[static_cast<size_t>(selected)] : std::string("?")) + "##" + std::string(id);
        if (gui.Button(caption)) {
            isClicked = !isClicked;
            current = this;
        }
    }
    isVisible = current == this;
    if (!isVisible) isClicked = false;
    return index;
}
