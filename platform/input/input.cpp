#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/core/engine.h"

namespace eng {

namespace {
struct State {
    std::vector<Touch> touches;
    std::vector<InputEvent> queue;
    size_t head = 0;  // queue[0, head) was taken on earlier frames
    std::vector<int> touchedFingers, touchedKeys;  // reused each frame: no allocation when idle
    std::set<int> held, down, up;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse, wheel;
    std::string text;
    // for tap counting
    Vector2 lastTapPos;
    double lastTapTime = -100;
    int lastTapCount = 0;
};
// how many taken events may sit at the queue's front before they are dropped
constexpr size_t kCompactAfter = 256;

State& S() {
    static State s;
    return s;
}

const std::pair<const char*, KeyCode> kNamed[] = {
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return},
    {"Enter", KeyCode::Return}, {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete}, {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl}, {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt},
    {"Minus", KeyCode::Minus}, {"Equals", KeyCode::Equals}, {"Comma", KeyCode::Comma},
    {"Period", KeyCode::Period}, {"LeftBracket", KeyCode::LeftBracket}, {"RightBracket", KeyCode::RightBracket},
    {"LeftCommand", KeyCode::LeftCommand}, {"RightCommand", KeyCode::RightCommand},
    {"KeypadEnter", KeyCode::KeypadEnter},
};
}  // namespace

KeyCode KeyFromName(std::string_view n) {
    for (auto& [name, k] : kNamed)
        if (n == name) return k;
    if (n.size() == 1) {
        char c = n[0];
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    if (n.size() == 6 && n.substr(0, 5) == "Alpha" && n[5] >= '0' && n[5] <= '9') return static_cast<KeyCode>(n[5]);
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {  // F1 to F12; longer digits would overflow
        int f = 0;
        for (char c : n.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            f = f * 10 + (c - '0');
        }
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return KeyCode::None;
}

std::string KeyName(KeyCode k) {
    for (auto& [name, key] : kNamed)
        if (key == k) return name;
    int v = static_cast<int>(k);
    if (v >= 'a' && v <= 'z') return std::string(1, static_cast<char>(v - 'a' + 'A'));
    if (v >= '0' && v <= '9') return std::string("Alpha") + static_cast<char>(v);
    if (v >= static_cast<int>(KeyCode::F1) && v <= static_cast<int>(KeyCode::F12))
        return "F" + std::to_string(v - static_cast<int>(KeyCode::F1) + 1);
    return "None";
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(i)];
}
bool Input::GetKey(KeyCode k) { return S().held.count(static_cast<int>(k)) != 0; }
bool Input::GetKeyDown(KeyCode k) { return S().down.count(static_cast<int>(k)) != 0; }
bool Input::GetKeyUp(KeyCode k) { return S().up.count(static_cast<int>(k)) != 0; }
bool Input::AnyKeyDown() {
    auto& s = S();
    return !s.down.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[static_cast<size_t>(b)]; }
Vector2 Input::MousePosition() { return S().mouse; }
Vector2 Input::MouseScrollDelta() { return S().wheel; }
const std::string& Input::InputString() { return S().text; }

void Input::Feed(const InputEvent& e) { S().queue.push_back(e); }  // hosts feed from the main thread
void Input::FeedTouch(int finger, TouchPhase phase, Vector2 p) {
    InputEvent e{InputEvent::Kind::Touch};
    e.finger = finger;
    e.phase = phase;
    e.position = p;
    Feed(e);
}
void Input::FeedKey(KeyCode k, bool down) {
    InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
    e.key = k;
    Feed(e);
}
void Input::FeedMouseButton(int button, bool down, Vector2 p) {
    InputEvent e{down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp};
    e.button = button;
    e.position = p;
    Feed(e);
}
void Input::FeedMouseMove(Vector2 p) {
    InputEvent e{InputEvent::Kind::MouseMove};
    e.position = p;
    Feed(e);
}
void Input::FeedWheel(float d) {
    InputEvent e{InputEvent::Kind::Wheel};
    e.wheel = d;
    Feed(e);
}
void Input::FeedText(std::string text) {
    InputEvent e{InputEvent::Kind::Text};
    e.text = std::move(text);
    Feed(e);
}

void Input::Reset() { S() = State{}; }

void Input::BeginFrame() {
    State& s = S();
    // touches that ended last frame are gone; the others stand still unless an event moves them
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.down.clear();
    s.up.clear();
    s.mouseDown = {};
    s.mouseUp = {};
    s.wheel = {};
    s.text.clear();

    // Events are taken in order from the front of the queue. A finger's moves within the frame
    // fold into one move to the last position; any other second event of a finger, a key or a
    // mouse button this frame (a tap's end, a press's release) waits for the next frame, and so
    // does everything behind it, so the order the host fed stays the order the game sees. Only
    // the events taken are touched: a backlog costs nothing while it waits.
    auto& touchedFingers = s.touchedFingers;
    auto& touchedKeys = s.touchedKeys;
    touchedFingers.clear();
    touchedKeys.clear();
    auto seen = [](const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); };
    double now = s.head < s.queue.size() ? Time::RealTime() : 0.0;
    size_t qi = s.head;
    for (; qi < s.queue.size(); ++qi) {
        InputEvent& e = s.queue[qi];
        bool wait = false;
        switch (e.kind) {
            case InputEvent::Kind::Touch: {
                auto it = std::find_if(s.touches.begin(), s.touches.end(),
                                       [&](const Touch& t) { return t.fingerId == e.finger; });
                if (seen(touchedFingers, e.finger)) {
                    if (e.phase == TouchPhase::Moved && it != s.touches.end() && it->phase == TouchPhase::Moved) {
                        it->deltaPosition += e.position - it->position;
                        it->position = e.position;
                    } else {
                        wait = true;
                    }
                    break;
                }
                touchedFingers.push_back(e.finger);
                if (e.phase == TouchPhase::Began || it == s.touches.end()) {
                    Touch t;
                    t.fingerId = e.finger;
                    t.position = e.position;
                    t.phase = TouchPhase::Began;
                    bool near = (e.position - s.lastTapPos).Magnitude() <= kMultiTapPixels;
                    t.tapCount = (near && now - s.lastTapTime <= kMultiTapSeconds) ? s.lastTapCount + 1 : 1;
                    if (it != s.touches.end())
                        *it = t;
                    else
                        s.touches.push_back(t);
                } else {
                    it->deltaPosition = e.position - it->position;
                    it->position = e.position;
                    it->phase = e.phase;
                    if (e.phase == TouchPhase::Ended) {
                        s.lastTapPos = e.position;
                        s.lastTapTime = now;
                        s.lastTapCount = it->tapCount;
                    }
                }
                break;
            }
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp: {
                int k = static_cast<int>(e.key);
                if (seen(touchedKeys, k)) {
                    wait = true;
                    break;
                }
                touchedKeys.push_back(k);
                if (e.kind == InputEvent::Kind::KeyDown) {
                    if (!s.held.count(k)) s.down.insert(k);
                    s.held.insert(k);
                } else if (s.held.erase(k)) {
                    s.up.insert(k);
                }
                break;
            }
            case InputEvent::Kind::MouseMove: s.mouse = e.position; break;
            case InputEvent::Kind::MouseDown:
            case InputEvent::Kind::MouseUp: {
                if (e.button < 0 || e.button > 2) break;
                int k = -1 - e.button;  // share the once-a-frame rule with keys
                if (seen(touchedKeys, k)) {
                    wait = true;
                    break;
                }
                touchedKeys.push_back(k);
                auto b = static_cast<size_t>(e.button);
                s.mouse = e.position;
                if (e.kind == InputEvent::Kind::MouseDown) {
                    if (!s.mouseHeld[b]) s.mouseDown[b] = true;
                    s.mouseHeld[b] = true;
                } else if (s.mouseHeld[b]) {
                    s.mouseHeld[b] = false;
                    s.mouseUp[b] = true;
                }
                break;
            }
            case InputEvent::Kind::Wheel: s.wheel.y += e.wheel; break;
            case InputEvent::Kind::Text: s.text += e.text; break;
        }
        if (wait) break;
    }
    s.head = qi;
    if (s.head == s.queue.size()) {
        s.queue.clear();
        s.head = 0;
    } else if (s.head >= kCompactAfter && s.head * 2 >= s.queue.size()) {
        // the taken front is dropped once it outweighs what waits: each event moves at most
        // once for every event taken before it
        s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head));
        s.head = 0;
    }
}

}  // namespace eng
