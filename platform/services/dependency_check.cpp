/*
 * Answers each check with a scripted status held in an atomic. The job queued on the shared worker
 * carries that status to the continuation, and waiting for idle defers to the same worker.
 */
#include "platform/services/dependency_check.h"

#include <atomic>

#include "platform/services/service_worker.h"

namespace eng {

namespace {
std::atomic<DependencyStatus> g_answer{DependencyStatus::Available};
}

void DependencyCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Read here, not in the job, so a later SetAnswer does not alter a check already queued.
    DependencyStatus answer = g_answer.load();
    services::RunOnWorker([answer, continuation = std::move(continuation)] {
        if (continuation) continuation(answer);
    });
}

void DependencyCheck::SetAnswer(DependencyStatus status) { g_answer = status; }
DependencyStatus DependencyCheck::Answer() { return g_answer; }

std::string_view DependencyCheck::Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration.
    return "UnavailableOther";
}

void DependencyCheck::WaitIdle() { services::WaitIdle(); }

void DependencyCheck::Reset() { g_answer = DependencyStatus::Available; }

}  // namespace eng
