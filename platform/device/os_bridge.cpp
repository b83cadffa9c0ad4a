#include "platform/device/os_bridge.h"

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> o;
    return o;
}
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

void OsBridge::Vibrate(float seconds) { Log::InfoF("Device: vibrate {0:0.00} s", seconds); }

bool OsBridge::OpenURL(std::string_view url) {
    // links come from settings and remote texts: only the kinds the game uses leave the program
    bool ok = StartsWith(url, "https://") || StartsWith(url, "market://") || StartsWith(url, "mailto:");
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) ok = false;
    if (!ok) {
        Log::Warning("Device: refused to open the link " + StripQuery(url));
        return false;
    }
    // a mail link's body and a page's query may carry player text: log the address only
    Log::Info("Device: open " + StripQuery(url));
    if (Opener()) Opener()(std::string(url));
    return true;
}

std::string OsBridge::UrlFormEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void OsBridge::Quit() {
    Log::Info("Device: quit");
    Application::Quit();
}

void OsBridge::SetUrlOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace eng
