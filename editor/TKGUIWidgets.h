#pragma once
// The editor inspectors' number fields: one number (TKGUIFloatWidget) and three in a row
// (TKGUIVector3Widget). Each keeps its own text between frames and reports a new value only when
// an edit is committed: the field loses focus, or Return, keypad Enter or a typed line break
// ends the edit. Only plain finite decimals are taken ("1", "-2.5", ".5"): a NaN, an infinity or
// a hex number would be written into a level file as a bare float that no reader accepts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace eng::gui {
class Gui;
}

class TKGUIFloatWidget {
public:
    TKGUIFloatWidget(std::string name, float defaultValue);

    // Draws the label and the field; returns the committed value.
    float OnDraw(eng::gui::Gui& gui);
    void SetValue(float value);
    void ParseTextValue(std::string text);

    // A plain decimal, optionally signed, with surrounding blanks allowed; none for anything
    // else, and for a number too large to be finite.
    static std::optional<float> ParseDecimal(std::string_view text);
    // The shortest plain decimal that reads back to the same value.
    static std::string DefaultText(float value);

    std::string m_Name;
    float m_Value = 0;
    std::string m_TextString;
    std::string m_PreviousTextString;
    std::string m_UniqueName;
};

class TKGUIVector3Widget {
public:
    // The id keeps several vector fields of one inspector apart.
    explicit TKGUIVector3Widget(std::string id = "Vector");

    eng::Vector3 Position() const { return m_Position; }
    // Stores the value and refreshes the three texts, only when it differs.
    void SetPosition(eng::Vector3 value);
    void UpdateStrings();
    // One row with X, Y and Z; each committed field sends the whole new position once.
    void OnDraw(eng::gui::Gui& gui);
    void SendOnPositionChanged(eng::Vector3 position);

    std::string m_Id;
    TKGUIFloatWidget m_XWidget{"X", 0}, m_YWidget{"Y", 0}, m_ZWidget{"Z", 0};
    eng::Vector3 m_Position;
    std::function<void(eng::Vector3)> OnPositionChanged;
};
