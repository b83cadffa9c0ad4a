#pragma once
// The game's log. Safe to call from any thread. Each line goes to standard error as
// "[I] text" / "[W] text" / "[E] text", to the log file when one is set, to a ring of
// recent lines kept for diagnostics dumps, and to listeners.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/format.h"

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Formatted lines are composed in storage kept from line to line.
    template <class... Args>
    static void InfoF(std::string_view fmt, const Args&... args) { WriteF(LogLevel::Info, fmt, args...); }
    template <class... Args>
    static void WarningF(std::string_view fmt, const Args&... args) { WriteF(LogLevel::Warning, fmt, args...); }
    template <class... Args>
    static void ErrorF(std::string_view fmt, const Args&... args) { WriteF(LogLevel::Error, fmt, args...); }
    template <class... Args>
    static void WriteF(LogLevel level, std::string_view fmt, const Args&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
        WriteList(level, fmt, list, static_cast<int>(sizeof...(Args)));
    }
    static void WriteList(LogLevel level, std::string_view fmt, const FormatArg* args, int count);

    // Appends to path from now on (creating its folder); an empty path stops writing a file.
    // Returns false when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void SetEchoToStderr(bool echo);

    // Listeners run on the thread that logged, after the line reached the other outputs.
    // A listener may log (those lines skip the listeners) and may remove itself or others.
    // RemoveListener from outside a listener waits for calls in flight on other threads,
    // so once it returns the listener is never called again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static std::vector<LogLine> Recent();
    static void ClearRecent();
    static void SetRecentCapacity(size_t lines);  // 10000 unless changed

    // Text for the "[I] " style prefix of a level.
    static const char* Prefix(LogLevel level);
};

// "https://user:pw@host/path?key=secret#frag" -> "https://host/path": for logging addresses
// whose query or user part may carry keys, tokens or passwords.
std::string StripQuery(std::string_view url);

}  // namespace eng
