#pragma once
// A list of callbacks bound to an interface event (a click, a value change, a slide's end).
// Listeners may add or remove listeners while the event runs: a run calls the listeners that
// were bound when it began, except those removed meanwhile.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
public:
    using Token = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    Token AddListener(Fn fn) {
        Token t = ++next_;
        entries_.push_back({t, std::make_shared<Fn>(std::move(fn))});
        return t;
    }
    void RemoveListener(Token t) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].token == t) {
                *entries_[i].fn = nullptr;  // a run in progress skips it
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) *e.fn = nullptr;
        entries_.clear();
    }
    size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (*e.fn) (*e.fn)(args...);
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    Token next_ = 0;
};

}  // namespace eng
