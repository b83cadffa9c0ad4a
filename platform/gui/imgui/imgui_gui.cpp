/*
 * Draws the GUI with Dear ImGui, in a context of its own. BeginPass starts an ImGui frame, the
 * scope and control calls fill it, and EndPass closes what is still open and renders. In between,
 * stack_ mirrors the open ImGui scopes, so CloseScope can turn a closing call that does not fit
 * into a recorded failure instead of passing it on to ImGui. Controls laid out in the flow run
 * BeforeItem, the ImGui call, then AfterItem; that order matters because the last step asks ImGui
 * about the item just drawn. Focus names and cut texts are gathered during one pass and read after
 * it.
 */
#include "platform/gui/imgui/imgui_gui.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/text/format.h"

namespace eng::gui {

namespace {

ImVec2 V(Vector2 v) { return {v.x, v.y}; }
ImVec4 C(Color c) { return {c.r, c.g, c.b, c.a}; }

// Clicking an area must not raise it above the others, or the full-screen root window could cover
// what is drawn on top of it.
constexpr ImGuiWindowFlags kAreaFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                        ImGuiWindowFlags_NoFocusOnAppearing;

const ImVec4 kRed{0.9f, 0.15f, 0.1f, 1.0f};

}  // namespace

// The context that was current before is put back at the end, so making this object does not
// disturb another ImGui user. When there was none, the new context stays current.
ImGuiGui::ImGuiGui(const std::string& regularFont, const std::string& boldFont, float fontSize) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window positions are the caller's, never a file's
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = false;
    // The error_code form of exists reports a file system error as "not there" instead of
    // throwing. The regular font is added first because ImGui takes the first font of the atlas as
    // its default.
    std::error_code ec;
    if (!regularFont.empty() && std::filesystem::exists(regularFont, ec))
        io.Fonts->AddFontFromFileTTF(regularFont.c_str(), fontSize);
    else
        io.Fonts->AddFontDefault();
    // bold_ stays null when the file is missing, and Label then draws bold text in the regular
    // font.
    if (!boldFont.empty() && std::filesystem::exists(boldFont, ec))
        bold_ = io.Fonts->AddFontFromFileTTF(boldFont.c_str(), fontSize);
    ImGui::StyleColorsDark();
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiGui::~ImGuiGui() {
    if (inPass_) {
        ImGui::SetCurrentContext(context_);
        ImGui::EndFrame();
    }
    ImGui::DestroyContext(context_);
}

// Hands the list over and leaves an empty one behind, so a failure is returned once.
std::vector<std::string> ImGuiGui::TakeFailures() {
    std::vector<std::string> out;
    std::swap(out, failures_);
    return out;
}

void ImGuiGui::Fail(std::string message) {
    Log::Error(message);
    failures_.push_back(std::move(message));
}

// ------------------------------------------------------------------ the pass

void ImGuiGui::BeginPass() {
    // A pass left open is finished first: ImGui needs the old frame ended before a new one, and
    // its unclosed scopes still get reported.
    if (inPass_) EndPass();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The hook runs after the context switch because backends write to the current context.
    // Without it, the display size and time step have to be set here before NewFrame.
    if (beforeNewFrame) {
        beforeNewFrame();
    } else {
        io.DisplaySize = V(headlessSize);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // NewFrame insists on a built font atlas, which a renderer backend would normally see to.
        // Asking for the pixels builds it; the pixels themselves are not used.
        if (!io.Fonts->IsBuilt()) io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ImGui::NewFrame();
    inPass_ = true;
    changed_ = false;
    // The name noted during the last pass becomes the answer for this one, so FocusedControl lags
    // one pass behind and stays the same while a pass is being drawn.
    focused_ = focusedThisPass_;
    focusedThisPass_.clear();
    nextName_.clear();
    stack_.clear();
    origins_.clear();
    cut_.clear();
}

void ImGuiGui::EndPass() {
    if (!inPass_) return;
    ImGui::SetCurrentContext(context_);
    bool unbalanced = false;
    // The root window is opened on demand and has no closing call, so finding it here is normal.
    // Another kind of scope means the caller forgot to close it; it is closed anyway so that
    // ImGui's own stacks balance before Render.
    while (!stack_.empty()) {
        Scope k = stack_.back().kind;
        if (k != Scope::Root) unbalanced = true;
        CloseScope(k, nullptr);
    }
    if (unbalanced) Fail("gui: scopes or tints left open at the end of the pass");
    // Publishes the finished list for CutTexts; BeginPass clears the one swapped back.
    cutDone_.swap(cut_);
    ImGui::Render();
    inPass_ = false;
}

// Child and Scroll need no test, since both are opened inside one of these three kinds.
bool ImGuiGui::InsideWindow() const {
    for (const auto& f : stack_)
        if (f.kind == Scope::Root || f.kind == Scope::Area || f.kind == Scope::Window) return true;
    return false;
}

// Must run straight after the ImGui call, as it measures ImGui's last item. A button is judged by
// its visible text, and an empty text is never noted.
void ImGuiGui::NoteIfCut(std::string_view text, bool button) {
    if (button) text = VisibleText(text);
    if (text.empty()) return;
    bool inList = false;
    // The nearest scope that is not an id, a tint or a row decides whether this is a row of a
    // boxed list, which may run past the right edge because it scrolls sideways.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->kind != Scope::Id && it->kind != Scope::Tint && it->kind != Scope::Row) {
            inList = it->kind == Scope::Scroll && it->list;
            break;
        }
    const float slack = 0.5f;
    bool cut = !inList && ImGui::GetItemRectMax().x > ImGui::GetCurrentWindow()->InnerClipRect.Max.x + slack;
    if (button) {
        // The text needs its own width plus the padding on both sides. With a padding of 4, a text
        // 80 wide needs 88: a button 87 wide is noted, while one of 87.5 is within the slack.
        float need = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x + 2 * ImGui::GetStyle().FramePadding.x;
        cut = cut || need > ImGui::GetItemRectSize().x + slack;
    }
    if (cut) cut_.push_back(std::string(ImGui::GetCurrentWindow()->Name) + ": " + std::string(text));
}

// Opens the full-screen root window unless a root, area or window is already open. It stays on the
// stack until EndPass, so later loose controls share it.
void ImGuiGui::EnsureWindow() {
    if (InsideWindow()) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
    ImGui::Begin("##gui-root", nullptr, kAreaFlags | ImGuiWindowFlags_NoBackground);
    stack_.push_back({Scope::Root});
    origins_.push_back({0, 0});
}

void ImGuiGui::BeforeItem() {
    EnsureWindow();
    // ids and tints pushed inside a row still lay their controls out along it
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->kind == Scope::Id || it->kind == Scope::Tint) continue;
        if (it->kind == Scope::Row) {
            if (it->rowStarted) ImGui::SameLine();
            it->rowStarted = true;
        }
        break;
    }
}

// A name given by NameNextControl holds for one control: it is noted if that control is active,
// then dropped. This has to follow the control directly, because IsItemActive speaks of the last
// item.
void ImGuiGui::AfterItem() {
    if (!nextName_.empty()) {
        if (ImGui::IsItemActive()) focusedThisPass_ = nextName_;
        nextName_.clear();
    }
}

// Closes the innermost scope if it is of the given kind. Otherwise nothing is popped, and the
// mismatch is reported when `what` names the call; a null `what` keeps it quiet.
void ImGuiGui::CloseScope(Scope kind, const char* what) {
    if (stack_.empty() || stack_.back().kind != kind) {
        if (what) Fail(Format("gui: {0} without its begin", what));
        return;
    }
    Frame f = stack_.back();
    stack_.pop_back();
    // The colours go before the scope itself, while the window they were pushed in is still
    // current.
    if (f.colours) ImGui::PopStyleColor(f.colours);
    switch (kind) {
        case Scope::Root:
        case Scope::Area:
        case Scope::Window:
            ImGui::End();
            if (!origins_.empty()) origins_.pop_back();
            break;
        case Scope::Child:
        case Scope::Scroll:
            ImGui::EndChild();
            break;
        case Scope::Row:
            // Ending the group makes the whole row one item, so an outer row or LastRect sees it
            // as a single box.
            ImGui::EndGroup();
            break;
        case Scope::Tint:
            break;
        case Scope::Id:
            ImGui::PopID();
            break;
    }
}

// ------------------------------------------------------------------ facts

Vector2 ImGuiGui::ScreenSize() const {
    ImVec2 s = ImGui::GetIO().DisplaySize;
    return {s.x, s.y};
}

// origins_ holds one entry for each open root, area or window, and the innermost counts. With the
// mouse at 250,140 in an area at 200,100 the result is 50,40; with none open it is the screen
// position.
Vector2 ImGuiGui::MousePosition() const {
    ImVec2 m = ImGui::GetIO().MousePos;
    Vector2 origin = origins_.empty() ? Vector2{} : origins_.back();
    return Vector2{m.x, m.y} - origin;
}

bool ImGuiGui::MousePressed(int button) const { return button >= 0 && button < 3 && ImGui::IsMouseClicked(button); }

bool ImGuiGui::MouseReleased() const {
    return ImGui::IsMouseReleased(0) || ImGui::IsMouseReleased(1) || ImGui::IsMouseReleased(2);
}

bool ImGuiGui::KeyPressed(Key key) const {
    // the key API before ImGui's input rework: keys through the backend's key map
    int index = ImGui::GetKeyIndex(key == Key::Return ? ImGuiKey_Enter : ImGuiKey_KeyPadEnter);
    // A key the backend has not mapped has a negative index and counts as not pressed. The false
    // turns off key repeat, so holding a key reports it once.
    return index >= 0 && ImGui::IsKeyPressed(index, false);
}

// ------------------------------------------------------------------ scopes

void ImGuiGui::PushId(std::string_view id) {
    ImGui::PushID(id.data(), id.data() + id.size());
    stack_.push_back({Scope::Id});
}

void ImGuiGui::PopId() { CloseScope(Scope::Id, "PopId"); }

// A tint is a scope of its own: ImGui checks at the end of every window that the colours pushed
// inside it were popped, so a tint must close before the scopes opened around it.
void ImGuiGui::PushColor(Color tint) {
    ImGui::PushStyleColor(ImGuiCol_Text, C(tint));
    // ImGui's dark-style button colour multiplied by the tint: a tint of 1, 0.5, 0.5, 1 gives
    // 0.26, 0.295, 0.49, 0.4. The 2 stored in the frame must match the number of colours pushed
    // here, as CloseScope pops that many.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.26f * tint.r, 0.59f * tint.g, 0.98f * tint.b, 0.4f * tint.a));
    stack_.push_back({Scope::Tint, false, 2});
}

void ImGuiGui::PopColor() { CloseScope(Scope::Tint, "PopColor"); }

void ImGuiGui::BeginArea(std::string_view id, Rect rect, Style style) {
    scratch_ = "##area:";
    scratch_.append(id);
    // ImGui windows do not nest, so an area inside one becomes a child placed at the rectangle's
    // offset in it. That includes the root window, once a loose control has opened it.
    if (InsideWindow()) {
        BeforeItem();
        ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
        ImGui::BeginChild(scratch_.c_str(), ImVec2(rect.width, rect.height), style == Style::Box);
        stack_.push_back({Scope::Child});
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    ImGui::Begin(scratch_.c_str(), nullptr, kAreaFlags | (style == Style::Box ? 0 : ImGuiWindowFlags_NoBackground));
    stack_.push_back({Scope::Area});
    origins_.push_back({rect.x, rect.y});
}

// Callers do not know whether BeginArea made a child or a window, so the innermost scope decides
// which is closed.
void ImGuiGui::EndArea() {
    if (!stack_.empty() && stack_.back().kind == Scope::Child) return CloseScope(Scope::Child, "EndArea");
    CloseScope(Scope::Area, "EndArea");
}

void ImGuiGui::BeginRow() {
    // Comes before the new frame is pushed, so a row inside a row takes its place as one item of
    // the outer one.
    BeforeItem();
    ImGui::BeginGroup();
    stack_.push_back({Scope::Row});
}

void ImGuiGui::EndRow() { CloseScope(Scope::Row, "EndRow"); }

Vector2 ImGuiGui::BeginScroll(std::string_view id, Vector2 scroll, Style style, float height) {
    BeforeItem();
    scratch_ = "##scroll:";
    scratch_.append(id);
    // a boxed scroll view is a list (the hierarchy, the explorers, the log): it scrolls sideways
    // too, so a row wider than the list can still be read; a panel's own content does not
    const bool list = style == Style::Box;
    ImGui::BeginChild(scratch_.c_str(), ImVec2(0, height), list, list ? ImGuiWindowFlags_HorizontalScrollbar : 0);
    stack_.push_back({Scope::Scroll});
    stack_.back().list = list;
    // The id is taken inside the child, whose own id is part of it, so scroll views with the same
    // name in different panels keep separate entries.
    unsigned key = ImGui::GetID("##self");
    auto it = scrolls_.find(key);
    // ImGui scrolls on its own; the caller's vector wins only when the caller changed it
    if (it == scrolls_.end() || it->second.x != scroll.x || it->second.y != scroll.y) {
        ImGui::SetScrollX(scroll.x);
        ImGui::SetScrollY(scroll.y);
    }
    // SetScroll takes effect when the child next begins. If the caller asks for 120 while ImGui is
    // at 0, this pass still returns 0; a caller that hands the 0 back matches the stored value,
    // and ImGui's move to 120, or as far as the content allows, is returned then.
    Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
    scrolls_[key] = now;
    return now;
}

void ImGuiGui::EndScroll() { CloseScope(Scope::Scroll, "EndScroll"); }

void ImGuiGui::Space(float pixels) {
    // Uses the same search as BeforeItem, so the gap runs sideways in a row and downwards
    // elsewhere.
    bool row = false;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->kind != Scope::Id && it->kind != Scope::Tint) {
            row = it->kind == Scope::Row;
            break;
        }
    BeforeItem();
    ImGui::Dummy(row ? ImVec2(pixels, 1) : ImVec2(1, pixels));
}

// ImGui keeps screen coordinates, so the window position is taken off: corners 210,130 and 290,150
// in a window at 200,100 give 10, 30, 80, 20.
Rect ImGuiGui::LastRect() const {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImVec2 w = ImGui::GetWindowPos();
    return {a.x - w.x, a.y - w.y, b.x - a.x, b.y - a.y};
}

// Tests the rectangle instead of asking for a clicked item, so plain text, which takes no input in
// ImGui, can be pressed too.
bool ImGuiGui::LastItemPressed(int button) const {
    return button >= 0 && button < 3 && ImGui::IsMouseHoveringRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()) &&
           ImGui::IsMouseClicked(button);
}

// ------------------------------------------------------------------ controls

void ImGuiGui::Label(std::string_view text, Style style, Effect effect, float width) {
    BeforeItem();
    bool boldFont = style == Style::LabelBold && bold_;
    if (boldFont) ImGui::PushFont(bold_);
    if (effect == Effect::Plain) {
        // The wrap position is an x inside the window, not a width, hence the cursor's x is added.
        if (width > 0) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        if (width > 0) ImGui::PopTextWrapPos();
    } else {
        // outline and shadow: the text drawn offset in black under itself; a width wraps it
        const char *begin = text.data(), *end = text.data() + text.size();
        const float wrap = width > 0 ? width : 0;
        // Measured with the same wrap as the drawing below, so the Dummy takes up just the space
        // of the wrapped text.
        ImVec2 size = ImGui::CalcTextSize(begin, end, false, wrap);
        ImVec2 at = ImGui::GetCursorScreenPos();
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImFont* font = ImGui::GetFont();
        const float fontSize = ImGui::GetFontSize();
        auto draw = [&](float dx, float dy, ImU32 colour) {
            dl->AddText(font, fontSize, ImVec2(at.x + dx, at.y + dy), colour, begin, end, wrap);
        };
        ImU32 black = IM_COL32(0, 0, 0, 255);
        if (effect == Effect::Shadowed) {
            draw(1, 1, black);
        } else {
            // Eight black copies, one pixel off in each direction; the centre is left to the
            // coloured text drawn last, on top.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) draw(static_cast<float>(dx), static_cast<float>(dy), black);
        }
        draw(0, 0, ImGui::GetColorU32(ImGuiCol_Text));
        // Text put straight into the draw list is not an item. The Dummy makes it one, so the
        // layout moves on and LastRect finds it.
        ImGui::Dummy(size);
    }
    if (width <= 0) NoteIfCut(text, false);
    if (boldFont) ImGui::PopFont();
    AfterItem();
}

bool ImGuiGui::Button(std::string_view label, Style style, float width, float height) {
    BeforeItem();
    scratch_.assign(label);
    // Pushed after a tint, so red wins for the text while the button's face keeps the tint. It is
    // popped at once and needs no scope.
    if (style == Style::ButtonRed) ImGui::PushStyleColor(ImGuiCol_Text, kRed);
    bool pressed = ImGui::Button(scratch_.c_str(), ImVec2(width, height));
    if (style == Style::ButtonRed) ImGui::PopStyleColor();
    NoteIfCut(label, true);
    AfterItem();
    if (pressed) changed_ = true;
    return pressed;
}

bool ImGuiGui::Toggle(std::string_view id, bool value, std::string_view text) {
    BeforeItem();
    scratch_.assign(text);
    scratch_ += "##toggle:";
    scratch_.append(id);
    bool v = value;
    if (ImGui::Checkbox(scratch_.c_str(), &v)) changed_ = true;
    AfterItem();
    return v;
}

std::string ImGuiGui::TextField(std::string_view id, std::string_view text, float width, bool multiline) {
    BeforeItem();
    scratch_ = "##field:";
    scratch_.append(id);
    std::string buffer(text);
    // A width of 0 or less leaves ImGui's default width for a single-line field.
    if (width > 0) ImGui::SetNextItemWidth(width);
    bool edited = multiline ? ImGui::InputTextMultiline(scratch_.c_str(), &buffer, ImVec2(width, 0))
                            : ImGui::InputText(scratch_.c_str(), &buffer);
    if (edited) changed_ = true;
    AfterItem();
    return buffer;
}

int ImGuiGui::SelectionList(std::string_view id, std::span<const std::string> entries, int selected, Style style) {
    BeforeItem();
    PushId(id);
    // The group makes the entries one item, so LastRect covers the whole list and a row places it
    // as one control.
    ImGui::BeginGroup();
    for (int i = 0; i < int(entries.size()); ++i) {
        // The index serves as the id, so entries with equal texts can still be told apart.
        ImGui::PushID(i);
        std::string_view shown = VisibleText(entries[size_t(i)]);
        scratch_.assign(shown);
        if (ImGui::Selectable(scratch_.c_str(), i == selected) && i != selected) {
            selected = i;
            changed_ = true;
        }
        ImGui::PopID();
    }
    ImGui::EndGroup();
    PopId();
    AfterItem();
    return selected;
}

void ImGuiGui::LabelAt(Rect rect, std::string_view text, Effect effect) {
    EnsureWindow();
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    Label(text, Style::Label, effect, rect.width);
}

// Placed by its rectangle in the current window. BeforeItem is left out, so the button does not
// count as an item of an open row.
bool ImGuiGui::ButtonAt(Rect rect, std::string_view label) {
    EnsureWindow();
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    scratch_.assign(label);
    bool pressed = ImGui::Button(scratch_.c_str(), ImVec2(rect.width, rect.height));
    AfterItem();
    if (pressed) changed_ = true;
    return pressed;
}

float ImGuiGui::HScrollbarAt(std::string_view id, Rect rect, float value, float thumb, float left, float right) {
    EnsureWindow();
    ImGui::SetCursorPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextItemWidth(rect.width);
    scratch_ = "##bar:";
    scratch_.append(id);
    // The value is the thumb's left edge, so the range ends one thumb short: 0 to 10 with a thumb
    // of 2 gives 0 to 8. A thumb longer than the bar leaves just the low end, and left may be
    // greater than right.
    float lo = std::min(left, right), hi = std::max(lo, std::max(left, right) - thumb);
    float v = value;
    if (ImGui::SliderFloat(scratch_.c_str(), &v, lo, hi)) changed_ = true;
    AfterItem();
    return v;
}

Rect ImGuiGui::Window(int id, Rect rect, std::string_view title, const std::function<void()>& content) {
    auto it = windows_.find(id);
    // A drag by ImGui is returned and stored, so a caller that hands the same rectangle back lets
    // it stand. If the window was returned at -15,20 and the caller moves it to 0,20, the two
    // differ and the position is forced.
    bool forced = it == windows_.end() || !(it->second == rect);
    if (forced) ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    scratch_.assign(VisibleText(title));
    scratch_ += "##window:" + std::to_string(id);
    // the caller lays out its own strip at the top (title, close button) and drags the window by
    // it, so ImGui's title bar would only hide what is drawn there
    ImGui::Begin(scratch_.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoTitleBar);
    ImVec2 pos = ImGui::GetWindowPos();
    ImGui::TextUnformatted(VisibleText(title).data(), VisibleText(title).data() + VisibleText(title).size());
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPos().x, 28));
    stack_.push_back({Scope::Window});
    origins_.push_back({pos.x, pos.y});
    // Counted with the window's own frame on the stack, so the clean-up below stops at that frame
    // and CloseScope finds it on top. The Pop and End calls cannot remove it, since none of them
    // accepts a Window frame.
    size_t depth = stack_.size();
    if (content) content();
    if (stack_.size() != depth) Fail(Format("gui: window \"{0}\" left scopes open", title));
    while (stack_.size() > depth) CloseScope(stack_.back().kind, nullptr);
    pos = ImGui::GetWindowPos();
    CloseScope(Scope::Window, nullptr);
    Rect out{pos.x, pos.y, rect.width, rect.height};
    // Stored by key and not through `it`, because the content may have opened another window and
    // made the map rehash.
    windows_[id] = out;
    return out;
}

// Dropping the active id ends typing in the field. Both names are cleared, or the next BeginPass
// would bring back the one noted earlier in this pass.
void ImGuiGui::ClearFocus() {
    ImGui::ClearActiveID();
    focused_.clear();
    focusedThisPass_.clear();
}

}  // namespace eng::gui
