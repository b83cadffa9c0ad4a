#pragma once
// The immediate-mode GUI drawn by Dear ImGui (the 1.86 library Debian ships). It owns its own
// ImGui context. The window host hands it the SDL and OpenGL backends' new-frame calls and draws
// the pass's draw data after the scene; without a backend (tests) it runs the real library with
// a fixed display size and throws the draw data away.
//
// Where ImGui and the editor's model differ:
//  - windows keep caller-held rectangles: the position is forced only when the caller's rectangle
//    differs from the one last returned (first show, a clamp), otherwise ImGui drags it;
//  - controls have names only as a record of this pass: the ImGui id stays stable, so a field
//    renamed every pass can still be typed into;
//  - a control drawn outside any area or window lands in one transparent full-screen window made
//    on demand, so a frame that draws nothing leaves ImGui with no windows at all.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/gui.h"

struct ImGuiContext;
struct ImFont;

namespace eng::gui {

class ImGuiGui : public Gui {
public:
    // Fonts are TrueType files; empty or missing ones fall back to ImGui's own font.
    ImGuiGui(const std::string& regularFont = {}, const std::string& boldFont = {}, float fontSize = 16);
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;

    // The backends' new-frame calls; without one the display is `headlessSize`, 1/60 s a frame.
    std::function<void()> beforeNewFrame;
    Vector2 headlessSize{1080, 1920};
    ImGuiContext* Context() const { return context_; }
    // Mistakes found at the end of a pass (scopes left open, pops without pushes), since the last call.
    std::vector<std::string> TakeFailures();
    // Texts of the labels and buttons of the last finished pass that do not fit where they were
    // drawn: a button narrower than its text, or a control running past the visible right edge
    // of its panel (a list's rows may: it scrolls sideways); each as "ImGui window name: text".
    const std::vector<std::string>& CutTexts() const { return cutDone_; }

    // ---- Gui
    void BeginPass() override;
    void EndPass() override;
    Vector2 ScreenSize() const override;
    Vector2 MousePosition() const override;
    bool MousePressed(int button) const override;
    bool MouseReleased() const override;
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
    Rect LastRect() const override;
    bool LastItemPressed(int button) const override;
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
    void ClearFocus() override;

private:
    enum class Scope { Root, Area, Child, Scroll, Row, Id, Window, Tint };
    struct Frame {
        Scope kind;
        bool rowStarted = false;  // rows: an item has been placed, so the next goes beside it
        int colours = 0;          // style colours pushed with this scope
        bool list = false;        // scroll views: a boxed list, which scrolls sideways
    };

    void EnsureWindow();
    // After a label or button: notes its text when the control does not show all of it.
    void NoteIfCut(std::string_view text, bool button);
    void BeforeItem();
    void AfterItem();
    void CloseScope(Scope kind, const char* what);
    void Fail(std::string message);
    bool InsideWindow() const;

    ImGuiContext* context_ = nullptr;
    ImFont* bold_ = nullptr;
    std::vector<Frame> stack_;
    std::vector<Vector2> origins_;
    std::unordered_map<unsigned, Vector2> scrolls_;
    std::unordered_map<int, Rect> windows_;
    std::vector<std::string> failures_;
    std::vector<std::string> cut_, cutDone_;
    std::string nextName_, focused_, focusedThisPass_;
    std::string scratch_;
    bool changed_ = false;
    bool inPass_ = false;
};

}  // namespace eng::gui
