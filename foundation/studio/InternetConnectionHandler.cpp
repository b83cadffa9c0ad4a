/*
 * Polls reachability from a coroutine on one persistent object and raises an event when the value
 * differs from the last one seen. The static listener calls reach that object through Instance(),
 * after checking that the application is not quitting.
 */
#include "foundation/studio/InternetConnectionHandler.h"

#include <string>

#include "foundation/studio/EditorDebug.h"
#include "platform/core/engine.h"

namespace MWUtils {

namespace {
// The class's own quit step may not have run (no watcher existed yet) while the application
// already quits: either way, a watcher must not be made now.
bool QuittingNow() { return InternetConnectionHandler::Quitting || eng::Application::IsQuitting(); }
}  // namespace

int InternetConnectionHandler::AddListener(DeviceStateEvent<eng::NetworkReachability>::Handler handler) {
    if (QuittingNow()) return 0;
    InternetConnectionHandler* self = Instance();
    // Ids start at 1, so 0 can stand for a listener that was not added.
    return self ? self->OnInternetChange.Add(std::move(handler)) : 0;
}

void InternetConnectionHandler::RemoveListener(int id) {
    if (QuittingNow()) return;
    if (InternetConnectionHandler* self = Instance()) self->OnInternetChange.Remove(id);
}

void InternetConnectionHandler::RemoveAllListeners() {
    if (QuittingNow()) return;
    if (InternetConnectionHandler* self = Instance()) self->OnInternetChange.Clear();
}

void InternetConnectionHandler::Constructor() {
    gameObject()->SetName("InternetConnectionHandler");
    eng::DontDestroyOnLoad(gameObject());
    // Read before Watch starts, so the state at start-up is not itself reported as a change.
    lastInternetStatus = internetStatus();
    StopAllCoroutines();
    StartCoroutine(Watch());
}

eng::Routine InternetConnectionHandler::Watch() {
    while (true) {
        eng::NetworkReachability now = internetStatus();
        if (now != lastInternetStatus) {
            FileLogger::LogToFile("Internet changed to: " + std::string(eng::Reachability::Name(now)));
            // Handlers run before the field is updated, so during the call lastInternetStatus
            // still holds the previous state.
            OnInternetChange.Raise(now);
            lastInternetStatus = now;
        }
        auto wait = eng::WaitForSeconds(kPollSeconds);
        co_await wait;
    }
}

}  // namespace MWUtils
