#pragma once
// The GUI of tests and headless runs. Nothing is drawn: each pass records its controls, and
// inputs queued before a pass (press a button, type into a field, pick an entry, drag a window)
// act on the controls of that pass. An input aimed at a control the pass did not draw is a
// failure, so a renamed or vanished button is caught rather than silently ignored.
//
// Targets name a control by its visible text (or id for fields and lists), by its raw label
// ("Rename##3"), or by its scope path ending in it ("Inspector/Rename"): scopes are areas,
// scroll views, pushed ids and window titles, joined by '/'. A target that matches two controls
// of one pass is a failure too.
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"

namespace eng::gui {

class ScriptedGui : public Gui {
public:
    enum class Kind { Area, Row, Scroll, Space, Label, Button, Toggle, TextField, SelectionList, Scrollbar, Window };

    struct Control {
        Kind kind = Kind::Label;
        std::string path;   // scopes the control was drawn in, joined by '/'
        std::string label;  // as passed (label, or id for fields, lists and areas)
        std::string name;   // from NameNextControl, if any
        Rect rect;          // given, or set by SetRect; zero otherwise
        Style style = Style::Default;
        Effect effect = Effect::Plain;
        Color tint = Color::White();
        std::string value;  // text of a field, "0"/"1" of a toggle, index of a list, entries...
        std::vector<std::string> entries;  // of a selection list
    };

    // ---- facts and inputs for the next pass
    void SetScreen(float width, float height) { screen_ = {width, height}; }
    void SetMouse(Vector2 position) { mouse_ = position; }
    void MouseDown(int button);
    void MouseUp() { pending_.released = true; }
    void PressKey(Key key);
    void Press(std::string target);
    void Type(std::string target, std::string text);
    void Pick(std::string target, int index);
    void SetToggle(std::string target, bool value);
    void MouseDownOn(std::string target, int button);
    void DragWindow(int id, Rect rect);
    void Scroll(std::string target, Vector2 offset);
    void SetScrollbar(std::string target, float value);
    void Focus(std::string name) { focused_ = std::move(name); }
    void Blur() { focused_.clear(); }
    // The layout rectangle a control reports from now on (headless layout has no sizes).
    void SetRect(std::string target, Rect rect);

    // ---- the record of the last finished pass
    const std::vector<Control>& Controls() const { return done_; }
    const Control* Find(std::string_view target) const;
    bool Has(std::string_view target) const { return Find(target) != nullptr; }
    // Visible texts of the labels and buttons drawn inside the area or window with this id/title.
    std::vector<std::string> TextsIn(std::string_view scope) const;
    // Inputs that reached no control, unbalanced scopes and similar mistakes, since the last call.
    std::vector<std::string> TakeFailures();
    long long Passes() const { return passes_; }
    bool InPass() const { return inPass_; }

    // ---- Gui
    void BeginPass() override;
    void EndPass() override;
    Vector2 ScreenSize() const override { return screen_; }
    Vector2 MousePosition() const override;
    bool MousePressed(int button) const override;
    bool MouseReleased() const override { return active_.released; }
    bool KeyPressed(Key key) const override;
    bool Changed() const override { return changed_; }
    void PushId(std::string_view id) override;
    void PopId() override;
    void PushColor(Color tint) override;
    void PopColor() override;
    void BeginArea(std::string_view id, Rect rect, Style style) override;
    void EndArea() override;
    void BeginRow() override;
    void EndRow() override;
    Vector2 BeginScroll(std::string_view id, Vector2 scroll, Style style, float height) override;
    void EndScroll() override;
    void Space(float pixels) override;
    Rect LastRect() const override { return lastRect_; }
    bool LastItemPressed(int button) const override { return lastPressedButton_ == button; }
    void Label(std::string_view text, Style style, Effect effect, float width) override;
    bool Button(std::string_view label, Style style, float width, float height) override;
    bool Toggle(std::string_view id, bool value, std::string_view text) override;
    std::string TextField(std::string_view id, std::string_view text, float width, bool multiline) override;
    int SelectionList(std::string_view id, std::span<const std::string> entries, int selected, Style style) override;
    void LabelAt(Rect rect, std::string_view text, Effect effect) override;
    bool ButtonAt(Rect rect, std::string_view label) override;
    float HScrollbarAt(std::string_view id, Rect rect, float value, float thumb, float left, float right) override;
    Rect Window(int id, Rect rect, std::string_view title, const std::function<void()>& content) override;
    void NameNextControl(std::string_view name) override { nextName_ = std::string(name); }
    std::string FocusedControl() const override { return focused_; }
    void ClearFocus() override { focused_.clear(); }

private:
    enum class Action { Press, Type, Pick, Toggle, MouseDownOn, Drag, Scroll, Scrollbar };
    struct Input {
        Action action;
        std::string target;
        std::string text;
        int number = 0;
        float value = 0;
        Rect rect;
        Vector2 offset;
        bool consumed = false;
        std::string consumedBy;
    };
    struct PassFacts {
        bool down[3] = {false, false, false};
        bool released = false;
        bool keys[2] = {false, false};
    };
    enum class ScopeKind { Area, Row, Scroll, Id, Window };
    struct Scope {
        ScopeKind kind;
        std::string name;
        Vector2 origin;  // windows and areas: where their content starts on screen
        Rect rect{};     // scroll views: their own rectangle, the last item once they end
    };

    // Records a control and returns the index of the input of `action` aimed at it, if any.
    Control& Record(Kind kind, std::string_view label, std::optional<Rect> rect);
    Input* Claim(Action action, const Control& c);
    bool Matches(const std::string& target, const Control& c) const;
    std::string Path() const;
    void Fail(std::string message);
    Vector2 Origin() const;

    Vector2 screen_{1080, 1920};
    // off the screen until a test or script puts the pointer somewhere: a run that never moved
    // it has it over no control
    Vector2 mouse_{-1, -1};
    PassFacts pending_, active_;
    std::vector<Input> queued_, inputs_;
    std::vector<std::pair<std::string, Rect>> rects_;
    std::vector<Scope> scopes_;
    std::vector<Color> tints_;
    std::vector<Control> record_, done_;
    std::vector<std::string> failures_;
    std::string nextName_, focused_;
    Rect lastRect_;
    int lastPressedButton_ = -1;
    bool changed_ = false;
    bool inPass_ = false;
    long long passes_ = 0;
};

// A headless engine draws into a scripted GUI of its own unless one is already current; the
// engine installs it when it starts and removes it when it shuts down.
void InstallHeadlessGui();
void RemoveHeadlessGui();

}  // namespace eng::gui
