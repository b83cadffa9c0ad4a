#pragma once
// Touches, keys and the mouse as the game reads them each frame. Hosts feed events in; the
// engine turns them into this frame's state at the start of the frame.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Comma = ',', Minus = '-', Period = '.',
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Equals = '=',
    LeftBracket = '[', RightBracket = ']',
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    KeypadEnter = 271,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    RightCommand = 309, LeftCommand = 310,
};

// Name as written in scripts ("Escape", "P", "LeftArrow", "Space", "Minus"); None when unknown.
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode k);

struct InputEvent {
    enum class Kind { Touch, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, Text } kind;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    KeyCode key = KeyCode::None;
    int button = 0;
    float wheel = 0;
    std::string text;
};

class Input {
public:
    // ---- read by the game
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool AnyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();
    static const std::string& InputString();  // text typed this frame

    // ---- fed by hosts and tests
    static void Feed(const InputEvent& e);
    static void FeedTouch(int finger, TouchPhase phase, Vector2 position);
    static void FeedKey(KeyCode k, bool down);
    static void FeedMouseButton(int button, bool down, Vector2 position);
    static void FeedMouseMove(Vector2 position);
    static void FeedWheel(float delta);
    static void FeedText(std::string text);

    // ---- engine
    static void BeginFrame();
    static void Reset();
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapPixels = 40.0f;
};

}  // namespace eng
