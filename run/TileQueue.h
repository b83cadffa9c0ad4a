#pragma once
// The queue of tiles waiting to become cells: first in, first out, on a ring of slots that only
// grows, so the run's steady stream of tiles reuses the same storage instead of the heap.
#include <cstddef>
#include <memory>
#include <vector>

namespace Vantrel::GameEngine {

class Tile;

class TileQueue {
public:
    using value_type = std::shared_ptr<Tile>;

    TileQueue() { slots_.resize(64); }

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    const value_type& front() const { return slots_[head_]; }
    const value_type& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

    void push_back(value_type tile) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(tile);
        ++count_;
    }
    void pop_front() {
        slots_[head_].reset();
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

    class const_iterator {
    public:
        const_iterator(const TileQueue* q, size_t i) : q_(q), i_(i) {}
        const value_type& operator*() const { return (*q_)[i_]; }
        const value_type* operator->() const { return &(*q_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const TileQueue* q_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    void Grow() {
        std::vector<value_type> bigger(slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_.swap(bigger);
        head_ = 0;
    }

    std::vector<value_type> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace Vantrel::GameEngine
