#pragma once
// Work handed back to the main thread by other threads; drained once per frame.
#include <functional>

namespace eng {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next frame.
    static void Drain();
    static bool IsMainThread();
    static void MarkCurrentAsMain();
    static size_t Pending();
    static void Clear();
};

}  // namespace eng
