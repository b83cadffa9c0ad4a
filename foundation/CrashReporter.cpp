/*
 * Start keeps the object across scene loads and runs a coroutine that waits 1.5 seconds, then
 * starts a dependency check whose answer arrives on a worker and, on success, is posted to the
 * main thread, where app_ is set.
 */
#include "foundation/CrashReporter.h"

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/services/dependency_check.h"
#include "platform/threads/main_thread.h"

namespace Vantrel::GameEngine {

void CrashReporter::Start() {
    eng::DontDestroyOnLoad(gameObject());
    StartCoroutine(StartService());
}

eng::Routine CrashReporter::StartService() {
    auto wait = eng::WaitForSeconds(1.5);
    co_await wait;
    // The check can finish after this component is gone, so the callbacks carry a Ref and the
    // main-thread step tests Get() before writing.
    eng::Ref<CrashReporter> self = this;
    eng::DependencyCheck::CheckAndFixDependenciesAsync([self](eng::DependencyStatus status) {
        // on the worker: only log here, the reference is stored on the main thread
        if (status == eng::DependencyStatus::Available) {
            const eng::CrashReportingApp* app = eng::CrashReporting::DefaultInstance();
            eng::Log::Info("CrashReporter: crash reporting is now running");
            eng::MainThread::Post([self, app] {
                if (CrashReporter* r = self.Get()) r->app_ = app;
            });
        } else {
            eng::Log::Error(eng::Format("CrashReporter: could not resolve all dependencies: {0}",
                                        eng::DependencyCheck::Name(status)));
        }
    });
}

}  // namespace Vantrel::GameEngine
