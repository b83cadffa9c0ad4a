#pragma once
// The phone's operating-system calls the screens use: vibration, opening links, quitting.
// Headless they are written to the log, so a test or a dump can see them; the window host
// installs an opener that hands links to the desktop.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class OsBridge {
public:
    // Vibrates for the given seconds (the phone API has no duration; we keep it for the log).
    static void Vibrate(float seconds);
    // Opens an https, market or mailto link; anything else is refused and logged. Returns
    // whether the link was handed on.
    static bool OpenURL(std::string_view url);
    // application/x-www-form-urlencoded form of UTF-8 text (blanks as "+").
    static std::string UrlFormEncode(std::string_view text);
    static void Quit();

    // The host's way to open links; none: log only.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace eng
