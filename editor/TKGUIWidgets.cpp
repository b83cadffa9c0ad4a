/*
 * Implements the number fields as text that becomes a value only on commit. OnDraw lets the GUI
 * edit the text, checks whether the field still has the focus, and parses the text once it has
 * lost it. The vector widget draws three such fields and compares each returned number with its
 * stored position to find out what changed.
 */
#include "editor/TKGUIWidgets.h"

#include <charconv>
#include <cmath>
#include <random>

#include "editor/TKEditorUtility.h"
#include "platform/gui/gui.h"

using eng::gui::Effect;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TKGUIFloatWidget::TKGUIFloatWidget(std::string name, float defaultValue)
    : m_Name(std::move(name)), m_Value(defaultValue), m_TextString(DefaultText(defaultValue)) {
    static std::mt19937 rng{std::random_device{}()};
    m_UniqueName = "TKGUIFloatWidget" + m_Name + std::to_string(std::uniform_int_distribution<int>(0, 999999998)(rng));
}

std::optional<float> TKGUIFloatWidget::ParseDecimal(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string_view body = text;
    // The sign is taken off here because from_chars refuses a leading plus; the last line puts a
    // minus back.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    // digits, at most one point, at least one digit: nothing else (no exponent, hex, nan, inf)
    bool digit = false, point = false;
    for (char c : body) {
        if (IsDigit(c)) digit = true;
        else if (c == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (!digit) return std::nullopt;
    std::string plain(body);
    float v = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(v)) return std::nullopt;
    return text.front() == '-' ? -v : v;
}

std::string TKGUIFloatWidget::DefaultText(float value) {
    if (!std::isfinite(value)) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    // A negative zero prints as "-0", which would look like an edit in the field.
    if (s == "-0") s = "0";
    return s;
}

void TKGUIFloatWidget::SetValue(float value) {
    m_Value = value;
    m_TextString = DefaultText(value);
}

void TKGUIFloatWidget::ParseTextValue(std::string text) {
    m_TextString = std::move(text);
    if (auto v = ParseDecimal(m_TextString)) m_Value = *v;
    m_PreviousTextString = m_TextString;
}

float TKGUIFloatWidget::OnDraw(eng::gui::Gui& gui) {
    gui.BeginRow();
    TKUtility::Label(gui, m_Name + ":", Effect::Outlined);
    // The name is the field's place in this pass, so it stays the same between frames while the
    // same fields are drawn in the same order. The focus checks below rely on that.
    m_UniqueName = "TKGUIFloatWidget" + std::to_string(TKUtility::DrawCalls++);
    gui.NameNextControl(m_UniqueName);
    m_TextString = gui.TextField(m_Name, m_TextString, 46);
    gui.EndRow();

    if (gui.FocusedControl() == m_UniqueName) {
        bool loseFocus = false;
        if (auto nl = m_TextString.find_first_of("\r\n"); nl != std::string::npos) {
            std::erase_if(m_TextString, [](char c) { return c == '\n' || c == '\r'; });
            loseFocus = true;
        }
        if (gui.KeyPressed(eng::gui::Key::Return) || loseFocus || gui.KeyPressed(eng::gui::Key::KeypadEnter))
            gui.ClearFocus();
    }
    // Text that does not parse, such as "1e3", leaves the old value in force. It is still
    // remembered as seen, so it is not parsed again every frame.
    if (gui.FocusedControl() != m_UniqueName && m_TextString != m_PreviousTextString) {
        if (auto v = ParseDecimal(m_TextString)) m_Value = *v;
        m_PreviousTextString = m_TextString;
    }
    return m_Value;
}

// ------------------------------------------------------------------ vector

TKGUIVector3Widget::TKGUIVector3Widget(std::string id) : m_Id(std::move(id)) {}

void TKGUIVector3Widget::SetPosition(eng::Vector3 value) {
    eng::Vector3 d = value - m_Position;
    // Differences shorter than 0.00001 count as equal, which keeps a half-typed text from being
    // overwritten when a view sets the same position again. No callback is sent from here.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
    m_Position = value;
    UpdateStrings();
}

void TKGUIVector3Widget::UpdateStrings() {
    m_XWidget.SetValue(m_Position.x);
    m_YWidget.SetValue(m_Position.y);
    m_ZWidget.SetValue(m_Position.z);
}

void TKGUIVector3Widget::SendOnPositionChanged(eng::Vector3 position) {
    if (OnPositionChanged) OnPositionChanged(position);
}

void TKGUIVector3Widget::OnDraw(eng::gui::Gui& gui) {
    gui.PushId(m_Id);
    gui.BeginRow();
    float x = m_XWidget.OnDraw(gui);
    // From (1, 2, 3), committing 5 in X sends (5, 2, 3). Y and Z are compared only after that
    // call.
    if (x != m_Position.x) {
        m_Position.x = x;
        SendOnPositionChanged(m_Position);
    }
    float y = m_YWidget.OnDraw(gui);
    if (y != m_Position.y) {
        m_Position.y = y;
        SendOnPositionChanged(m_Position);
    }
    float z = m_ZWidget.OnDraw(gui);
    if (z != m_Position.z) {
        m_Position.z = z;
        SendOnPositionChanged(m_Position);
    }
    gui.EndRow();
    gui.PopId();
}
