/*
 * Runs coroutines in steps on behalf of the frame loop. Starting one creates a shared state, links
 * it to the coroutine's promise and runs the body to its first wait. An awaiter stores in that
 * state what to wait for; Tick and TickEndOfFrame then ask Ready and call Resume for those whose
 * wait is over. Finish destroys the frame and stops the children, while the finished state stays
 * listed until Compact. Frames and states take their memory from the pooled lists below.
 */
#include "platform/routines/routine.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"

namespace eng {

thread_local RoutineState* RoutineScheduler::current_ = nullptr;

// Logs the exception and returns, so the coroutine goes on to its final suspend and Resume
// finishes it like a normal end. The host is asked for its name only while its life token says
// alive, because the host pointer itself does not show that the component is gone.
void Routine::promise_type::unhandled_exception() {
    std::string where = state && state->host && state->hostLife && state->hostLife->alive ? state->host->ToString()
                                                                                           : std::string("routine");
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(where + ": exception in routine: " + e.what());
    } catch (...) {
        Log::Error(where + ": unknown exception in routine");
    }
}

// ------------------------------------------------------------------ memory

namespace detail {
namespace {
constexpr std::size_t kBlockStep = 64;
constexpr std::size_t kLargestPooled = 8192;  // larger frames come and go with the heap
constexpr std::size_t kClasses = kLargestPooled / kBlockStep;
// Each block starts with its size class, so it goes back to the list it came from whatever
// size its release is told.
constexpr std::size_t kHeader = alignof(std::max_align_t);

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex mutex;
    FreeBlock* lists[kClasses] = {};
};

FreeLists& Lists() {
    static FreeLists* lists = new FreeLists;  // never destroyed: frames may end during shutdown
    return *lists;
}
}  // namespace

// Rounds the size up to a multiple of 64 and takes a block from that class's list, or from the
// heap if the list is empty. 100 bytes give class 1, a 128-byte block; 8192 gives class 127, the
// last pooled one; 8193 gives 128 and goes to the heap. The class is written on reuse too, because
// the list link overwrote it.
void* RoutineMemoryAllocate(std::size_t bytes) {
    const std::size_t c = bytes == 0 ? 0 : (bytes + kBlockStep - 1) / kBlockStep - 1;
    void* block = nullptr;
    if (c < kClasses) {
        FreeLists& l = Lists();
        std::lock_guard lock(l.mutex);
        if (FreeBlock* b = l.lists[c]) {
            l.lists[c] = b->next;
            block = b;
        }
    }
    if (!block) block = ::operator new(kHeader + (c < kClasses ? (c + 1) * kBlockStep : bytes));
    *static_cast<std::size_t*>(block) = c;
    // The header is as long as the strictest standard alignment, so the memory after it stays
    // aligned for ordinary types.
    return static_cast<char*>(block) + kHeader;
}

void RoutineMemoryFree(void* p, std::size_t) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    // Must be read before the block joins a list, since the link is stored over the class number.
    const std::size_t c = *static_cast<std::size_t*>(block);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    FreeLists& l = Lists();
    auto* b = static_cast<FreeBlock*>(block);
    std::lock_guard lock(l.mutex);
    b->next = l.lists[c];
    l.lists[c] = b;
}
}  // namespace detail

// ------------------------------------------------------------------ awaiters

namespace {
RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
}  // namespace

// Returning false lets the coroutine carry on at once; returning true leaves it suspended with its
// wait recorded.
bool WaitAwaiter::await_suspend(Routine::Handle awaiting) {
    RoutineState* s = StateOf(awaiting);
    if (!s) return false;  // not run by the scheduler: nothing to wait with
    s->wait = request;
    s->yieldFrame = Time::FrameCount();
    // Turns the duration into a point in time, counted from the await and not from when the
    // awaiter was made: 0.5 awaited at 10 gives 10.5.
    if (request.kind == WaitKind::GameSeconds) s->wait.target = Time::GameTime() + request.target;
    if (request.kind == WaitKind::RealSeconds) s->wait.target = Time::RealTime() + request.target;
    return true;
}

WaitAwaiter NextFrame() { return {WaitRequest{WaitKind::NextFrame}}; }
WaitAwaiter WaitForSeconds(double s) {
    WaitRequest w{WaitKind::GameSeconds};
    w.target = s;
    return {std::move(w)};
}
WaitAwaiter WaitForSecondsRealtime(double s) {
    WaitRequest w{WaitKind::RealSeconds};
    w.target = s;
    return {std::move(w)};
}
WaitAwaiter WaitForEndOfFrame() { return {WaitRequest{WaitKind::EndOfFrame}}; }
WaitAwaiter WaitUntil(std::function<bool()> c) {
    WaitRequest w{WaitKind::Until};
    w.predicate = std::move(c);
    return {std::move(w)};
}
WaitAwaiter WaitWhile(std::function<bool()> c) {
    WaitRequest w{WaitKind::While};
    w.predicate = std::move(c);
    return {std::move(w)};
}
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
    WaitRequest w{WaitKind::Operation};
    w.operation = std::move(op);
    return {std::move(w)};
}

bool Routine::await_suspend(Handle awaiting) {
    RoutineState* parent = StateOf(awaiting);
    // From here the child frame belongs to this function, which must destroy it or hand it to the
    // scheduler.
    Handle child = Release();
    if (!parent || !child) {
        if (child) child.destroy();
        return false;
    }
    auto cs = Engine::Get().Routines().StartChild(parent, child);
    if (!cs || cs->done) return false;  // finished at once: carry on without suspending
    parent->wait = WaitRequest{WaitKind::Routine};
    parent->wait.routine = cs;
    parent->yieldFrame = Time::FrameCount();
    return true;
}

bool Coroutine::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
}

bool Coroutine::await_ready() const noexcept { return !IsRunning(); }

bool Coroutine::await_suspend(Routine::Handle awaiting) {
    RoutineState* s = StateOf(awaiting);
    auto target = state_.lock();
    if (!s || !target || target->done) return false;
    // The wait shares ownership of the target's state, so its done flag can still be read after
    // Compact drops it. The target is not made a child: stopping the waiter leaves it running.
    s->wait = WaitRequest{WaitKind::Routine};
    s->wait.routine = target;
    s->yieldFrame = Time::FrameCount();
    return true;
}

// ------------------------------------------------------------------ scheduler

Coroutine RoutineScheduler::Start(Component* host, Routine r) {
    // Takes the frame away from r, whose destructor would otherwise destroy it on return.
    Routine::Handle h = r.Release();
    if (!h) return {};
    auto s = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>{});
    s->handle = h;
    s->host = host;
    if (host) s->hostLife = host->Life();
    h.promise().state = s.get();
    // Listed before the first Resume, so a StopAll for this host made by the routine's own first
    // step already finds it.
    routines_.push_back(s);
    Resume(s);
    return Coroutine(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(RoutineState* parent, Routine::Handle h) {
    auto s = std::allocate_shared<RoutineState>(detail::RoutineAllocator<RoutineState>{});
    s->handle = h;
    s->host = parent->host;
    s->hostLife = parent->hostLife;
    h.promise().state = s.get();
    parent->children.push_back(s);
    routines_.push_back(s);
    Resume(s);
    return s;
}

// Sets done and clears the handle before destroying the frame, so a destructor in it that calls
// back here finds nothing left to do. A child that is running is just marked, and its own Resume
// finishes it.
void RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return;
    s.done = true;
    s.wait = {};
    if (s.handle) {
        Routine::Handle h = s.handle;
        s.handle = {};
        h.destroy();
    }
    auto children = std::move(s.children);
    for (auto& c : children) {
        if (c->done) continue;
        c->stopped = true;
        if (!c->running) Finish(*c);
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || !s->handle) return;
    // Resumes can nest, as when a routine starts another, so the previous current routine is put
    // back afterwards.
    RoutineState* prev = current_;
    current_ = s.get();
    // While this is set, the stop calls mark the routine instead of destroying a frame that is
    // still executing. The check after the resume then does the finishing.
    s->running = true;
    s->wait = {};
    s->handle.resume();
    s->running = false;
    current_ = prev;
    if (s->stopped || s->handle.done()) Finish(*s);
}

void RoutineScheduler::Stop(const Coroutine& c) {
    auto s = c.Lock();
    if (!s || s->done) return;
    s->stopped = true;
    if (!s->running) Finish(*s);  // from inside, it ends at its next wait
}

void RoutineScheduler::StopAll(const Component* host) {
    // Goes by index and holds its own pointer, because destroying a frame can run code that adds
    // to routines_ and moves its storage.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->host != host || s->done) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
    routines_.clear();
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    const WaitRequest& w = s.wait;
    // Tested before the frame check, so a wait begun in frame 7 can end at the end of frame 7.
    // Other kinds wait for frame 8 at the earliest.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    if (w.kind == WaitKind::EndOfFrame) return false;
    if (Time::FrameCount() <= s.yieldFrame) return false;  // never resume in the frame it yielded
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        // The tolerance absorbs rounding in summed times: ten steps of 0.1 add up to slightly less
        // than 1.
        case WaitKind::GameSeconds: return Time::GameTime() >= w.target - 1e-9;
        case WaitKind::RealSeconds: return Time::RealTime() >= w.target - 1e-9;
        // An empty condition counts as over, since calling an empty std::function throws.
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::While: return !w.predicate || !w.predicate();
        case WaitKind::Operation: return !w.operation || w.operation->IsDone();
        case WaitKind::Routine: return !w.routine || w.routine->done;
        case WaitKind::EndOfFrame: return false;
    }
    return true;
}

void RoutineScheduler::Tick() {
    // Works on a copy, so routines started during the pass do not disturb the loop and are not
    // visited in it. A co_awaited child is listed after its parent, so when it ends in this pass
    // the parent goes on at the next Tick.
    snapshot_.assign(routines_.begin(), routines_.end());
    for (auto& s : snapshot_) {
        if (s->done || s->running) continue;
        if (s->hostLife && !s->hostLife->alive) {
            Finish(*s);
            continue;
        }
        if (Ready(*s, false)) Resume(s);
    }
    snapshot_.clear();
    Compact();
}

void RoutineScheduler::TickEndOfFrame() {
    snapshot_.assign(routines_.begin(), routines_.end());
    for (auto& s : snapshot_) {
        if (s->done || s->running) continue;
        // each routine is visited once, so one that waits for the end of frame again
        // during this pass waits for the next frame's end
        if (Ready(*s, true)) Resume(s);
    }
    snapshot_.clear();
    Compact();
}

void RoutineScheduler::Compact() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done; }),
                    routines_.end());
}

// Finished states may still be listed between passes, so the list's size would count too many.
size_t RoutineScheduler::LiveCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done; }));
}

}  // namespace eng
