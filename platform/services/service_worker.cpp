#include "platform/services/service_worker.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng::services {

namespace {

struct Workers {
    std::mutex mutex;
    std::vector<std::thread> threads;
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
};

Workers& Pool() {
    static Workers w;
    return w;
}

}  // namespace

void RunOnWorker(std::function<void()> job) {
    Workers& w = Pool();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.threads.emplace_back(std::move(job));
}

void WaitIdle() { Pool().Join(); }

}  // namespace eng::services
