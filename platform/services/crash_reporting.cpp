/*
 * Hands out one constant application object and keeps an atomic flag saying whether it was
 * requested since the last reset.
 */
#include "platform/services/crash_reporting.h"

#include <atomic>

namespace eng {

namespace {
const CrashReportingApp g_app;
std::atomic<bool> g_started{false};
}  // namespace

const CrashReportingApp* CrashReporting::DefaultInstance() {
    g_started = true;
    return &g_app;
}

bool CrashReporting::Started() { return g_started; }
void CrashReporting::Reset() { g_started = false; }

}  // namespace eng
