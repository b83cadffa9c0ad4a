#pragma once
// A multicast event: handlers subscribe and are called in subscription order.
//
// Invoke calls the handlers that were subscribed when it started; one that is unsubscribed (or
// cleared) meanwhile by another handler is skipped, one subscribed meanwhile waits for the next
// call. An exception from a handler reaches the caller of Invoke.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    constexpr MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // Returns the subscription's id, for Unsubscribe.
    int Subscribe(Handler handler) {
        int id = nextId_++;
        entries_.push_back({id, std::move(handler)});
        return id;
    }
    void Unsubscribe(int id) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                       entries_.end());
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (Entry& e : snapshot) {
            if (!Has(e.id)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    bool Has(int id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};
