// The real Dear ImGui library behind the GUI interface, run without a display: every control
// the editor uses, a few frames, and no unbalanced scopes.
#ifdef LR_HAVE_IMGUI
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/imgui/imgui_gui.h"

using eng::Rect;
using eng::gui::Effect;
using eng::gui::ImGuiGui;
using eng::gui::Style;

namespace {

// Each stateful control's return value goes back into the caller's reference, so the next frame
// draws from what this one returned. With no input nothing may change, and the checks after the
// last frame rely on that.
void DrawEverything(eng::gui::Gui& g, Rect& window, std::string& text, int& pick, bool& toggle, float& bar) {
    static const std::vector<std::string> entries = {"Anywhere", "City", "Park"};
    g.BeginArea("Toolbox", {0, 0, 75, 600}, Style::Box);
    g.Label("Tools", Style::LabelBold);
    g.Button("Save");
    g.Button("Delete", Style::ButtonRed, 70, 20);
    g.EndArea();
    g.BeginArea("Inspector", {80, 0, 300, 600}, Style::Box);
    g.BeginRow();
    g.Label("Name", Style::Label, Effect::Outlined);
    g.NameNextControl("NameField");
    text = g.TextField("Name", text, 120, false);
    g.Space(4);
    g.EndRow();
    eng::Vector2 scroll = g.BeginScroll("List", {0, 0}, Style::Box, 100);
    (void)scroll;
    // The three rows repeat the labels "Tile", "+" and "-". Dear ImGui tells controls apart by
    // label within an ID scope, so each row pushes its index to keep its buttons distinct.
    for (int i = 0; i < 3; ++i) {
        g.PushId(std::to_string(i));
        g.BeginRow();
        g.Label("Tile", Style::Label, Effect::Shadowed);
        g.Button("+");
        g.Button("-");
        g.EndRow();
        g.PopId();
    }
    g.EndScroll();
    // The selection is an index into entries: the caller's 1 means "City", and it must come back
    // as 1 when nothing is clicked.
    pick = g.SelectionList("Spawn", entries, pick, Style::Button);
    toggle = g.Toggle("Test", toggle, "Should test");
    g.PushColor(eng::Color(1, 0.5f, 0.5f));
    g.TextField("Notes", "a\nb", 200, true);
    g.PopColor();
    g.EndArea();
    g.LabelAt({400, 10, 200, 20}, "Status");
    g.ButtonAt({400, 40, 120, 30}, "Play! ");
    bar = g.HScrollbarAt("Speed", {400, 80, 200, 20}, bar, 0.1f, 0.3f, 0.8f);
    window = g.Window(1, window, "Logs", [&] {
        g.Label("line");
        g.Button("X");
        (void)g.MousePosition();
    });
    (void)g.LastRect();
    (void)g.LastItemPressed(0);
    (void)g.FocusedControl();
}

}  // namespace

TEST(ImGuiGui, DrawsEveryControlForSeveralFramesWithoutADisplay) {
    ImGuiGui gui;
    // Without a display this stands in for the screen size, so it is set before the first pass.
    // ScreenSize hands the same value back at the end.
    gui.headlessSize = {1080, 1920};
    Rect window{500, 300, 300, 200};
    std::string text = "Tile 1";
    int pick = 1;
    bool toggle = true;
    float bar = 0.4f;
    // Several frames are needed because every value is fed back in. A control that altered its
    // value slightly each frame would show up as a drift in the checks below.
    for (int frame = 0; frame < 5; ++frame) {
        gui.BeginPass();
        DrawEverything(gui, window, text, pick, toggle, bar);
        gui.EndPass();
    }
    EXPECT_TRUE(gui.TakeFailures().empty());
    EXPECT_EQ(window, (Rect{500, 300, 300, 200})) << "an undragged window stays where the caller put it";
    EXPECT_EQ(text, "Tile 1");
    EXPECT_EQ(pick, 1);
    EXPECT_EQ(gui.ScreenSize(), (eng::Vector2{1080, 1920}));
}

TEST(ImGuiGui, ClosesWhatAPassLeftOpenAndSaysSo) {
    ImGuiGui gui;
    eng::gui::Gui& g = gui;
    g.BeginPass();
    g.BeginArea("Toolbox", {0, 0, 75, 600}, Style::Box);
    g.PushId("x");
    g.BeginRow();
    g.PushColor(eng::Color(1, 0, 0));
    g.PopId();  // out of order: refused, and closed with the rest at the end
    g.EndPass();
    // Four scopes were opened: area, id, row and colour. The PopId is one failure, since the
    // colour is the innermost scope. Everything still open at EndPass is reported together as the
    // second, not once per scope.
    EXPECT_EQ(gui.TakeFailures().size(), 2u);
    // the next pass starts clean
    g.BeginPass();
    g.Button("ok");
    g.EndPass();
    EXPECT_TRUE(gui.TakeFailures().empty());
}
TEST(ImGuiGui, SaysWhichTextsAreCut) {
    ImGuiGui gui;
    eng::gui::Gui& g = gui;
    for (int frame = 0; frame < 3; ++frame) {
        g.BeginPass();
        g.BeginArea("Narrow", {0, 0, 75, 300}, Style::Box);
        // The third argument is the button's width. Four letters fit in 50 units, so this button
        // must not appear in the list of cut texts.
        g.Button("Fits", Style::Button, 50);
        g.Button("Much too long for it", Style::Button, 50);  // narrower than its text
        g.Label("A label far wider than the area");           // past the area's edge
        // The same overlong kind of text as the label above, but with a wrap width of 50 it breaks
        // into lines and so does not count as cut.
        g.Label("A label far wider than the area, wrapped", Style::Label, Effect::Plain, 50);
        g.BeginScroll("List", {0, 0}, Style::Box, 100);
        g.Label("A row far wider than its list");  // a list scrolls sideways to it
        g.EndScroll();
        g.EndArea();
        g.EndPass();
    }
    // Each cut text is listed once although it was drawn in three frames. An entry is the
    // enclosing scope, here "##area:" and the area's name, then a colon and the text, in drawing
    // order.
    EXPECT_EQ(gui.CutTexts(), (std::vector<std::string>{"##area:Narrow: Much too long for it",
                                                        "##area:Narrow: A label far wider than the area"}));
    EXPECT_TRUE(gui.TakeFailures().empty());
}
#endif
