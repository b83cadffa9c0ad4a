#include "foundation/studio/InternetConnectionHandler.h"

#include <string>

#include "foundation/studio/EditorDebug.h"

namespace MWUtils {

int InternetConnectionHandler::AddListener(DeviceStateEvent<eng::NetworkReachability>::Handler handler) {
    if (Quitting) return 0;
    InternetConnectionHandler* self = Instance();
    return self ? self->OnInternetChange.Add(std::move(handler)) : 0;
}

void InternetConnectionHandler::RemoveListener(int id) {
    if (Quitting) return;
    if (InternetConnectionHandler* self = Instance()) self->OnInternetChange.Remove(id);
}

void InternetConnectionHandler::RemoveAllListeners() {
    if (Quitting) return;
    if (InternetConnectionHandler* self = Instance()) self->OnInternetChange.Clear();
}

void InternetConnectionHandler::Constructor() {
    gameObject()->SetName("InternetConnectionHandler");
    eng::DontDestroyOnLoad(gameObject());
    lastInternetStatus = internetStatus();
    StopAllCoroutines();
    StartCoroutine(Watch());
}

eng::Routine InternetConnectionHandler::Watch() {
    while (true) {
        eng::NetworkReachability now = internetStatus();
        if (now != lastInternetStatus) {
            FileLogger::LogToFile("Internet changed to: " + std::string(eng::Reachability::Name(now)));
            OnInternetChange.Raise(now);
            lastInternetStatus = now;
        }
        auto wait = eng::WaitForSeconds(kPollSeconds);
        co_await wait;
    }
}

}  // namespace MWUtils
