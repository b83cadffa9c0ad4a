#include "platform/log/log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>

namespace eng {

namespace {

struct ListenerEntry {
    int id = 0;
    Log::Listener fn;
    bool removed = false;  // guarded by State::listenerMutex
    int inFlight = 0;      // guarded by State::listenerMutex
};

struct State {
    std::mutex sinkMutex;
    std::FILE* file = nullptr;
    bool echo = true;
    std::deque<LogLine> recent;
    size_t capacity = 10000;

    std::mutex listenerMutex;
    std::condition_variable callFinished;
    std::vector<std::shared_ptr<ListenerEntry>> listeners;
    int nextId = 1;
};

// Never destroyed: other objects' destructors may still log during shutdown.
State& TheState() {
    static State* state = new State;
    return *state;
}

// How many listener calls this thread is inside; lines logged from a listener skip
// the listeners so a listener that logs cannot recurse without end.
thread_local int t_dispatchDepth = 0;

void Dispatch(State& s, LogLevel level, const std::string& text) {
    std::vector<std::shared_ptr<ListenerEntry>> snapshot;
    {
        std::lock_guard lock(s.listenerMutex);
        if (s.listeners.empty()) return;
        snapshot = s.listeners;
    }
    ++t_dispatchDepth;
    for (const auto& entry : snapshot) {
        {
            std::lock_guard lock(s.listenerMutex);
            if (entry->removed) continue;
            ++entry->inFlight;
        }
        try {
            entry->fn(level, text);
        } catch (...) {
            // A failing listener must not take logging down with it.
        }
        {
            std::lock_guard lock(s.listenerMutex);
            --entry->inFlight;
        }
        s.callFinished.notify_all();
    }
    --t_dispatchDepth;
}

}  // namespace

const char* Log::Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[I] ";
        case LogLevel::Warning: return "[W] ";
        case LogLevel::Error: return "[E] ";
    }
    return "[?] ";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    State& s = TheState();
    std::string line;
    line.reserve(text.size() + 5);
    line += Prefix(level);
    line += text;
    line += '\n';
    std::string owned(text);
    {
        std::lock_guard lock(s.sinkMutex);
        if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            std::fflush(s.file);  // the tail of the file matters most after a crash
        }
        if (s.capacity > 0) {
            s.recent.push_back({level, owned});
            while (s.recent.size() > s.capacity) s.recent.pop_front();
        }
    }
    if (t_dispatchDepth == 0) Dispatch(s, level, owned);
}

bool Log::SetFile(const std::filesystem::path& path) {
    State& s = TheState();
    std::FILE* file = nullptr;
    if (!path.empty()) {
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        file = std::fopen(path.c_str(), "ab");
    }
    std::FILE* old;
    {
        std::lock_guard lock(s.sinkMutex);
        old = s.file;
        s.file = file;
    }
    if (old) std::fclose(old);
    return path.empty() || file != nullptr;
}

void Log::SetEchoToStderr(bool echo) {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    s.echo = echo;
}

int Log::AddListener(Listener listener) {
    State& s = TheState();
    auto entry = std::make_shared<ListenerEntry>();
    entry->fn = std::move(listener);
    std::lock_guard lock(s.listenerMutex);
    entry->id = s.nextId++;
    s.listeners.push_back(entry);
    return entry->id;
}

void Log::RemoveListener(int id) {
    State& s = TheState();
    std::unique_lock lock(s.listenerMutex);
    auto it = std::find_if(s.listeners.begin(), s.listeners.end(), [id](const auto& e) { return e->id == id; });
    if (it == s.listeners.end()) return;
    std::shared_ptr<ListenerEntry> entry = *it;
    entry->removed = true;
    s.listeners.erase(it);
    // Inside a listener the caller may itself be one of the calls in flight, so only
    // outside callers wait.
    if (t_dispatchDepth == 0) s.callFinished.wait(lock, [&] { return entry->inFlight == 0; });
}

std::vector<LogLine> Log::Recent() {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    return {s.recent.begin(), s.recent.end()};
}

void Log::ClearRecent() {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    s.recent.clear();
}

void Log::SetRecentCapacity(size_t lines) {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    s.capacity = lines;
    while (s.recent.size() > s.capacity) s.recent.pop_front();
}

std::string StripQuery(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    // "scheme://user:password@host/..." -> "scheme://host/...": credentials are no more for a
    // log than a token in the query
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    size_t hostStart = scheme + 3;
    size_t authorityEnd = url.find('/', hostStart);
    std::string_view authority = url.substr(hostStart, authorityEnd == std::string_view::npos ? std::string_view::npos : authorityEnd - hostStart);
    size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
}

}  // namespace eng
