#include "platform/log/log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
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
    // A ring of the latest lines. Its slots keep their text's storage from line to line and
    // are made with room for a usual line, so writing a line allocates nothing.
    std::vector<LogLine> recent;
    size_t first = 0;  // the oldest kept line
    size_t count = 0;
    size_t capacity = 10000;
    std::string line;  // the line going to stderr and the file

    void MakeRing() {
        if (recent.size() == capacity) return;
        std::vector<LogLine> kept;
        kept.reserve(count);
        for (size_t i = 0; i < count; ++i) kept.push_back(std::move(recent[(first + i) % recent.size()]));
        recent.clear();
        recent.resize(capacity);
        for (LogLine& l : recent) l.text.reserve(kSlotText);
        const size_t drop = kept.size() > capacity ? kept.size() - capacity : 0;
        first = 0;
        count = kept.size() - drop;
        for (size_t i = 0; i < count; ++i) recent[i].text = std::move(kept[drop + i].text), recent[i].level = kept[drop + i].level;
    }
    void Keep(LogLevel level, std::string_view text) {
        if (capacity == 0) return;
        MakeRing();
        LogLine& slot = recent[(first + count) % capacity];
        if (count < capacity) {
            ++count;
        } else {
            first = (first + 1) % capacity;
        }
        slot.level = level;
        slot.text.assign(text);
    }
    static constexpr size_t kSlotText = 160;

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

// The listeners being called and the text they are handed, kept per thread so that a line
// reaches them without a fresh copy each time. Only lines logged outside a listener use them.
thread_local std::vector<std::shared_ptr<ListenerEntry>> t_snapshot;
thread_local std::string t_dispatchText;

void Dispatch(State& s, LogLevel level, std::string_view line) {
    std::vector<std::shared_ptr<ListenerEntry>>& snapshot = t_snapshot;
    {
        std::lock_guard lock(s.listenerMutex);
        if (s.listeners.empty()) return;
        snapshot.assign(s.listeners.begin(), s.listeners.end());
    }
    std::string& text = t_dispatchText;
    text.assign(line);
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
    snapshot.clear();  // a removed listener goes now, not at the next line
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
    {
        std::lock_guard lock(s.sinkMutex);
        std::string& line = s.line;
        line.clear();
        line += Prefix(level);
        line += text;
        line += '\n';
        if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            std::fwrite(line.data(), 1, line.size(), s.file);
            std::fflush(s.file);  // the tail of the file matters most after a crash
        }
        s.Keep(level, text);
    }
    if (t_dispatchDepth == 0) Dispatch(s, level, text);
}

void Log::WriteList(LogLevel level, std::string_view fmt, const FormatArg* args, int count) {
    // A line formatted while another is (a listener's own formatted line) takes its own text.
    thread_local std::string t_text;
    thread_local bool t_busy = false;
    if (t_busy) {
        Write(level, detail::FormatList(fmt, args, count));
        return;
    }
    struct Busy {
        Busy() { t_busy = true; }
        ~Busy() { t_busy = false; }
    } busy;
    t_text.clear();
    detail::FormatListTo(t_text, fmt, args, count);
    Write(level, t_text);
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
    std::vector<LogLine> out;
    out.reserve(s.count);
    for (size_t i = 0; i < s.count; ++i) out.push_back(s.recent[(s.first + i) % s.recent.size()]);
    return out;
}

void Log::ClearRecent() {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    s.first = 0;
    s.count = 0;
}

void Log::SetRecentCapacity(size_t lines) {
    State& s = TheState();
    std::lock_guard lock(s.sinkMutex);
    s.capacity = lines;
    if (lines == 0) s.first = s.count = 0;
    else s.MakeRing();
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
