#pragma once
// Local stand-in for the crash-reporting service: it only comes up and says so; crashes are
// left to the operating system here.
namespace eng {

struct CrashReportingApp {
    const char* name = "[DEFAULT]";
};

class CrashReporting {
public:
    // The service's default application instance, started on first request. Thread-safe.
    static const CrashReportingApp* DefaultInstance();
    static bool Started();
    static void Reset();
};

}  // namespace eng
