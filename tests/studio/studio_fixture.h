#pragma once
// A small web server on 127.0.0.1 for the downloader's tests, recording every request it sees.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/studio/WebRequest.h"
#include "leveldata/levelstore_fixture.h"  // WebEngineTest
#include "platform/device/device_info.h"
#include "platform/device/orientation.h"
#include "platform/device/reachability.h"
#include "platform/web/web.h"

namespace testsupport {

class LoopbackServer {
public:
    struct Seen {
        std::string method;
        std::string target;  // path and query
        std::string body;
        std::string cookie;
    };

    LoopbackServer() {
        server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex);
            std::string target = req.path;
            if (!req.params.empty()) {
                target += '?';
                bool first = true;
                for (auto& [k, v] : req.params) {
                    if (!first) target += '&';
                    first = false;
                    target += k + "=" + v;
                }
            }
            seen.push_back({req.method, target, req.body, req.get_header_value("Cookie")});
        });
        // a handler that stalls until the test ends (or 10 s), for the time-outs
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 1000 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // one request per connection: nothing lingers in keep-alive when the test ends
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LoopbackServer() {
        stopping = true;
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::vector<Seen> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::atomic<bool> stopping{false};
};

// An engine test that leaves the downloader's queue and the pretend device as a new process has
// them.
class StudioTest : public WebEngineTest {
protected:
    void SetUp() override {
        WebEngineTest::SetUp();
        Reset();
    }
    void TearDown() override {
        WebEngineTest::TearDown();
        Reset();
    }
    static void Reset() {
        MWUtils::WebRequest::ClearQueue();
        MWUtils::WebRequest::TimeoutSeconds = 30;
        eng::Web::SetRouteTable(nullptr);
        eng::Reachability::Reset();
        eng::Orientation::Reset();
        eng::DeviceInfo::Reset();
    }
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (auto& l : eng::Log::Recent()) out.push_back(l.text);
        return out;
    }
};

}  // namespace testsupport
