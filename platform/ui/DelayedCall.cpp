/*
 * Waits in a coroutine run by the host and then calls the action; the action is taken by value, so
 * it lives as long as the wait.
 */
#include "platform/ui/DelayedCall.h"

namespace eng {

namespace {
Routine Delayed(double seconds, std::function<void()> action) {
    co_await WaitForSeconds(seconds);
    if (action) action();
}
}  // namespace

Coroutine CallLater(Component& host, double gameSeconds, std::function<void()> action) {
    return host.StartCoroutine(Delayed(gameSeconds, std::move(action)));
}

void CancelCall(Component& host, Coroutine& handle) {
    if (handle) host.StopCoroutine(handle);
    handle = Coroutine();
}

}  // namespace eng
