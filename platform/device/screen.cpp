/*
 * Holds the screen size in two relaxed atomics. Each number is read whole, but a pair read during
 * SetSize can mix old and new.
 */
#include "platform/device/screen.h"

#include <atomic>

namespace eng {

namespace {
// the host's default portrait window
std::atomic<int> g_width{540};
std::atomic<int> g_height{960};
}  // namespace

int Screen::Width() { return g_width.load(std::memory_order_relaxed); }
int Screen::Height() { return g_height.load(std::memory_order_relaxed); }
void Screen::SetSize(int width, int height) {
    g_width.store(width, std::memory_order_relaxed);
    g_height.store(height, std::memory_order_relaxed);
}

}  // namespace eng
