#pragma once
// A text label. With rich text on, colour tags <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
// tint parts of the text; Plain() is the text as read, tags removed.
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

    // The text without its colour tags.
    std::string Plain() const;

    // The text cut into runs of one colour each (the label's colour where no tag says otherwise).
    struct Run {
        std::string text;
        Color color;
    };
    std::vector<Run> Runs() const;

    std::string DumpText() const override { return Plain(); }
};

// "#RRGGBB" or "#RRGGBBAA"; false when the text is neither.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace eng
