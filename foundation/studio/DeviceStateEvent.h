#pragma once
// The handler list of a watcher's change event. Handlers are removed by the id AddListener gave;
// one may remove itself or others while the event is being raised.
#include <functional>
#include <utility>
#include <vector>

namespace MWUtils {

template <class State>
class DeviceStateEvent {
public:
    using Handler = std::function<void(State)>;

    int Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }
    void Raise(State s) const {
        std::vector<Entry> now = handlers_;
        for (const Entry& e : now)
            if (e.handler) e.handler(s);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace MWUtils
