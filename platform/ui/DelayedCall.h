#pragma once
// Runs an action after some seconds of game time, as a routine of the host component (so it is
// dropped when the host is deactivated or destroyed). Cancel it through the returned handle.
#include <functional>

#include "platform/core/component.h"

namespace eng {

Coroutine CallLater(Component& host, double gameSeconds, std::function<void()> action);
// Cancels a pending call; a finished or empty handle is ignored.
void CancelCall(Component& host, Coroutine& handle);

}  // namespace eng
