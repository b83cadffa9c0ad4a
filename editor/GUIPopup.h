#pragma once
// A drop-down drawn in the layout: a button showing the chosen entry; pressed, it opens a
// one-column list in its place, where a pick chooses and closes. A mouse release anywhere
// closes an open list. One drop-down is open at a time.
#include <span>
#include <string>

#include "platform/gui/gui.h"

class GUIPopup {
public:
    // Returns the chosen index. An index outside the entries shows "?" and stays as it is.
    int List(eng::gui::Gui& gui, std::string_view id, std::span<const std::string> entries, int selected);

    bool isVisible = false;
    bool isClicked = false;
    static inline const GUIPopup* current = nullptr;

    ~GUIPopup() {
        if (current == this) current = nullptr;
    }
};
