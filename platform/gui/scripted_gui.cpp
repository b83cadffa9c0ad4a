/*
 * Stands in for a drawn GUI: nothing is painted, and the controls of a pass are recorded while
 * scripted inputs are played to them. Inputs wait in queued_ and pending_ until BeginPass takes
 * them over; each control then goes through Record and uses Claim to take the input aimed at it.
 * EndPass reports inputs that no control took and publishes the record, which Find and TextsIn
 * read. The functions at the end install one such GUI as the current one and remove it again.
 */
#include "platform/gui/scripted_gui.h"

#include <algorithm>
#include <memory>

#include "platform/log/log.h"
#include "platform/text/format.h"

namespace eng::gui {

namespace {

// Indexed by the number of an Action, so the order here must follow that enum.
const char* ActionName(int a) {
    static const char* names[] = {"press", "type into", "pick in", "toggle", "mouse down on", "drag window",
                                  "scroll", "move scrollbar"};
    return names[a];
}

}  // namespace

// ------------------------------------------------------------------ inputs

void ScriptedGui::MouseDown(int button) {
    // A button outside 0 to 2 is ignored, which keeps the index inside the array.
    if (button >= 0 && button < 3) pending_.down[button] = true;
}

void ScriptedGui::PressKey(Key key) { pending_.keys[key == Key::Return ? 0 : 1] = true; }

// The target is not checked here. Whether it names a control is known once a pass has drawn, so a
// wrong one shows up as a failure in EndPass.
void ScriptedGui::Press(std::string target) { queued_.push_back({Action::Press, std::move(target)}); }

void ScriptedGui::Type(std::string target, std::string text) {
    Input in{Action::Type, std::move(target)};
    in.text = std::move(text);
    queued_.push_back(std::move(in));
}

void ScriptedGui::Pick(std::string target, int index) {
    Input in{Action::Pick, std::move(target)};
    in.number = index;
    queued_.push_back(std::move(in));
}

void ScriptedGui::SetToggle(std::string target, bool value) {
    Input in{Action::Toggle, std::move(target)};
    // The toggle is set to this state, not flipped, so the same input gives the same result
    // whatever the state was.
    in.number = value ? 1 : 0;
    queued_.push_back(std::move(in));
}

void ScriptedGui::MouseDownOn(std::string target, int button) {
    Input in{Action::MouseDownOn, std::move(target)};
    in.number = button;
    queued_.push_back(std::move(in));
}

void ScriptedGui::DragWindow(int id, Rect rect) {
    // Window records its id as the label, so the number written as text is the target.
    Input in{Action::Drag, std::to_string(id)};
    in.rect = rect;
    queued_.push_back(std::move(in));
}

void ScriptedGui::Scroll(std::string target, Vector2 offset) {
    Input in{Action::Scroll, std::move(target)};
    in.offset = offset;
    queued_.push_back(std::move(in));
}

void ScriptedGui::SetScrollbar(std::string target, float value) {
    Input in{Action::Scrollbar, std::move(target)};
    in.value = value;
    queued_.push_back(std::move(in));
}

// One rectangle is kept per target, and a second call replaces it. BeginPass does not clear them,
// so they also serve later passes.
void ScriptedGui::SetRect(std::string target, Rect rect) {
    for (auto& [t, r] : rects_)
        if (t == target) {
            r = rect;
            return;
        }
    rects_.emplace_back(std::move(target), rect);
}

// ------------------------------------------------------------------ the pass

void ScriptedGui::BeginPass() {
    if (inPass_) EndPass();
    inPass_ = true;
    ++passes_;
    // Mouse-downs and keys hold for exactly one pass: what was pending becomes active, and
    // pending_ starts empty.
    active_ = pending_;
    pending_ = {};
    inputs_.clear();
    // inputs_ was just emptied, so the swap also empties the queue. An input queued while this
    // pass is drawn waits for the next one.
    std::swap(inputs_, queued_);
    record_.clear();
    scopes_.clear();
    tints_.clear();
    nextName_.clear();
    lastRect_ = {};
    lastPressedButton_ = -1;
    changed_ = false;
}

void ScriptedGui::EndPass() {
    if (!inPass_) return;
    inPass_ = false;
    if (!scopes_.empty()) Fail(Format("gui: {0} scope(s) left open at the end of the pass, innermost \"{1}\"",
                                      scopes_.size(), scopes_.back().name));
    if (!tints_.empty()) Fail("gui: a colour tint was pushed and not popped");
    // An input still unclaimed found no control in this pass. It is reported and dropped, not kept
    // for a later pass.
    for (auto& in : inputs_)
        if (!in.consumed)
            Fail(Format("gui: no control \"{0}\" to {1} in this pass", in.target, ActionName(int(in.action))));
    inputs_.clear();
    // Until this swap, Find and TextsIn still answer from the pass before, so they do not see a
    // half-drawn one.
    std::swap(done_, record_);
}

void ScriptedGui::Fail(std::string message) {
    Log::Error(message);
    failures_.push_back(std::move(message));
}

std::vector<std::string> ScriptedGui::TakeFailures() {
    std::vector<std::string> out;
    std::swap(out, failures_);
    return out;
}

// The innermost window or area sets the origin; ids, rows and scroll views in between do not shift
// it.
Vector2 ScriptedGui::Origin() const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->kind == ScopeKind::Window || it->kind == ScopeKind::Area) return it->origin;
    return {};
}

Vector2 ScriptedGui::MousePosition() const { return mouse_ - Origin(); }

bool ScriptedGui::MousePressed(int button) const { return button >= 0 && button < 3 && active_.down[button]; }

bool ScriptedGui::KeyPressed(Key key) const { return active_.keys[key == Key::Return ? 0 : 1]; }

std::string ScriptedGui::Path() const {
    std::string p;
    for (const auto& s : scopes_) {
        // Rows are left out, so putting controls in a row does not change their paths.
        if (s.kind == ScopeKind::Row) continue;
        if (!p.empty()) p += '/';
        p += s.name;
    }
    return p;
}

// A target fits by the full label, the visible text, the whole path or the end of the path. For a
// label Play in Main/Tiles, both "Play" and "Tiles/Play" fit.
bool ScriptedGui::Matches(const std::string& target, const Control& c) const {
    std::string_view visible = VisibleText(c.label);
    if (target == c.label || target == visible) return true;
    if (c.path.empty()) return false;
    for (std::string_view last : {std::string_view(c.label), visible}) {
        std::string full = c.path + "/" + std::string(last);
        if (full == target) return true;
        // The target has to start at a slash: "iles/Play" is the end of "Main/Tiles/Play" but
        // follows a T, so it does not fit. The size test keeps the index of that slash from going
        // below zero.
        if (full.size() > target.size() && full.compare(full.size() - target.size(), target.size(), target) == 0 &&
            full[full.size() - target.size() - 1] == '/')
            return true;
    }
    return false;
}

// Adds the control to the record with the path, tint and name in force now. The reference returned
// is to the newest entry, and callers fill it in before another control is recorded.
ScriptedGui::Control& ScriptedGui::Record(Kind kind, std::string_view label, std::optional<Rect> rect) {
    Control c;
    c.kind = kind;
    c.path = Path();
    c.label = std::string(label);
    c.name = std::move(nextName_);
    // A moved-from string need not be empty, so it is cleared to keep the name from reaching the
    // next control.
    nextName_.clear();
    if (!tints_.empty()) c.tint = tints_.back();
    if (rect) {
        c.rect = *rect;
    } else {
        // Without a rectangle from the caller, one given by SetRect is used. If several targets
        // fit, the last one wins.
        for (const auto& [t, r] : rects_)
            if (Matches(t, c)) c.rect = r;
    }
    lastRect_ = c.rect;
    lastPressedButton_ = -1;
    record_.push_back(std::move(c));
    Control& out = record_.back();
    // a mouse-down aimed at this control makes it "the last item pressed"
    if (Input* in = Claim(Action::MouseDownOn, out)) lastPressedButton_ = in->number;
    return out;
}

// Takes the first unused input of this action that names the control. A second one for the same
// control stays unused, so two presses of Play queued together press it once, and the other is
// reported unless a later control also fits.
ScriptedGui::Input* ScriptedGui::Claim(Action action, const Control& c) {
    Input* found = nullptr;
    for (auto& in : inputs_) {
        if (in.action != action || !Matches(in.target, c)) continue;
        // A control claims an action once, so a used input that fits again was taken by another
        // control. The target is ambiguous; the first control keeps the input.
        if (in.consumed) {
            Fail(Format("gui: \"{0}\" names more than one control in this pass ({1} and {2}/{3})", in.target,
                        in.consumedBy, c.path, c.label));
            continue;
        }
        if (!found) {
            in.consumed = true;
            in.consumedBy = c.path + "/" + c.label;
            found = &in;
        }
    }
    return found;
}

// ------------------------------------------------------------------ scopes

void ScriptedGui::PushId(std::string_view id) { scopes_.push_back({ScopeKind::Id, std::string(id), Origin()}); }

void ScriptedGui::PopId() {
    if (scopes_.empty() || scopes_.back().kind != ScopeKind::Id) return Fail("gui: PopId without PushId");
    scopes_.pop_back();
}

void ScriptedGui::PushColor(Color tint) { tints_.push_back(tint); }

void ScriptedGui::PopColor() {
    if (tints_.empty()) return Fail("gui: PopColor without PushColor");
    tints_.pop_back();
}

void ScriptedGui::BeginArea(std::string_view id, Rect rect, Style style) {
    // Recorded before the scope is pushed, so an area's path names what encloses it and not the
    // area itself.
    Record(Kind::Area, id, rect).style = style;
    scopes_.push_back({ScopeKind::Area, std::string(id), Vector2{rect.x, rect.y}});
}

void ScriptedGui::EndArea() {
    if (scopes_.empty() || scopes_.back().kind != ScopeKind::Area) return Fail("gui: EndArea without BeginArea");
    scopes_.pop_back();
}

void ScriptedGui::BeginRow() { scopes_.push_back({ScopeKind::Row, "row", Origin()}); }

void ScriptedGui::EndRow() {
    if (scopes_.empty() || scopes_.back().kind != ScopeKind::Row) return Fail("gui: EndRow without BeginRow");
    scopes_.pop_back();
}

Vector2 ScriptedGui::BeginScroll(std::string_view id, Vector2 scroll, Style style, float height) {
    Control& c = Record(Kind::Scroll, id, std::nullopt);
    c.style = style;
    if (Input* in = Claim(Action::Scroll, c)) {
        scroll = in->offset;
        changed_ = true;
    }
    c.value = Format("{0},{1}", scroll.x, scroll.y);
    // Kept in the scope because the controls inside overwrite lastRect_; EndScroll puts it back.
    Rect own = c.rect;
    scopes_.push_back({ScopeKind::Scroll, std::string(id), Origin(), own});
    return scroll;
}

void ScriptedGui::EndScroll() {
    if (scopes_.empty() || scopes_.back().kind != ScopeKind::Scroll) return Fail("gui: EndScroll without BeginScroll");
    // as a drawn GUI does, the scroll view becomes the last item
    lastRect_ = scopes_.back().rect;
    lastPressedButton_ = -1;
    scopes_.pop_back();
}

// A space is recorded like a control, so it too becomes the last item and clears the last pressed
// button.
void ScriptedGui::Space(float pixels) { Record(Kind::Space, "", std::nullopt).value = Format("{0}", pixels); }

// ------------------------------------------------------------------ controls

void ScriptedGui::Label(std::string_view text, Style style, Effect effect, float width) {
    Control& c = Record(Kind::Label, text, std::nullopt);
    c.style = style;
    c.effect = effect;
}

bool ScriptedGui::Button(std::string_view label, Style style, float width, float height) {
    Control& c = Record(Kind::Button, label, std::nullopt);
    c.style = style;
    // True only in a pass where a press was aimed at this button, as a real click would be.
    if (!Claim(Action::Press, c)) return false;
    changed_ = true;
    return true;
}

bool ScriptedGui::Toggle(std::string_view id, bool value, std::string_view text) {
    Control& c = Record(Kind::Toggle, id, std::nullopt);
    if (Input* in = Claim(Action::Toggle, c)) {
        bool v = in->number != 0;
        // Setting the state it already has uses up the input but does not count as a change.
        if (v != value) changed_ = true;
        value = v;
    }
    c.value = value ? "1" : "0";
    return value;
}

std::string ScriptedGui::TextField(std::string_view id, std::string_view text, float width, bool multiline) {
    Control& c = Record(Kind::TextField, id, std::nullopt);
    std::string out(text);
    if (Input* in = Claim(Action::Type, c)) {
        if (in->text != out) changed_ = true;
        // The typed text replaces the whole content; it is not added to the end.
        out = in->text;
        // Typing moves the focus as a click into the field would, but FocusedControl answers with
        // names, so a field without one leaves the focus where it was.
        if (!c.name.empty()) focused_ = c.name;
    }
    c.value = out;
    return out;
}

int ScriptedGui::SelectionList(std::string_view id, std::span<const std::string> entries, int selected, Style style) {
    Control& c = Record(Kind::SelectionList, id, std::nullopt);
    c.style = style;
    // Copied, so the record can still be read when the caller's entries are gone.
    c.entries.assign(entries.begin(), entries.end());
    if (Input* in = Claim(Action::Pick, c)) {
        // A bad index leaves the selection alone. The input is used up already, so EndPass does
        // not report it a second time.
        if (in->number < 0 || in->number >= int(entries.size())) {
            Fail(Format("gui: \"{0}\" has no entry {1} (it has {2})", in->target, in->number, entries.size()));
        } else {
            if (in->number != selected) changed_ = true;
            selected = in->number;
        }
    }
    c.value = std::to_string(selected);
    return selected;
}

void ScriptedGui::LabelAt(Rect rect, std::string_view text, Effect effect) {
    Record(Kind::Label, text, rect).effect = effect;
}

bool ScriptedGui::ButtonAt(Rect rect, std::string_view label) {
    Control& c = Record(Kind::Button, label, rect);
    if (!Claim(Action::Press, c)) return false;
    changed_ = true;
    return true;
}

float ScriptedGui::HScrollbarAt(std::string_view id, Rect rect, float value, float thumb, float left, float right) {
    Control& c = Record(Kind::Scrollbar, id, rect);
    if (Input* in = Claim(Action::Scrollbar, c)) {
        // the thumb's left edge stays within the bar, as a dragged thumb would
        float lo = std::min(left, right), hi = std::max(left, right) - thumb;
        // From 0 to 10 with a thumb of 2, a request for 9.5 becomes 8. A thumb of 12 would put hi
        // at -2; the inner max lifts it to lo, since clamp needs bounds in order.
        float v = std::clamp(in->value, lo, std::max(lo, hi));
        if (v != value) changed_ = true;
        value = v;
    }
    c.value = Format("{0}", value);
    return value;
}

// Two names are in play: the window itself is recorded under its id, while its title leads the
// path of its content. Window 3 titled Header is dragged as "3", and a button in it is found as
// "Header/Play".
Rect ScriptedGui::Window(int id, Rect rect, std::string_view title, const std::function<void()>& content) {
    Control& c = Record(Kind::Window, std::to_string(id), rect);
    c.value = std::string(title);
    if (Input* in = Claim(Action::Drag, c)) {
        rect = in->rect;
        record_.back().rect = rect;
    }
    scopes_.push_back({ScopeKind::Window, std::string(title), Vector2{rect.x, rect.y}});
    // The depth includes the window's own scope, so the loop below removes that one as well as
    // those left open. With two scopes around the window the depth is 3, and 2 remain.
    size_t depth = scopes_.size();
    if (content) content();
    if (scopes_.size() != depth) Fail(Format("gui: window \"{0}\" left scopes open", title));
    while (scopes_.size() >= depth) scopes_.pop_back();
    return rect;
}

// ------------------------------------------------------------------ reading the record

const ScriptedGui::Control* ScriptedGui::Find(std::string_view target) const {
    std::string t(target);
    // The first fit in drawing order is returned, or null. The pointer is into the finished
    // record, so it should not be kept across passes.
    for (const auto& c : done_)
        if (Matches(t, c)) return &c;
    return nullptr;
}

std::vector<std::string> ScriptedGui::TextsIn(std::string_view scope) const {
    std::vector<std::string> out;
    std::string s(scope);
    for (const auto& c : done_) {
        if (c.kind != Kind::Label && c.kind != Kind::Button) continue;
        // Slashes at both ends make whole path parts match: "Tiles" is found in "Main/Tiles/3" but
        // not in "Main/Tiles2".
        std::string padded = "/" + c.path + "/";
        if (padded.find("/" + s + "/") == std::string::npos) continue;
        out.emplace_back(c.kind == Kind::Label ? std::string_view(c.label) : VisibleText(c.label));
    }
    return out;
}

// ------------------------------------------------------------------ the headless engine's GUI

namespace {
// Owns the GUI, while SetCurrent is given just the bare pointer.
std::unique_ptr<ScriptedGui> headless;
}

void InstallHeadlessGui() {
    // A GUI that is already current is kept, so a second call changes nothing.
    if (Current()) return;
    headless = std::make_unique<ScriptedGui>();
    SetCurrent(headless.get());
}

void RemoveHeadlessGui() {
    // Unset before the object is destroyed, or the current pointer would be left dangling. If
    // another GUI has been made current since, it stays.
    if (headless && Current() == headless.get()) SetCurrent(nullptr);
    headless.reset();
}

}  // namespace eng::gui
