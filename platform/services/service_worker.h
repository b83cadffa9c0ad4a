#pragma once
// Worker threads for the service stand-ins. Each job runs on its own thread; WaitIdle joins
// every job started so far, so tests and shutdown never leave a thread touching freed state.
//
// Replay: while locked to frames, a job waits until the frame loop calls RunQueued, which runs
// the waiting jobs one after another (jobs they start included), each on a thread of its own.
// The headless host calls it between frames, so what a job hands to the main thread lands on a
// fixed frame and in a fixed order.
#include <functional>

namespace eng::services {

void RunOnWorker(std::function<void()> job);
void WaitIdle();
void LockToFrames(bool on);
// True when it ran any job.
bool RunQueued();

}  // namespace eng::services
