#pragma once
// Which way up the screen is, and the orientations the application allows itself to turn to.
// The windowed host and the headless script turn the device; the game restricts the turning
// (the run allows the portrait pair only). Safe to read from any thread.
#include <string_view>

namespace eng {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

struct AllowedOrientations {
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;

    bool AnyPortrait() const { return portrait || portraitUpsideDown; }
    bool AnyLandscape() const { return landscapeLeft || landscapeRight; }
};

class Orientation {
public:
    static ScreenOrientation Current();
    static void Set(ScreenOrientation o);
    static AllowedOrientations Allowed();
    static void SetAllowed(AllowedOrientations allowed);
    // A device held upright that may turn every way.
    static void Reset();
    static std::string_view Name(ScreenOrientation o);
};

}  // namespace eng
