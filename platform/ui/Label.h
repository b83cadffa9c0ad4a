#pragma once
// A text label. With rich text on, tags style parts of the text: <color=#RRGGBB> or
// <color=#RRGGBBAA> ... </color> tint them, <size=N> ... </size> sets their font size (in the
// label's own units), <b> ... </b> makes them bold and <i> ... </i> slanted. Plain() is the text
// as read, tags removed. A tag that is none of these, or a closing tag with nothing open, is text.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class Label : public Component {
    ENG_CLASS("eng.Label")

    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Drawn smaller when the text would not fit its box (never larger than its size).
    bool bestFit = false;

    // The text without its tags.
    std::string Plain() const;

    // The text cut into runs of one style each (the label's colour and size where no tag says
    // otherwise).
    struct Run {
        std::string text;
        Color color;
        float size = 0;
        bool bold = false;
        bool italic = false;
    };
    std::vector<Run> Runs() const;

    std::string DumpText() const override { return Plain(); }
};

// "#RRGGBB" or "#RRGGBBAA"; false when the text is neither.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace eng
