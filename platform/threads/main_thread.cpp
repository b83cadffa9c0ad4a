#include "platform/threads/main_thread.h"

#include "platform/log/log.h"

#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::vector<std::function<void()>> g_running;
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void MainThread::Drain() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_queue.empty()) return;
        g_running.swap(g_queue);
    }
    // Each job runs exactly once, in order: one that throws is logged and the rest still run
    // (a completion that grants something must never run twice).
    for (auto& w : g_running) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThread: exception in queued work: ") + e.what());
        } catch (...) {
            Log::Error("MainThread: unknown exception in queued work");
        }
    }
    g_running.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }
void MainThread::MarkCurrentAsMain() { g_main = std::this_thread::get_id(); }

size_t MainThread::Pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
}

}  // namespace eng
