/*
 * Keeps one process-wide table of handlers and matches requests against the method and the
 * receiver's name at the time of sending. Entries with an empty receiver reference are dropped
 * along the way.
 */
#include "platform/ui/MessageDispatch.h"

#include <vector>

#include "platform/core/component.h"
#include "platform/log/log.h"

namespace eng {

namespace {
struct Entry {
    Ref<Component> receiver;
    std::string method;
    Messages::Handler handler;
};
std::vector<Entry>& Table() {
    static std::vector<Entry> t;
    return t;
}
}  // namespace

void Messages::Register(Component& receiver, std::string method, Handler handler) {
    Table().push_back({Ref<Component>(&receiver), std::move(method), std::move(handler)});
}

void Messages::Unregister(Component& receiver) {
    auto& t = Table();
    std::erase_if(t, [&](const Entry& e) { return !e.receiver || e.receiver.Get() == &receiver; });
}

bool Messages::Send(std::string_view objectName, std::string_view method, const std::string& argument) {
    auto& t = Table();
    std::erase_if(t, [](const Entry& e) { return !e.receiver; });
    // The matches are copied first because a handler may register or unregister, which would
    // invalidate iteration over the table. The receiver is tested again before each call, since an
    // earlier handler may have ended it.
    std::vector<Entry> due;
    for (auto& e : t)
        if (e.method == method && e.receiver->Name() == objectName) due.push_back(e);
    for (auto& e : due)
        if (e.receiver) e.handler(argument);
    if (due.empty())
        Log::Warning(Format("SendMessage {0} has no receiver on '{1}'", std::string(method), std::string(objectName)));
    return !due.empty();
}

}  // namespace eng
