#include "platform/services/analytics.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "platform/core/engine.h"

namespace eng {

namespace {

// A kept event's texts stay in their slot from one event to the next, so a slot reused for a
// text no longer than before takes no allocation.
struct Slot {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;  // the first `used` are this event's
    size_t used = 0;
};

constexpr size_t kReservedText = 48;

struct State {
    std::mutex mutex;
    std::vector<Slot> slots;  // a ring of the latest events
    size_t first = 0;         // the oldest kept event
    size_t count = 0;
    std::string line;      // the JSON line being written
    std::string filePath;  // where `file` writes
    std::FILE* file = nullptr;

    void Start() {
        if (!slots.empty()) return;
        slots.resize(Analytics::kKeptEvents);
        for (Slot& s : slots) {
            s.name.reserve(kReservedText);
            s.params.resize(3);
            for (auto& [k, v] : s.params) {
                k.reserve(kReservedText);
                v.reserve(kReservedText);
            }
        }
        line.reserve(1024);
        filePath.reserve(256);
    }
};

State& TheState() {
    static State* state = new State;  // never destroyed: events may come during shutdown
    return *state;
}

void AppendReplacement(std::string& out) { out.append("\xEF\xBF\xBD"); }

// A JSON string's body as the service's writer puts it: quotes, backslashes and control bytes
// escaped, other text as it is, and each broken UTF-8 sequence replaced by U+FFFD (the byte
// that broke a sequence is read again as the start of the next).
void AppendEscaped(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\b': out.append("\\b"); break;
                case '\t': out.append("\\t"); break;
                case '\n': out.append("\\n"); break;
                case '\f': out.append("\\f"); break;
                case '\r': out.append("\\r"); break;
                default:
                    if (c < 0x20) {
                        out.append("\\u00");
                        out.push_back(kHex[c >> 4]);
                        out.push_back(kHex[c & 15]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c == 0xE0) {
            length = 3, low = 0xA0;
        } else if (c >= 0xE1 && c <= 0xEF) {
            length = 3;
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c == 0xF0) {
            length = 4, low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            length = 4;
        } else if (c == 0xF4) {
            length = 4, high = 0x8F;  // nothing past U+10FFFF
        } else {
            AppendReplacement(out);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < length; ++j) {
            if (i + j >= n) break;
            const auto b = static_cast<unsigned char>(s[i + j]);
            if (b < (j == 1 ? low : 0x80) || b > (j == 1 ? high : 0xBF)) break;
        }
        if (j == length) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            AppendReplacement(out);
            i = i + j >= n ? n : i + j;
        }
    }
}

void AppendString(std::string& out, std::string_view s) {
    out.push_back('"');
    AppendEscaped(out, s);
    out.push_back('"');
}

// The file is kept open between events; it is opened again when the data folder changes or
// its file was removed or replaced under it.
std::FILE* OpenFile(State& s) {
    const std::filesystem::path* folder = Engine::Exists() ? &Engine::Get().Config().dataFolder : nullptr;
    if (!folder || folder->empty()) return nullptr;
    const std::string& dir = folder->native();
    const bool samePlace = s.file && s.filePath.size() == dir.size() + 16 &&
                           std::string_view(s.filePath).substr(0, dir.size()) == dir;
    if (samePlace) {
        struct stat onDisk {}, open {};
        if (::stat(s.filePath.c_str(), &onDisk) == 0 && ::fstat(fileno(s.file), &open) == 0 &&
            onDisk.st_ino == open.st_ino && onDisk.st_dev == open.st_dev)
            return s.file;
    }
    if (s.file) std::fclose(s.file);
    s.filePath.assign(dir);
    s.filePath.append("/analytics.jsonl");
    s.file = std::fopen(s.filePath.c_str(), "ab");
    return s.file;
}

}  // namespace

void Analytics::LogEvent(std::string_view name, std::initializer_list<Param> params) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Start();

    std::string& line = s.line;
    line.clear();
    line.append("{\"event\":");
    AppendString(line, name);
    line.append(",\"params\":{");
    bool firstParam = true;
    for (const auto& [k, v] : params) {
        if (!firstParam) line.push_back(',');
        firstParam = false;
        AppendString(line, k);
        line.push_back(':');
        AppendString(line, v);
    }
    line.append("}}\n");
    if (std::FILE* file = OpenFile(s)) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);  // readers (and a crash) see every event at once
    }

    Slot& slot = s.slots[(s.first + s.count) % s.slots.size()];
    if (s.count < s.slots.size()) {
        ++s.count;
    } else {
        s.first = (s.first + 1) % s.slots.size();
    }
    slot.name.assign(name);
    if (slot.params.size() < params.size()) slot.params.resize(params.size());
    slot.used = 0;
    for (const auto& [k, v] : params) {
        slot.params[slot.used].first.assign(k);
        slot.params[slot.used].second.assign(v);
        ++slot.used;
    }
}

std::vector<AnalyticsEvent> Analytics::Events() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<AnalyticsEvent> out;
    out.reserve(s.count);
    for (size_t i = 0; i < s.count; ++i) {
        const Slot& slot = s.slots[(s.first + i) % s.slots.size()];
        out.push_back({slot.name, {slot.params.begin(), slot.params.begin() + static_cast<long>(slot.used)}});
    }
    return out;
}

void Analytics::ClearEvents() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.first = 0;
    s.count = 0;
}

}  // namespace eng
