#include "platform/services/service_worker.h"

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::services {

namespace {

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    bool locked = false;
    std::deque<std::function<void()>> queued;  // while locked: jobs not started yet, in order
    ~Workers() { Join(); }
    void Join() {
        // jobs may start further jobs: keep going until nothing is left
        for (;;) {
            std::vector<std::thread> batch;
            {
                std::lock_guard<std::mutex> lock(mutex);
                batch.swap(threads);
            }
            if (batch.empty()) return;
            for (auto& t : batch)
                if (t.joinable()) t.join();
        }
    }
    bool RunQueued() {
        bool ran = false;
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queued.empty()) return ran;
                job = std::move(queued.front());
                queued.pop_front();
            }
            // still on a thread of its own, as the device runs it, but one at a time: what the
            // job hands to the main thread arrives in the order the jobs were started
            std::thread(std::move(job)).join();
            ran = true;
        }
    }
};

Workers& Pool() {
    static Workers w;
    return w;
}

}  // namespace

void RunOnWorker(std::function<void()> job) {
    Workers& w = Pool();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.locked)
        w.queued.push_back(std::move(job));
    else
        w.threads.emplace_back(std::move(job));
}

void WaitIdle() {
    Pool().Join();
    Pool().RunQueued();
}

void LockToFrames(bool on) {
    Workers& w = Pool();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.locked = on;
    }
    if (!on) w.RunQueued();  // nothing is left behind unstarted
}

bool RunQueued() { return Pool().RunQueued(); }

}  // namespace eng::services
