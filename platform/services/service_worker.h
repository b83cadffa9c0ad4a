#pragma once
// Worker threads for the service stand-ins. Each job runs on its own thread; WaitIdle joins
// every job started so far, so tests and shutdown never leave a thread touching freed state.
#include <functional>

namespace eng::services {

void RunOnWorker(std::function<void()> job);
void WaitIdle();

}  // namespace eng::services
