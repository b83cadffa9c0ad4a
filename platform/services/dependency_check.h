#pragma once
// Local stand-in for the check that the device has the services the game's outside services
// need. The check is asynchronous and its continuation runs on a worker thread, as on the phone:
// a continuation that touches game state hands its results to the main thread (MainThread::Post).
// The answer is scripted ("deps available|unavailable").
#include <functional>
#include <string_view>

namespace eng {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class DependencyCheck {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    static void SetAnswer(DependencyStatus status);  // Available unless set
    static DependencyStatus Answer();
    static std::string_view Name(DependencyStatus status);
    // Waits for checks in flight, continuations included.
    static void WaitIdle();
    static void Reset();
};

}  // namespace eng
