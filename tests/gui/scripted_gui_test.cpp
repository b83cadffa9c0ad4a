// The scripted GUI: what a pass records, how queued inputs reach controls, and the mistakes it
// reports instead of ignoring.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui_commands.h"
#include "platform/gui/scripted_gui.h"
#include "platform/host/host_script.h"
#include "support/engine_fixture.h"

using eng::Rect;
using eng::Vector2;
using eng::gui::Key;
using eng::gui::ScriptedGui;
using eng::gui::Style;

namespace {

// A component whose GUI is whatever the test says, drawn in the engine's GUI phase.
class Drawer : public eng::Component {
    ENG_CLASS("Tests.Drawer")
    std::function<void(eng::gui::Gui&)> draw;

protected:
    // Both guards matter: calling an empty std::function throws, and no GUI is current once the
    // fixture has detached its own.
    void OnGUI() override {
        if (draw && eng::gui::Current()) draw(*eng::gui::Current());
    }
};

class ScriptedGuiTest : public testsupport::EngineTest {
protected:
    // The engine must be up before E() can create the object, and the GUI is made current before
    // any test runs a frame.
    void SetUp() override {
        EngineTest::SetUp();
        eng::gui::SetCurrent(&gui);
        drawer = E().CreateGameObject("Editor")->AddComponent<Drawer>();
    }
    // The current GUI is a global pointer to a member of this fixture. It is cleared before the
    // engine goes down, so a late OnGUI finds null instead of a GUI that is about to be destroyed.
    void TearDown() override {
        eng::gui::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
    ScriptedGui gui;
    Drawer* drawer = nullptr;
};

}  // namespace

TEST_F(ScriptedGuiTest, ThePassIsTheEnginesGuiPhase) {
    int pressed = 0;
    drawer->draw = [&](eng::gui::Gui& g) {
        g.BeginArea("Panel", {0, 0, 200, 100}, Style::Box);
        g.Label("Tiles");
        if (g.Button("Play! ")) ++pressed;
        g.EndArea();
    };
    Frames(1);
    EXPECT_EQ(gui.Passes(), 1);
    // A control's path is its scope and its label joined by a slash. The label counts exactly,
    // including the trailing space in "Play! ".
    ASSERT_TRUE(gui.Has("Panel/Play! "));
    EXPECT_EQ(gui.TextsIn("Panel"), (std::vector<std::string>{"Tiles", "Play! "}));

    gui.Press("Play! ");
    // The press is taken in the first of these two passes. The second draws the same button with
    // no input left, so the counter stops at 1.
    Frames(2);
    EXPECT_EQ(pressed, 1) << "an input acts on one pass only";
    EXPECT_TRUE(gui.TakeFailures().empty());
}

TEST_F(ScriptedGuiTest, InputsThatReachNothingAreFailures) {
    // The two "+" buttons differ only in their id scope. In "Rename##7" the part from "##" on is
    // not shown, so the button answers both to its visible text and to the raw label.
    drawer->draw = [&](eng::gui::Gui& g) {
        g.PushId("row0");
        g.Button("+");
        g.PopId();
        g.PushId("row1");
        g.Button("+");
        g.PopId();
        g.Button("Rename##7");
    };
    struct Case {
        std::function<void()> input;
        bool fails;
    } cases[] = {
        {[&] { gui.Press("Delete"); }, true},          // not drawn
        {[&] { gui.Press("+"); }, true},               // two controls answer to it
        {[&] { gui.Press("row1/+"); }, false},         // the scope tells them apart
        {[&] { gui.Press("Rename"); }, false},         // visible text of "Rename##7"
        {[&] { gui.Press("Rename##7"); }, false},      // the raw label
        {[&] { gui.Type("Rename", "x"); }, true},      // a button is not a field
    };
    // Each input gets a frame of its own, and TakeFailures empties the list afterwards, so a
    // failure cannot be counted against the next case.
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].input();
        Frames(1);
        EXPECT_EQ(!gui.TakeFailures().empty(), cases[i].fails) << "case " << i;
    }
}

TEST_F(ScriptedGuiTest, FieldsListsTogglesAndChanged) {
    std::string name = "Tile 1";
    int kind = 0;
    bool snap = false;
    std::vector<std::string> kinds = {"Run", "CrossRoad", "AreaTransition"};
    // Takes one entry per pass, read right after the text field and before the other controls are
    // drawn. back() is therefore the latest pass's answer for the field alone.
    std::vector<bool> changedAfterField;
    drawer->draw = [&](eng::gui::Gui& g) {
        g.NameNextControl("NameField");
        name = g.TextField("Name", name, 120, false);
        changedAfterField.push_back(g.Changed());
        kind = g.SelectionList("Kinds", kinds, kind, Style::Button);
        snap = g.Toggle("Snap", snap, "Snap to grid");
    };
    Frames(1);
    EXPECT_FALSE(changedAfterField.back());

    // The three inputs are queued together and all reach their controls in the one pass that
    // follows, because each is addressed by its control's name.
    gui.Type("Name", "Tile 2");
    gui.Pick("Kinds", 2);
    gui.SetToggle("Snap", true);
    Frames(1);
    EXPECT_EQ(name, "Tile 2");
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(snap);
    EXPECT_TRUE(changedAfterField.back());
    EXPECT_EQ(gui.FocusedControl(), "NameField") << "typing into a named field focuses it";
    // The recorded value of a selection list is the chosen index as text, not the entry's name:
    // "2" and not "AreaTransition".
    EXPECT_EQ(gui.Find("Kinds")->value, "2");

    // With three entries the valid indices are 0 to 2, so 3 is the first one past the end.
    gui.Pick("Kinds", 3);  // past the end: refused, selection kept
    Frames(1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(gui.TakeFailures().size(), 1u);
}

TEST_F(ScriptedGuiTest, WindowsKeepCallerRectsAndLocalMouse) {
    Rect rect{100, 50, 300, 200};
    Vector2 mouseInside;
    drawer->draw = [&](eng::gui::Gui& g) {
        rect = g.Window(3, rect, "Logs", [&] {
            mouseInside = g.MousePosition();
            g.Button("X");
        });
    };
    // The mouse is set in screen coordinates, while inside a window it is read relative to the
    // window's corner: (130, 70) less (100, 50) gives (30, 20).
    gui.SetMouse({130, 70});
    Frames(1);
    EXPECT_EQ(mouseInside, (Vector2{30, 20}));
    EXPECT_TRUE(gui.Has("Logs/X"));

    // The drag finds its window by the id 3 passed to Window, not by the title. The new rectangle
    // reaches the caller as Window's return value.
    gui.DragWindow(3, {10, 10, 300, 200});
    Frames(1);
    EXPECT_EQ(rect, (Rect{10, 10, 300, 200}));
}

TEST_F(ScriptedGuiTest, PassFactsAndLastItem) {
    std::vector<bool> seen;
    drawer->draw = [&](eng::gui::Gui& g) {
        g.Label("Header");
        // LastItemPressed and LastRect speak of the control drawn just before, so this line must
        // directly follow the label. Another control in between would change both answers.
        seen = {g.LastItemPressed(1), g.MousePressed(0), g.MouseReleased(), g.KeyPressed(Key::Return),
                g.LastRect() == Rect{5, 5, 50, 20}};
    };
    gui.SetRect("Header", {5, 5, 50, 20});
    // Button 1 goes down on the header and button 0 goes down separately, so the two checks for a
    // press cannot pass on each other's input.
    gui.MouseDownOn("Header", 1);
    gui.MouseDown(0);
    gui.MouseUp();
    gui.PressKey(Key::Return);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true, true, true}));
    // No input is queued for this pass. The four events are gone, but the rectangle given with
    // SetRect still holds.
    Frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false, true})) << "edges last one pass";
}

TEST_F(ScriptedGuiTest, UnbalancedScopesAreReported) {
    drawer->draw = [&](eng::gui::Gui& g) {
        g.BeginArea("Toolbox", {0, 0, 75, 400}, Style::Box);
        g.PushColor(eng::Color(1, 0, 0));
    };
    Frames(1);
    // The scripted GUI reports every scope left open on its own: the area and the colour make two.
    EXPECT_EQ(gui.TakeFailures().size(), 2u);
    drawer->draw = [&](eng::gui::Gui& g) { g.EndRow(); };
    // Ending a row that was never begun is one failure. That it is only one also shows that the
    // scopes left open in the pass before were not carried over.
    Frames(1);
    EXPECT_EQ(gui.TakeFailures().size(), 1u);
}

TEST_F(ScriptedGuiTest, ScriptCommandsCheckTheirWordsAndDriveTheGui) {
    eng::gui::RegisterGuiCommands();
    // These lines are parsed but never run, so ok tells only whether Parse accepts the words.
    // Refused are a non-number index, a toggle word that is no state, a drag with one number
    // short, an unknown key, and nan or inf as a coordinate.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {"@1 gui press \"Play! \"", true},     {"@1 gui pick Kinds x", false},  {"@1 gui toggle Snap maybe", false},
        {"@1 gui drag 3 1 2 3", false},         {"@1 gui mouse 1 nan", false},   {"@1 gui key Space", false},
        {"@1 gui bar Speed 0.5", true},         {"@1 gui", false},
        {"@1 gui rect List 0 40 270 260", true}, {"@1 gui rect List 0 40 inf 260", false},
    };
    for (const auto& c : cases) {
        eng::HostScript script;
        std::string error;
        EXPECT_EQ(script.Parse(c.line, error), c.ok) << c.line << ": " << error;
    }
    int pressed = 0;
    drawer->draw = [&](eng::gui::Gui& g) {
        if (g.Button("Play! ")) ++pressed;
    };
    eng::HostScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("@2 gui press \"Play! \"", error)) << error;
    // RunDue comes before the frame so that a due press is queued when the GUI phase draws. Frame
    // 1 has nothing due, frame 2 presses, and frame 3 must not press again.
    for (long long f = 1; f <= 3; ++f) {
        script.RunDue(f, 0);
        Frames(1);
    }
    EXPECT_EQ(pressed, 1);
}
