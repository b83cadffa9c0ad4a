#pragma once
// Routines: resumable game behaviour written as C++20 coroutines.
//
//   eng::Routine Blink(Light* l) {            // take arguments by value
//       while (true) {
//           l->Toggle();
//           co_await eng::WaitForSeconds(0.5f);
//       }
//   }
//   StartCoroutine(Blink(light));
//
// Starting a routine runs it at once up to its first wait. Afterwards the scheduler resumes it
// once per frame, after the updates, when its wait is over. Keep awaited expressions simple
// (a named awaiter or a plain call) and pass arguments by value: the compiler we build with has
// known faults with temporaries that live across a suspension.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;
struct RoutineState;

// Routine frames and their book-keeping come from lists of freed blocks kept by size, so a
// routine started in play reuses the memory of one that ended instead of taking new.
namespace detail {
void* RoutineMemoryAllocate(std::size_t bytes);
void RoutineMemoryFree(void* p, std::size_t bytes) noexcept;

template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineMemoryAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineMemoryFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const noexcept { return true; }
};
}  // namespace detail

// Something a routine can wait for: a scene load, a web request, a dependency check.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While, Operation, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double target = 0;                          // GameSeconds/RealSeconds: time to reach
    std::function<bool()> predicate;            // Until/While
    std::shared_ptr<AsyncOperation> operation;  // Operation
    std::shared_ptr<RoutineState> routine;      // Routine: the one waited for
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t bytes) { return detail::RoutineMemoryAllocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { detail::RoutineMemoryFree(p, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // co_await on a Routine starts it as a child of the awaiting routine and waits for its end;
    // stopping the parent stops the child too.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Handle to a started routine. Empty when the start failed (host inactive).
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return !state_.expired(); }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
    bool operator==(const Coroutine& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

    // co_await on a handle waits until that routine ends (or is stopped).
    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle awaiting);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

// ---- waits
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForSeconds(double gameSeconds);
WaitAwaiter WaitForSecondsRealtime(double realSeconds);
WaitAwaiter WaitForEndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op);

// One routine's book-keeping; owned by the scheduler.
struct RoutineState {
    Routine::Handle handle;
    Component* host = nullptr;
    std::shared_ptr<struct LifeToken> hostLife;
    WaitRequest wait;
    long long yieldFrame = -1;
    bool running = false;
    bool done = false;
    bool stopped = false;
    std::vector<std::shared_ptr<RoutineState>> children;  // started by co_await Routine
};

// Runs every live routine. One per engine.
class RoutineScheduler {
public:
    Coroutine Start(Component* host, Routine r);
    void Stop(const Coroutine& c);
    void StopAll(const Component* host);
    void StopEverything();
    // Frame phases: the main pass after the updates, and the end-of-frame pass.
    void Tick();
    void TickEndOfFrame();
    size_t LiveCount() const;

    // Starts a child routine for the routine being resumed; returns its state.
    std::shared_ptr<RoutineState> StartChild(RoutineState* parent, Routine::Handle h);
    static RoutineState* Current() { return current_; }

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Finish(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<RoutineState>> snapshot_;
    static thread_local RoutineState* current_;
};

}  // namespace eng
