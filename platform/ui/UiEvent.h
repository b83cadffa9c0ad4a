#pragma once
// A list of callbacks bound to an interface event (a click, a value change, a slide's end).
// Listeners may add or remove listeners while the event runs: a run calls the listeners that
// were bound when it began, except those removed meanwhile. Running allocates nothing, so the
// game's per-frame list can be one of these.
#include <cstdint>
#include <functional>
#include <memory>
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
        entries_.push_back({t, std::make_shared<Slot>(Slot{std::move(fn), false})});
        return t;
    }
    void RemoveListener(Token t) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].token == t && !entries_[i].slot->removed) {
                Drop(i);
                return;
            }
    }
    void RemoveAllListeners() {
        for (size_t i = entries_.size(); i-- > 0;)
            if (!entries_[i].slot->removed) Drop(i);
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.slot->removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) const {
        ++depth_;
        const size_t n = entries_.size();  // listeners added during the run wait for the next
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            std::shared_ptr<Slot> slot = entries_[i].slot;  // keeps a listener alive while it runs
            if (!slot->removed && slot->fn) slot->fn(args...);
        }
        if (--depth_ == 0 && swept_) {
            std::erase_if(entries_, [](const Entry& e) { return e.slot->removed; });
            swept_ = false;
        }
    }

private:
    struct Slot {
        Fn fn;
        bool removed;
    };
    struct Entry {
        Token token;
        std::shared_ptr<Slot> slot;
    };
    void Drop(size_t i) {
        entries_[i].slot->removed = true;
        if (depth_ > 0)
            swept_ = true;  // erased once the run is over, so its indices stay valid
        else
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    mutable std::vector<Entry> entries_;
    mutable int depth_ = 0;
    mutable bool swept_ = false;
    Token next_ = 0;
};

}  // namespace eng
