#pragma once
// The logging facades of the studio's shared code. Both write to the game's log; FileLogger
// keeps its name from when it wrote a file of its own, and nothing is written to a file now.
//
//   EditorDebug::Log("Created Singleton: {0}", name);
//   FileLogger::LogToFile("Internet changed to: " + state);
#include <string_view>

#include "platform/log/log.h"
#include "platform/text/format.h"

namespace MWUtils {

class EditorDebug {
public:
    static constexpr std::string_view kQualifiedName = "MWUtils.EditorDebug";

    static void Log(std::string_view message) { eng::Log::Info(message); }
    static void LogError(std::string_view message) { eng::Log::Error(message); }
    // The format's {0}-style placeholders are filled with the arguments first.
    template <class A, class... Args>
    static void Log(std::string_view format, const A& first, const Args&... rest) {
        eng::Log::Info(eng::Format(format, first, rest...));
    }
    template <class A, class... Args>
    static void LogError(std::string_view format, const A& first, const Args&... rest) {
        eng::Log::Error(eng::Format(format, first, rest...));
    }
};

class FileLogger {
public:
    static constexpr std::string_view kQualifiedName = "MWUtils.FileLogger";

    static bool LogToFile(std::string_view data) {
        EditorDebug::Log(data);
        return true;
    }
    static bool LogErrorToFile(std::string_view data) {
        EditorDebug::LogError(data);
        return true;
    }
    template <class A, class... Args>
    static bool LogToFile(std::string_view format, const A& first, const Args&... rest) {
        EditorDebug::Log(format, first, rest...);
        return true;
    }
    template <class A, class... Args>
    static bool LogErrorToFile(std::string_view format, const A& first, const Args&... rest) {
        EditorDebug::LogError(format, first, rest...);
        return true;
    }
};

}  // namespace MWUtils
