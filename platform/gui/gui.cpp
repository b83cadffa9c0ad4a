/*
 * Holds the process-wide pointer to the GUI in use, which is not owned here.
 */
#include "platform/gui/gui.h"

namespace eng::gui {

namespace {
Gui* current = nullptr;
}

Gui* Current() { return current; }
void SetCurrent(Gui* gui) { current = gui; }

// "+##row1" shows as "+", and "##row1" as nothing.
std::string_view VisibleText(std::string_view label) {
    size_t hash = label.find("##");
    return hash == std::string_view::npos ? label : label.substr(0, hash);
}

}  // namespace eng::gui
