#pragma once
// Brings the crash-reporting service up a moment after launch. Sits on an object of the
// start-up scene and keeps it across scene loads.
#include "platform/core/component.h"
#include "platform/services/crash_reporting.h"

namespace Vantrel::GameEngine {

class CrashReporter : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.CrashReporter")

    // The service's application instance once the dependency check has said the services are there.
    const eng::CrashReportingApp* App() const { return app_; }

protected:
    void Start() override;

private:
    eng::Routine StartService();
    const eng::CrashReportingApp* app_ = nullptr;
};

}  // namespace Vantrel::GameEngine
