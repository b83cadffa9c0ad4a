#pragma once
// The link between a level record and the editor views that show it.
//
// A record keeps a TKSubscriberList of its views and calls their handlers after each change;
// a view derives from TKSubscriber. The link is two-sided, so whichever goes away first takes
// itself off the other: a destroyed view leaves every record list it is on, and a destroyed
// record's list lets go of its views. Neither owns the other, and nothing calls into an
// object that is gone.
#include <algorithm>
#include <cstddef>
#include <vector>

class TKSubscriberListBase;

class TKSubscriber {
public:
    TKSubscriber() = default;
    // A copy of a view is on no list.
    TKSubscriber(const TKSubscriber&) {}
    TKSubscriber& operator=(const TKSubscriber&) { return *this; }
    virtual ~TKSubscriber();

private:
    friend class TKSubscriberListBase;
    std::vector<TKSubscriberListBase*> lists_;
};

class TKSubscriberListBase {
public:
    TKSubscriberListBase() = default;
    // A copied record starts without views.
    TKSubscriberListBase(const TKSubscriberListBase&) {}
    TKSubscriberListBase& operator=(const TKSubscriberListBase&) = delete;
    ~TKSubscriberListBase() { RemoveAll(); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void RemoveAll() {
        for (TKSubscriber* s : items_) Unlink(s);
        items_.clear();
    }

protected:
    bool AddItem(TKSubscriber* s) {
        if (!s || ContainsItem(s)) return false;
        items_.push_back(s);
        s->lists_.push_back(this);
        return true;
    }
    bool RemoveItem(TKSubscriber* s) {
        auto it = std::find(items_.begin(), items_.end(), s);
        if (it == items_.end()) return false;
        items_.erase(it);
        Unlink(s);
        return true;
    }
    bool ContainsItem(const TKSubscriber* s) const {
        return std::find(items_.begin(), items_.end(), s) != items_.end();
    }
    std::vector<TKSubscriber*> items_;

private:
    friend class TKSubscriber;
    void Unlink(TKSubscriber* s) {
        auto& l = s->lists_;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    // Called by a view that is going away.
    void Forget(TKSubscriber* s) { items_.erase(std::remove(items_.begin(), items_.end(), s), items_.end()); }
};

inline TKSubscriber::~TKSubscriber() {
    auto lists = std::move(lists_);
    for (TKSubscriberListBase* l : lists) l->Forget(this);
}

// The views of one record, in subscription order. A view is on a list at most once.
template <class View>
class TKSubscriberList : public TKSubscriberListBase {
public:
    void Add(View* view) { AddItem(view); }
    void Remove(View* view) { RemoveItem(view); }
    bool Contains(const View* view) const { return ContainsItem(view); }
    View* operator[](size_t i) const { return static_cast<View*>(items_[i]); }

    // Calls fn(view) for each view subscribed when the call starts, in order, skipping views
    // that a handler took off the list (or destroyed) meanwhile.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        if (items_.empty()) return;
        std::vector<TKSubscriber*> snapshot = items_;
        for (TKSubscriber* s : snapshot) {
            if (!ContainsItem(s)) continue;
            fn(static_cast<View*>(s));
        }
    }
};
