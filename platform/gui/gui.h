#pragma once
// The immediate-mode GUI the level editor draws with: one pass a frame, controls drawn and read
// in the same call. Coordinates are GUI pixels with the origin at the top left. The window host
// draws it with Dear ImGui; tests and headless runs drive it with ScriptedGui.
//
// The engine brackets its GUI phase (OnGUI of every component) with BeginPass and EndPass of the
// current implementation, so components simply draw between the two.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace eng::gui {

enum class Style { Default, Box, Button, ButtonRed, Label, LabelBold };
enum class Effect { Plain, Outlined, Shadowed };
enum class Key { Return, KeypadEnter };

class Gui {
public:
    virtual ~Gui() = default;

    // ---- the pass (called by the engine around the GUI phase)
    virtual void BeginPass() = 0;
    virtual void EndPass() = 0;

    // ---- facts of this pass
    virtual Vector2 ScreenSize() const = 0;
    // Inside a window's content: in that window's coordinates.
    virtual Vector2 MousePosition() const = 0;
    // Went down this frame (button 0..2).
    virtual bool MousePressed(int button) const = 0;
    // Any button released this frame.
    virtual bool MouseReleased() const = 0;
    virtual bool KeyPressed(Key key) const = 0;
    // A control reported a press or an edit earlier in this pass.
    virtual bool Changed() const = 0;

    // ---- identity scope for repeated labels ("+" on every row)
    virtual void PushId(std::string_view id) = 0;
    virtual void PopId() = 0;
    // ---- colour tint of the controls drawn until the matching pop
    virtual void PushColor(Color tint) = 0;
    virtual void PopColor() = 0;

    // ---- containers
    virtual void BeginArea(std::string_view id, Rect rect, Style style = Style::Default) = 0;
    virtual void EndArea() = 0;
    virtual void BeginRow() = 0;
    virtual void EndRow() = 0;
    // A scroll view; the caller holds the scroll offset and gets the new one back. A boxed one is
    // a list and scrolls sideways as well, to rows wider than itself.
    virtual Vector2 BeginScroll(std::string_view id, Vector2 scroll, Style style = Style::Default,
                                float height = 0) = 0;
    virtual void EndScroll() = 0;
    virtual void Space(float pixels) = 0;
    // The rectangle of the control drawn last (in its area's coordinates).
    virtual Rect LastRect() const = 0;
    // The given mouse button went down over the control drawn last, this frame.
    virtual bool LastItemPressed(int button) const = 0;

    // ---- layout controls (width or height 0: natural size)
    virtual void Label(std::string_view text, Style style = Style::Label, Effect effect = Effect::Plain,
                       float width = 0) = 0;
    virtual bool Button(std::string_view label, Style style = Style::Button, float width = 0,
                        float height = 0) = 0;
    virtual bool Toggle(std::string_view id, bool value, std::string_view text = {}) = 0;
    virtual std::string TextField(std::string_view id, std::string_view text, float width = 0,
                                  bool multiline = false) = 0;
    // A one-column list of entries; returns the selected index (-1 for none).
    virtual int SelectionList(std::string_view id, std::span<const std::string> entries, int selected,
                              Style style = Style::Button) = 0;

    // ---- controls at a fixed rectangle
    virtual void LabelAt(Rect rect, std::string_view text, Effect effect = Effect::Plain) = 0;
    virtual bool ButtonAt(Rect rect, std::string_view label) = 0;
    virtual float HScrollbarAt(std::string_view id, Rect rect, float value, float thumb, float left,
                               float right) = 0;

    // ---- a floating window the user can drag; returns its (possibly moved) rectangle
    virtual Rect Window(int id, Rect rect, std::string_view title, const std::function<void()>& content) = 0;

    // ---- named controls and keyboard focus
    virtual void NameNextControl(std::string_view name) = 0;
    // The name of the focused control; empty when none (or when it has no name).
    virtual std::string FocusedControl() const = 0;
    virtual void ClearFocus() = 0;
};

// The implementation components draw with; none until a host or test sets one.
Gui* Current();
void SetCurrent(Gui* gui);

// The label a control shows: the text before "##" (what follows only keeps ids apart). A label
// has no id: it shows its whole text, "##" and all.
std::string_view VisibleText(std::string_view label);

}  // namespace eng::gui
