// The interface layer: press rules, hit testing, labels, delayed calls, by-name requests, the
// device bridge and the script's press command.
#include <gtest/gtest.h>

#include "platform/device/os_bridge.h"
#include "platform/device/screen.h"
#include "platform/host/host_script.h"
#include "platform/input/input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DelayedCall.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageDispatch.h"
#include "platform/ui/Press.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiParticleBurst.h"
#include "platform/ui/ui_commands.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

namespace {

// Fixture shared by the interface tests. Each test starts with an empty canvas named "Canvas", and
// that name is the first part of the paths and the receiver name used further down.
class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because creating an object needs the engine that E() hands
        // out.
        EngineTest::SetUp();
        canvasGo = E().CreateGameObject("Canvas");
        canvas = canvasGo->AddComponent<eng::Canvas>();
    }
    // Makes an element under the given parent. The position is an offset from the parent's centre,
    // and siblings are drawn in the order they are made, so the order of Element calls in a test
    // decides what covers what.
    eng::GameObject* Element(const char* name, eng::GameObject* parent, eng::Vector2 pos, eng::Vector2 size) {
        auto* go = E().CreateGameObject(name, &parent->transform());
        auto* r = eng::RectTransform::Of(go);
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return go;
    }
    // A button of 200 by 100 units that counts its clicks. The listener keeps the bare pointer, so
    // the counter has to outlive any press of the button.
    eng::GameObject* MakeButton(const char* name, eng::GameObject* parent, int* clicks,
                                eng::Vector2 pos = {0, 0}) {
        auto* go = Element(name, parent, pos, {200, 100});
        go->AddComponent<eng::Button>()->onClick.AddListener([clicks] { ++*clicks; });
        return go;
    }
    eng::GameObject* canvasGo = nullptr;
    eng::Canvas* canvas = nullptr;
};

// Walks one button through the refusals, switching one condition at a time and putting it back, so
// each answer has a single cause. The click counters show that a refused press runs no listener.
TEST_F(UiTest, PressRulesForInactiveUninteractableAndCoveredButtons) {
    int clicks = 0;
    auto* panel = Element("Panel", canvasGo, {0, 0}, {1080, 1920});
    auto* play = MakeButton("Play", panel, &clicks);
    auto* overlay = Element("Overlay", canvasGo, {0, 0}, {1080, 1920});
    overlay->AddComponent<eng::InputBlocker>();
    int okClicks = 0;
    auto* ok = MakeButton("Ok", overlay, &okClicks);

    // the overlay is drawn after the panel: the panel's button is covered, the overlay's is not
    EXPECT_EQ(eng::CheckPress(play), eng::PressRefusal::Blocked);
    EXPECT_FALSE(eng::Press(play));
    EXPECT_TRUE(eng::Press(ok));
    EXPECT_EQ(okClicks, 1);

    // Ok's own active flag is untouched; it counts as inactive through its parent. Hiding the
    // overlay also ends its blocking, so Play can be pressed again.
    overlay->SetActive(false);
    EXPECT_EQ(eng::CheckPress(ok), eng::PressRefusal::Inactive);
    EXPECT_TRUE(eng::Press(play));
    EXPECT_EQ(clicks, 1);

    play->GetComponent<eng::Button>()->interactable = false;
    EXPECT_EQ(eng::CheckPress(play), eng::PressRefusal::NotInteractable);
    play->GetComponent<eng::Button>()->interactable = true;
    panel->SetActive(false);
    EXPECT_EQ(eng::CheckPress(play), eng::PressRefusal::Inactive);
    // The panel has no Button, yet while hidden it answers Inactive. NoButton appears only once it
    // is active, so activity is checked before the component is looked for.
    EXPECT_EQ(eng::CheckPress(panel), eng::PressRefusal::Inactive);
    panel->SetActive(true);
    EXPECT_EQ(eng::CheckPress(panel), eng::PressRefusal::NoButton);
    EXPECT_EQ(eng::CheckPress(nullptr), eng::PressRefusal::Missing);
    // CheckPress only answers the question: after all the checks above, the count is still that of
    // the one real press.
    EXPECT_EQ(clicks, 1);

    // an overlay drawn before the button does not cover it
    overlay->SetActive(true);
    // Index 0 moves the overlay in front of the panel in sibling order, so it is now drawn first
    // and the button lies on top of it.
    overlay->transform().SetSiblingIndex(0);
    EXPECT_TRUE(eng::Press(play));
    EXPECT_EQ(clicks, 2);
}

// PressPath reports its outcome as text. A hidden object and a path that leads nowhere get
// different messages, so the lookup has to find inactive objects too.
TEST_F(UiTest, PathPressesSayWhyNothingWasPressed) {
    int clicks = 0;
    auto* panel = Element("Panel", canvasGo, {0, 0}, {500, 500});
    MakeButton("Play", panel, &clicks);
    EXPECT_EQ(eng::PressPath("Canvas/Panel/Play"), "");
    EXPECT_EQ(clicks, 1);
    panel->SetActive(false);
    EXPECT_EQ(eng::PressPath("Canvas/Panel/Play"), "'Canvas/Panel/Play' is not active");
    EXPECT_EQ(eng::PressPath("Canvas/Panel/Nope"), "nothing to press at 'Canvas/Panel/Nope'");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TapsPressTheTopmostButtonUnderTheFinger) {
    eng::Screen::SetSize(540, 960);  // half the reference size: one pixel is two canvas units
    int below = 0, above = 0;
    // Below spans x -100 to 100 and Above, shifted by 50, spans -50 to 150. They overlap between
    // -50 and 100, which gives one spot for a single button and one for both.
    MakeButton("Below", canvasGo, &below, {0, 0});
    MakeButton("Above", canvasGo, &above, {50, 0});
    // canvas (0,0) is the screen centre (270, 480); (-80, 0) is only inside "Below"
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {230, 480});
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {230, 480});
    Frames(2);  // one touch event per finger and frame
    EXPECT_EQ(below, 1);
    // (20, 0) is inside both: the later-drawn one wins
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {280, 480});
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {280, 480});
    Frames(2);
    EXPECT_EQ(above, 1);
    // The covered button keeps its old count: a tap goes to one button and is not passed on to
    // those beneath.
    EXPECT_EQ(below, 1);
    // a swipe is not a tap
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {200, 480});
    Frames(1);
    // The finger goes down at canvas x (200 - 270) * 2 = -140, outside both buttons, and lifts at
    // x 20, inside both. Lifting over a button is therefore not enough to press it.
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {280, 480});
    Frames(1);
    EXPECT_EQ(above + below, 2);
}

// In a window wider than the layout the sides show nothing of the canvas, so a tap there
// presses nothing, not even a panel slid out to that side.
TEST_F(UiTest, TapsOutsideTheLayoutsFramePressNothing) {
    // The screen size is shared static state, so it is kept here and put back on the last line of
    // the test.
    const int oldW = eng::Screen::Width(), oldH = eng::Screen::Height();
    // The height is the tighter side: 720 / 1920 = 0.375 against 1280 / 1080 = 1.19. The frame is
    // then 1080 * 0.375 = 405 pixels wide, centred on x 640.
    eng::Screen::SetSize(1280, 720);  // 0.375 pixels a unit: the frame spans x 437.5..842.5
    int aside = 0, inside = 0;
    MakeButton("Aside", canvasGo, &aside, {1180, -320});  // the character offer's slid-out place
    MakeButton("Inside", canvasGo, &inside, {400, -320});
    // Both touch events are fed at once, but each takes its own frame, hence the two frames before
    // a result can be read.
    auto tap = [&](eng::Vector2 p) {
        eng::Input::FeedTouch(0, eng::TouchPhase::Began, p);
        eng::Input::FeedTouch(0, eng::TouchPhase::Ended, p);
        Frames(2);
    };
    // This lands at pixel x 1082.5, inside the window and right on the button's centre, so only
    // the frame test can be what turns the tap away.
    tap({640 + 1180 * 0.375f, 360 - 320 * 0.375f});
    EXPECT_EQ(aside, 0);
    tap({640 + 400 * 0.375f, 360 - 320 * 0.375f});
    EXPECT_EQ(inside, 1);
    // The frame reaches 540 units to each side and 960 up and down. Its edge belongs to it: 540 is
    // in, 541 is out.
    EXPECT_FALSE(canvas->InFrame({541, 0}));
    EXPECT_TRUE(canvas->InFrame({540, -960}));
    eng::Screen::SetSize(oldW, oldH);
}

// The parent's scale acts on the child's offset as well as its size. The child's centre is (100 +
// 2 * 10, 200 - 2 * 10) = (120, 180) and its size 100 by 40, so the rectangle starts at its lower
// left corner, (70, 160).
TEST_F(UiTest, ElementRectanglesFollowParentsAndScales) {
    auto* panel = Element("Panel", canvasGo, {100, 200}, {400, 400});
    panel->transform().SetLocalScale({2, 2, 1});
    auto* child = Element("Child", panel, {10, -10}, {50, 20});
    eng::Rect r = eng::CanvasRect(child);
    EXPECT_FLOAT_EQ(r.x, 100 + 20 - 50);
    EXPECT_FLOAT_EQ(r.y, 200 - 20 - 20);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 40);
    EXPECT_EQ(eng::CanvasOf(child), canvas);
}

// A turned parent carries its children round with it: the wheel's segments sit at its centre
// and reach the rim through their turn.
TEST_F(UiTest, PlacementsTurnWithTheirParentsAndMatchTheRectangleUnturned) {
    auto* panel = Element("Panel", canvasGo, {100, 200}, {400, 400});
    panel->transform().SetLocalScale({2, 2, 1});
    auto* child = Element("Child", panel, {10, -10}, {50, 20});
    eng::CanvasPlacement upright = eng::PlacementOf(child);
    eng::Rect r = eng::CanvasRect(child);
    // At takes a point in the element's own unscaled units, measured from its centre, and gives
    // canvas units. Half of 50 by 20 is (25, 10), so these two points are opposite corners and
    // must land on those of CanvasRect: (70, 160) and (170, 200).
    eng::Vector2 low = upright.At({-25, -10}), high = upright.At({25, 10});
    EXPECT_FLOAT_EQ(low.x, r.x);
    EXPECT_FLOAT_EQ(low.y, r.y);
    EXPECT_FLOAT_EQ(high.x, r.x + r.width);
    EXPECT_FLOAT_EQ(high.y, r.y + r.height);

    auto* wheel = Element("Wheel", canvasGo, {0, 0}, {900, 900});
    auto* segment = Element("Segment", wheel, {0, 0}, {900, 900});
    auto* picture = Element("Picture", segment, {0, 300}, {150, 150});
    segment->transform().SetLocalEulerAngles({0, 0, -90});  // a quarter turn clockwise
    eng::CanvasPlacement p = eng::PlacementOf(picture);
    // Turning (0, 300) clockwise by 90 degrees gives (300, 0). The sine and cosine leave small
    // rounding errors around zero, so a tolerance is used instead of an exact comparison.
    EXPECT_NEAR(p.origin.x, 300, 1e-3);
    EXPECT_NEAR(p.origin.y, 0, 1e-3);
    eng::Vector2 up = p.At({0, 75});  // the picture's top edge now faces right
    EXPECT_NEAR(up.x, 375, 1e-3);
    EXPECT_NEAR(up.y, 0, 1e-3);
    EXPECT_FLOAT_EQ(p.size.x, 150);
    // Turns add up along the parent chain: 90 on the wheel and -90 on the segment cancel, and the
    // picture is back at (0, 300).
    wheel->transform().SetLocalEulerAngles({0, 0, 90});  // and the wheel turns it back
    eng::CanvasPlacement back = eng::PlacementOf(picture);
    EXPECT_NEAR(back.origin.x, 0, 1e-3);
    EXPECT_NEAR(back.origin.y, 300, 1e-3);
}

// Text is cut into a new run wherever the style changes, and stretches without characters make no
// run. In the nested colour case, d returns to the colour of b but is still a run of its own,
// which makes five for "abcde". A closing tag without a valid opening one stays as text.
TEST(LabelText, TagsAreStrippedAndStyleTheirRuns) {
    struct Case {
        const char* text;
        const char* plain;
        size_t runs;
    } cases[] = {
        {"plain", "plain", 1},
        {"<color=#FF0000>red</color> rest", "red rest", 2},
        {"a<color=#00FF0080>b<color=#0000FF>c</color>d</color>e", "abcde", 5},
        {"Return for another reward in:\n<size=110>2:51:30</size>", "Return for another reward in:\n2:51:30", 2},
        {"<b>bold</b> <i>slanted</i>", "bold slanted", 3},
        {"<b><i><size=20>x</size></i></b>", "x", 1},
        // what is not a tag this label knows stays text
        {"<color=#XYZ>x</color>", "<color=#XYZ>x</color>", 1},
        {"<size=big>x</size> </b> <u>y</u>", "<size=big>x</size> </b> <u>y</u>", 1},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", 1},
    };
    for (auto& c : cases) {
        eng::Label l;
        l.text = c.text;
        EXPECT_EQ(l.Plain(), c.plain) << c.text;
        EXPECT_EQ(l.Runs().size(), c.runs) << c.text;
    }
    eng::Label l;
    l.fontSize = 44;
    l.text = "<color=#FF000080>r</color>";
    // An assertion that stops the test, since the lines below index the first run.
    ASSERT_EQ(l.Runs().size(), 1u);
    EXPECT_FLOAT_EQ(l.Runs()[0].color.r, 1);
    // Alpha 80 is hexadecimal, 128 / 255 = 0.502, hence the tolerance around a half.
    EXPECT_NEAR(l.Runs()[0].color.a, 0.5, 0.01);
    l.text = "a<size=110><b>b</b><i>c</i></size>d";
    auto runs = l.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[0].size, 44);
    // The size holds across the bold and italic tags nested in it, while each of those ends at its
    // own closing tag. After the size closes, the label's own 44 applies again.
    EXPECT_FLOAT_EQ(runs[1].size, 110);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_TRUE(runs[2].italic);
    EXPECT_FALSE(runs[2].bold);
    EXPECT_FLOAT_EQ(runs[3].size, 44);
    EXPECT_FALSE(runs[3].bold || runs[3].italic);
    l.richText = false;  // tags and all, as written
    EXPECT_EQ(l.Plain(), l.text);
}

// The toggle starts off, so only the first Set is a change that gets reported. The silent call has
// already switched it off by the time Set(false) arrives, and setting the value it already has
// reports nothing.
TEST_F(UiTest, ToggleSetsWithAndWithoutNotifying) {
    auto* t = canvasGo->AddComponent<eng::Toggle>();
    int calls = 0;
    t->onValueChanged.AddListener([&](bool) { ++calls; });
    t->Set(true);
    t->SetIsOnWithoutNotify(false);
    t->Set(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->IsOn());
}

TEST_F(UiTest, BurstsSwitchOffAfterTheirLifetimeAndSlidersClamp) {
    auto* go = E().CreateGameObject("Sparkle", &canvasGo->transform());
    auto* burst = go->AddComponent<eng::UiParticleBurst>();
    go->SetActive(false);
    // EmitOnce works on a hidden object and switches it on itself; the caller need not activate it
    // first.
    burst->EmitOnce();
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(burst->IsPlaying());
    // The lifetime runs out within the three frames after these 119, and the burst then hides its
    // own object.
    Frames(119);
    EXPECT_TRUE(go->ActiveSelf());
    Frames(3);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(burst->EmittedCount(), burst->particleCount);

    auto* slider = canvasGo->AddComponent<eng::Slider>();
    slider->minValue = 13;
    slider->maxValue = 99;
    slider->wholeNumbers = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Listeners get the value after clamping and rounding: 120 is cut to the maximum 99, and 20.4
    // becomes 20.
    slider->SetValue(120);
    slider->SetValue(20.4f);
    slider->SetValue(20.2f, true);  // rounds to the same value: no change reported
    EXPECT_EQ(seen, (std::vector<float>{99, 20}));
}

TEST(UiEventList, ListenersRemovedDuringARunAreSkipped) {
    eng::UiEvent<> ev;
    int a = 0, b = 0;
    // Declared ahead of its listener because the first lambda captures it by reference and reads
    // it only during Invoke, when the second AddListener has filled it in.
    eng::UiEvent<>::Token tb = 0;
    ev.AddListener([&] {
        ++a;
        ev.RemoveListener(tb);
        ev.AddListener([&] { ++b; });  // joins for the next run only
    });
    tb = ev.AddListener([&] { b += 100; });
    ev.Invoke();
    EXPECT_EQ(a, 1);
    // The two ways to go wrong leave different marks: 100 would mean the removed listener ran, 1
    // that the new one joined the current run.
    EXPECT_EQ(b, 0);
}

// Half a second lies between 20 and 40 test frames. The cancelled call would add 10, so a total of
// 1 shows that just the first one ran.
TEST_F(UiTest, DelayedCallsRunOnceAndCanBeCancelled) {
    int ran = 0;
    auto h = eng::CallLater(*canvas, 0.5, [&] { ++ran; });
    auto h2 = eng::CallLater(*canvas, 0.5, [&] { ran += 10; });
    eng::CancelCall(*canvas, h2);
    Frames(20);
    EXPECT_EQ(ran, 0);
    Frames(20);
    EXPECT_EQ(ran, 1);
    (void)h;
}

// A receiver is addressed by its object's name plus the registered request name, and the text
// arrives whole. Send returns false if either name finds nobody.
TEST_F(UiTest, ByNameRequestsReachLiveReceiversOnly) {
    std::string got;
    eng::Messages::Register(*canvas, "Show", [&](const std::string& s) { got = s; });
    EXPECT_TRUE(eng::Messages::Send("Canvas", "Show", "a#b"));
    EXPECT_EQ(got, "a#b");
    EXPECT_FALSE(eng::Messages::Send("Canvas", "Other", "x"));
    E().Destroy(canvasGo);
    // The frame lets the destruction take effect. Nothing is unregistered by hand: the
    // registration ends with its owner.
    Frames(1);
    EXPECT_FALSE(eng::Messages::Send("Canvas", "Show", "late"));
    EXPECT_EQ(got, "a#b");
}

TEST_F(UiTest, DeviceBridgeOpensOnlyTheGamesLinkKindsAndLogsWithoutQueries) {
    std::vector<std::string> opened;
    eng::OsBridge::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(eng::OsBridge::OpenURL("https://example.org/tos"));
    EXPECT_TRUE(eng::OsBridge::OpenURL("market://details?id=game"));
    EXPECT_TRUE(eng::OsBridge::OpenURL("mailto:help@example.org?body=secret"));
    EXPECT_FALSE(eng::OsBridge::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(eng::OsBridge::OpenURL("http://example.org"));
    // An accepted link kind is not enough: a line break inside the address gets it refused as
    // well.
    EXPECT_FALSE(eng::OsBridge::OpenURL("https://a\nb"));
    // The opener refers to the local list, so it is taken out again before that list goes away.
    eng::OsBridge::SetUrlOpener(nullptr);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(LogContains("Device: open mailto:help@example.org"));
    // The log line stops at the question mark, so what follows it in a link, here the mail's body,
    // is never written out.
    EXPECT_FALSE(LogContains("secret"));
    // A space becomes a plus, and other special characters become their UTF-8 bytes in
    // hexadecimal, so é takes two: C3 and A9.
    EXPECT_EQ(eng::OsBridge::UrlFormEncode("a b&c=é"), "a+b%26c%3D%C3%A9");
    eng::OsBridge::Vibrate(0.25f);
    EXPECT_TRUE(LogContains("Device: vibrate 0.25 s"));
}

TEST_F(UiTest, ScriptedPressThatReachesNothingIsALineError) {
    eng::RegisterUiCommands();
    int clicks = 0;
    MakeButton("Play", canvasGo, &clicks);
    eng::HostScript script;
    std::string err;
    ASSERT_TRUE(script.Parse("@1 press Canvas/Play\n@2 press Canvas/Missing\n@3 back\n", err)) << err;
    EXPECT_FALSE(script.Parse("@1 press\n", err));
    // A successful Parse replaces the script instead of adding to it: appended lines would give
    // two clicks and two errors at the end.
    ASSERT_TRUE(script.Parse("@1 press Canvas/Play\n@2 press Canvas/Missing\n@3 back\n", err)) << err;
    for (int f = 1; f <= 3; ++f) {
        // Runs the commands due on frame f, and the engine frame that follows lets their input
        // take effect. The key has to be checked right after frame 3, as GetKeyDown holds only for
        // the frame of the press.
        script.RunDue(f, 0);
        if (f == 3) {
            Frames(1);
            EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Escape));
        } else {
            Frames(1);
        }
    }
    EXPECT_EQ(clicks, 1);
    auto errors = script.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // A wrong path can only be noticed when the line runs, not while parsing. The message joins
    // the line number, the command, PressPath's reason and the line as written.
    EXPECT_EQ(errors[0], "line 2: press: nothing to press at 'Canvas/Missing' (@2 press Canvas/Missing)");
}

}  // namespace

namespace {

// Covers a listener that takes itself off the list in the middle of its own call. Removal must not
// destroy the function object before it returns, since it still reads its captured string
// afterwards.
TEST(UiEventList, AListenerMayRemoveItselfWhileRunningAndRunsAllocateNothing) {
    eng::UiEvent<> ev;
    int runs = 0;
    eng::UiEvent<>::Token self = 0;
    std::string captured = "kept alive while it runs";
    self = ev.AddListener([&, captured] {
        ev.RemoveListener(self);
        runs += static_cast<int>(captured.size() > 0);  // its captures are still there
    });
    ev.Invoke();
    // The second run finds the list empty, so the count stays at 1.
    ev.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ev.ListenerCount(), 0u);

    int calls = 0;
    ev.AddListener([&] { ++calls; });
    // One run before counting starts, so any work done only on a first call stays out of the
    // measurement.
    ev.Invoke();
    {
        // Counts from here to the closing brace. Invoke may not copy the list or its functions to
        // the heap, even though it has to cope with changes during a run.
        testsupport::AllocationScope scope;
        for (int i = 0; i < 100; ++i) ev.Invoke();
        EXPECT_EQ(scope.Count(), 0u);
    }
    EXPECT_EQ(calls, 101);
}

}  // namespace
