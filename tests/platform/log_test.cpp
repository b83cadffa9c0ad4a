#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

using eng::Log;
using eng::LogLevel;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
    }
    void TearDown() override {
        Log::SetFile({});
        Log::SetRecentCapacity(10000);
        Log::SetEchoToStderr(true);
    }
};

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(LogTest, LinesReachStderrFileRingAndListeners) {
    const auto dir = std::filesystem::temp_directory_path() / ("log_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto file = dir / "sub" / "log.txt";
    ASSERT_TRUE(Log::SetFile(file));

    std::vector<std::pair<LogLevel, std::string>> heard;
    const int id = Log::AddListener([&](LogLevel level, const std::string& text) { heard.emplace_back(level, text); });

    Log::SetEchoToStderr(true);
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::ErrorF("failed {0} of {1}", 2, 3);
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetEchoToStderr(false);
    Log::RemoveListener(id);

    const std::string expected = "[I] hello\n[W] careful\n[E] failed 2 of 3\n";
    EXPECT_EQ(err, expected);
    EXPECT_EQ(ReadFile(file), expected);

    const std::vector<std::pair<LogLevel, std::string>> want = {
        {LogLevel::Info, "hello"}, {LogLevel::Warning, "careful"}, {LogLevel::Error, "failed 2 of 3"}};
    EXPECT_EQ(heard, want);
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[2].level, LogLevel::Error);
    EXPECT_EQ(recent[2].text, "failed 2 of 3");

    // The file is appended to, not replaced, when set again.
    Log::SetFile({});
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("more");
    EXPECT_EQ(ReadFile(file), expected + "[I] more\n");
    Log::SetFile({});
    std::filesystem::remove_all(dir);
}

TEST_F(LogTest, RecentKeepsOnlyTheNewestLines) {
    Log::SetRecentCapacity(3);
    for (int i = 0; i < 5; ++i) Log::InfoF("line {0}", i);
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent.front().text, "line 2");
    EXPECT_EQ(recent.back().text, "line 4");
    Log::ClearRecent();
    EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(LogTest, ListenerMayRemoveItselfAndLogWithoutRecursing) {
    int calls = 0;
    int id = 0;
    id = Log::AddListener([&](LogLevel, const std::string&) {
        ++calls;
        Log::Info("from inside the listener");
        Log::RemoveListener(id);
    });
    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(calls, 1);
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[1].text, "from inside the listener");
}

TEST_F(LogTest, ThrowingListenerDoesNotStopOthers) {
    int later = 0;
    const int a = Log::AddListener([](LogLevel, const std::string&) { throw std::runtime_error("boom"); });
    const int b = Log::AddListener([&](LogLevel, const std::string&) { ++later; });
    Log::Info("x");
    Log::RemoveListener(a);
    Log::RemoveListener(b);
    EXPECT_EQ(later, 1);
}

TEST_F(LogTest, ConcurrentLoggingKeepsLinesWholeAndRemovalWaits) {
    constexpr int kThreads = 4, kLines = 500;
    std::atomic<int> heard{0};
    std::atomic<bool> inCall{false}, removed{false}, calledAfterRemoval{false};
    const int id = Log::AddListener([&](LogLevel, const std::string&) {
        inCall = true;
        if (removed) calledAfterRemoval = true;
        std::this_thread::yield();
        ++heard;
        inCall = false;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::InfoF("worker {0} line {1}", t, i);
        });
    // Remove while the workers are still logging through the listener.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heard < 50 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    Log::RemoveListener(id);
    removed = true;
    const bool busyAfterRemove = inCall;
    for (auto& th : threads) th.join();

    EXPECT_FALSE(busyAfterRemove);
    EXPECT_FALSE(calledAfterRemoval);
    EXPECT_GE(heard.load(), 50);
    EXPECT_LE(heard.load(), kThreads * kLines);
    const auto recent = Log::Recent();
    ASSERT_EQ(recent.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& line : recent) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.text.c_str(), "worker %d line %d", &t, &i), 2) << line.text;
        ASSERT_EQ(i, next[static_cast<size_t>(t)]++) << "lines of one thread out of order";
    }
}

TEST(StripQuery, DropsQueryFragmentAndCredentials) {
    const struct {
        const char* url;
        const char* expected;
    } cases[] = {
        {"https://api.example/v1/scores?key=SECRET&x=1", "https://api.example/v1/scores"},
        {"https://api.example/v1/page#token=abc", "https://api.example/v1/page"},
        {"https://api.example/a#frag?x", "https://api.example/a"},
        {"https://api.example/plain", "https://api.example/plain"},
        {"?only", ""},
        {"http://user:secret@host.example/lv/api?token=T", "http://host.example/lv/api"},
        {"https://user@host.example:8080/a", "https://host.example:8080/a"},
        {"https://a:b@c@host.example", "https://host.example"},
        {"https://host.example/path@not-credentials", "https://host.example/path@not-credentials"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::StripQuery(c.url), c.expected) << c.url;
}

}  // namespace
