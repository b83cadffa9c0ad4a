/*
 * Reads a script of timed commands and plays it into the input system, the clock and the engine.
 * Parse checks every line up front by calling its command with run set to false, then builds two
 * schedules, one by frame number and one by seconds. RunDue, called once a frame, first advances
 * input left over from earlier swipes and then executes the lines that have come due. The command
 * table, the screen size and the deferred input are shared by the whole process, while lines,
 * schedules and errors belong to one HostScript. Commands must be registered before the script
 * that uses them is parsed.
 */
#include "platform/host/host_script.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/text/datetime_text.h"
#include "platform/text/parse.h"
#include "platform/time/clock.h"

namespace eng {

namespace {

// An input step postponed by a number of RunDeferredInput calls; the step runs in the call that
// brings frames to zero.
struct Deferred {
    int frames;  // frames still to wait
    std::function<void()> action;
};

// Supplies the centre point that tap and swipe use when no position is given, (270, 480) with
// these defaults.
float g_screenW = 540, g_screenH = 960;
std::vector<Deferred> g_deferred;
// the whole span a DateTime can hold, from its first date to its last
constexpr double kClockRangeSeconds = static_cast<double>(DateTime::kMaxMillis - DateTime::kMinMillis) / 1000.0;

std::map<std::string, ScriptCommand>& Commands() {
    static std::map<std::string, ScriptCommand> c;
    return c;
}


// Puts one space between words whatever stood there before: an unquoted run of spaces shrinks to
// one, while spaces inside quotes survive because they are part of a word.
std::string Join(const std::vector<std::string>& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) {
        if (i > from) s += ' ';
        s += a[i];
    }
    return s;
}

void Later(int frames, std::function<void()> fn) { g_deferred.push_back({frames, std::move(fn)}); }

// The match is case-sensitive, and p is left as it was when no name fits.
bool ParsePhase(const std::string& s, TouchPhase& p) {
    static const std::pair<const char*, TouchPhase> names[] = {{"began", TouchPhase::Began},
                                                               {"moved", TouchPhase::Moved},
                                                               {"stationary", TouchPhase::Stationary},
                                                               {"ended", TouchPhase::Ended},
                                                               {"canceled", TouchPhase::Canceled}};
    for (auto& [n, v] : names)
        if (s == n) {
            p = v;
            return true;
        }
    return false;
}

// Every command follows one contract: it checks its arguments, acts only when run is true, and
// returns an empty string on success or the reason for refusal. The flag makes repeated calls
// cheap and keeps a later call from overwriting a built-in that the game has replaced.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& c = Commands();

    // Both touch phases are fed in the same frame. The screen size is read when the command
    // executes, so it may still change after parsing.
    c["tap"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        float x = g_screenW / 2, y = g_screenH / 2;
        if (!a.empty() && (a.size() != 2 || !TryParseFloat(a[0], x) || !TryParseFloat(a[1], y)))
            return "tap takes X Y";
        if (run) {
            Input::FeedTouch(0, TouchPhase::Began, {x, y});
            Input::FeedTouch(0, TouchPhase::Ended, {x, y});
        }
        return {};
    };
    c["swipe"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.empty() || (a.size() != 1 && a.size() != 3)) return "swipe takes left|right|up|down [X Y]";
        Vector2 dir;
        if (a[0] == "left") dir = {-1, 0};
        else if (a[0] == "right") dir = {1, 0};
        else if (a[0] == "up") dir = {0, 1};
        else if (a[0] == "down") dir = {0, -1};
        else return "unknown swipe direction '" + a[0] + "'";
        Vector2 start{g_screenW / 2, g_screenH / 2};
        if (a.size() == 3 && (!TryParseFloat(a[1], start.x) || !TryParseFloat(a[2], start.y)))
            return "swipe position must be numbers";
        if (run) QueueSwipe(dir.x, dir.y, start.x, start.y);
        return {};
    };
    c["touch"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        TouchPhase p;
        int finger;
        float x, y;
        if (a.size() != 4 || !ParsePhase(a[0], p) || !TryParseInt(a[1], finger) || !TryParseFloat(a[2], x) ||
            !TryParseFloat(a[3], y))
            return "touch takes began|moved|stationary|ended|canceled FINGER X Y";
        if (run) Input::FeedTouch(finger, p, {x, y});
        return {};
    };
    c["key"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.size() != 2 || (a[0] != "down" && a[0] != "up" && a[0] != "press")) return "key takes down|up|press NAME";
        // The name is resolved during the check as well, so a misspelt key stops the parse and not
        // the run.
        KeyCode k = KeyFromName(a[1]);
        if (k == KeyCode::None) return "unknown key '" + a[1] + "'";
        if (run) {
            if (a[0] == "down" || a[0] == "press") Input::FeedKey(k, true);
            if (a[0] == "up" || a[0] == "press") Input::FeedKey(k, false);
        }
        return {};
    };
    c["mouse"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        float x, y;
        int b;
        if (a.size() == 3 && a[0] == "move" && TryParseFloat(a[1], x) && TryParseFloat(a[2], y)) {
            if (run) Input::FeedMouseMove({x, y});
            return {};
        }
        if (a.size() == 4 && (a[0] == "down" || a[0] == "up") && TryParseInt(a[1], b) && b >= 0 && b <= 2 &&
            TryParseFloat(a[2], x) && TryParseFloat(a[3], y)) {
            if (run) Input::FeedMouseButton(b, a[0] == "down", {x, y});
            return {};
        }
        return "mouse takes move X Y, or down|up BUTTON X Y";
    };
    c["wheel"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        float d;
        if (a.size() != 1 || !TryParseFloat(a[0], d)) return "wheel takes DELTA";
        if (run) Input::FeedWheel(d);
        return {};
    };
    c["text"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.empty()) return "text takes the text to type";
        if (run) Input::FeedText(Join(a, 0));
        return {};
    };
    c["focus"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "focus takes lost|gained";
        if (run) Engine::Get().SetFocus(a[0] == "gained");
        return {};
    };
    c["clock"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.size() == 2 && a[0] == "advance") {
            double s;
            // a clock only moves forward, and never past the last date it can show
            if (!TryParseDouble(a[1], s) || !std::isfinite(s)) return "clock advance takes SECONDS";
            if (s < 0) return "clock advance takes SECONDS of 0 or more; a clock does not move back";
            // This bound needs no clock and can be tested while parsing; how much of the range is
            // really left is known only when the line runs, so that test sits below.
            if (s > kClockRangeSeconds) return "clock advance of " + a[1] + " seconds is beyond the clock's range";
            if (run) {
                // The clock is looked up only on execution, so a script with clock lines can be
                // parsed whichever clock is current; with another kind of clock the line reports
                // an error when it runs.
                auto* m = dynamic_cast<ManualClock*>(&Clock::Current());
                if (!m) return "clock advance needs the headless host's clock";
                double left = static_cast<double>(DateTime::kMaxMillis - m->UtcNow().Millis()) / 1000.0;
                if (s > left) return "clock advance of " + a[1] + " seconds would pass the clock's last date";
                m->Advance(s);
            }
            return {};
        }
        if (a.size() >= 2 && a[0] == "set") {
            DateTime when;
            // Unquoted, the date and the time arrive as two words and are joined again here; a
            // quoted pair arrives as one word and works too.
            if (!TryParseDateTime(Join(a, 1), when, DateTimeKind::Utc)) return "clock set takes dd/MM/yyyy HH:mm:ss";
            if (run) {
                auto* m = dynamic_cast<ManualClock*>(&Clock::Current());
                if (!m) return "clock set needs the headless host's clock";
                m->SetUtcNow(when);
            }
            return {};
        }
        return "clock takes advance SECONDS, or set dd/MM/yyyy HH:mm:ss";
    };
    c["quit"] = [](const std::vector<std::string>& a, bool run) -> std::string {
        if (!a.empty()) return "quit takes no arguments";
        if (run) Engine::Get().Quit();
        return {};
    };
}

}  // namespace

// From (270, 480) with direction (0, 1) the moves reach y = 550, 620 and 690, and the finger lifts
// at 690. Only the first touch is fed at once; the others wait for the next four RunDeferredInput
// calls, so nothing more happens unless those calls are made.
void QueueSwipe(float dirX, float dirY, float startX, float startY) {
    // down, three moves of 70 px, up: one step a frame, as a finger would
    Vector2 dir{dirX, dirY}, start{startX, startY};
    Input::FeedTouch(0, TouchPhase::Began, start);
    for (int i = 1; i <= 3; ++i) {
        Vector2 p = start + dir * (70.0f * static_cast<float>(i));
        Later(i, [p] { Input::FeedTouch(0, TouchPhase::Moved, p); });
    }
    Vector2 end = start + dir * 210.0f;
    Later(4, [end] { Input::FeedTouch(0, TouchPhase::Ended, end); });
}

// Counts every waiting step down by one and runs those that reach zero, in the order they were
// queued.
void RunDeferredInput() {
    for (size_t i = 0; i < g_deferred.size();) {
        if (--g_deferred[i].frames <= 0) {
            // The action is moved out and its entry erased before the call, because the action may
            // queue new steps and so reallocate the vector. The index stays put, since the next
            // entry has slid into this place.
            auto fn = std::move(g_deferred[i].action);
            g_deferred.erase(g_deferred.begin() + static_cast<long>(i));
            fn();
        } else {
            ++i;
        }
    }
}

// The built-ins go in first, so that a command registered under one of their names replaces it and
// is not overwritten later.
void HostScript::RegisterCommand(const std::string& name, ScriptCommand cmd) {
    RegisterBuiltins();
    Commands()[name] = std::move(cmd);
}

bool HostScript::HasCommand(const std::string& name) {
    RegisterBuiltins();
    return Commands().count(name) != 0;
}

void HostScript::SetScreenSize(float w, float h) {
    g_screenW = w;
    g_screenH = h;
}

// Quotes group characters but do not end a word: a"b c"d gives the single word ab cd. There is no
// escape for a quote character. error is written only on failure, so the caller must pass it in
// empty.
std::vector<std::string> SplitScriptWords(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, have = false;
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so that "" yields an empty word and
            // is not dropped.
            have = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += ch;
            have = true;
        }
    }
    if (quoted) error = "unclosed quote";
    if (have) out.push_back(cur);
    return out;
}

namespace {

// One line of the stream, without its line break, into line. Reading stops as soon as the
// script's running byte count passes limit, so a line of any length (a pipe that never sends
// a line break) is refused after limit bytes, never held whole. False at the end of the
// stream when nothing was read.
enum class LineRead { Line, End, TooLong };
// bytes runs on across calls and includes line breaks, so limit applies to the whole script.
LineRead ReadBoundedLine(std::istream& in, std::string& line, size_t& bytes, size_t limit) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    if (!sb) return LineRead::End;
    bool any = false;
    for (;;) {
        // Kept as an int so that a 0xFF byte, which arrives as 255, stays distinct from the end
        // marker.
        const int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line break still counts as a line; a stream that ends right
            // after a break yields no extra empty one.
            return any ? LineRead::Line : LineRead::End;
        }
        any = true;
        // Counting comes before the comparison, so a script of exactly limit bytes is accepted and
        // one byte more is refused.
        if (++bytes > limit) return LineRead::TooLong;
        if (c == '\n') return LineRead::Line;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

bool HostScript::Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return Parse(in, error);
}

// All or nothing: the previous script is discarded at the start, and any error leaves no lines
// behind. Blank lines and those starting with # are skipped but still counted, so reported numbers
// match the file.
bool HostScript::Parse(std::istream& in, std::string& error) {
    RegisterBuiltins();
    lines_.clear();
    byFrame_.clear();
    bySeconds_.clear();
    nextFrame_ = nextSeconds_ = 0;
    errors_.clear();
    // Drops the rest of a swipe begun by an earlier script, which would otherwise play into this
    // one.
    g_deferred.clear();
    std::string raw;
    int n = 0;
    size_t bytes = 0;
    // Returns false so callers can write return fail(...). It captures n and raw by reference and
    // therefore names the line being read at that moment.
    auto fail = [&](const std::string& why) {
        error = Format("line {0}: {1} ({2})", n, why, raw);
        lines_.clear();
        return false;
    };
    for (;;) {
        const LineRead got = ReadBoundedLine(in, raw, bytes, kMaxScriptBytes);
        if (got == LineRead::End) break;
        ++n;
        if (got == LineRead::TooLong) {
            error = Format("the script is larger than {0} bytes", kMaxScriptBytes);
            lines_.clear();
            return false;
        }
        // editors on some systems start a UTF-8 file with a byte-order mark
        if (n == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        // Scripts with CRLF line ends leave a carriage return here, which would otherwise stick to
        // the last argument.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        std::string splitError;
        auto words = SplitScriptWords(raw.substr(first), splitError);
        if (!splitError.empty()) return fail(splitError);
        if (words.size() < 2) return fail("expected a time and a command");
        ScriptLine line;
        line.lineNumber = n;
        line.text = raw;
        const std::string& when = words[0];
        // A quoted empty first word gets this far; the check keeps the first and last character
        // lookups below valid.
        if (when.empty()) return fail("a line starts with @FRAME or SECONDSs");
        if (when[0] == '@') {
            int64_t frame = 0;
            // Frames count from 1, and a frame of 1 or more is also what later puts the line into
            // the frame schedule and not the seconds one.
            if (!TryParseInt64(when.substr(1), frame) || frame < 1) return fail("frame must be @N with N >= 1");
            line.frame = frame;
        } else if (when.back() == 's') {
            double s;
            // NaN must not get through: it compares false with everything and would break the
            // ordering that the sort relies on.
            if (!TryParseDouble(when.substr(0, when.size() - 1), s) || !std::isfinite(s) || s < 0)
                return fail("time must be seconds such as 2.5s");
            line.seconds = s;
        } else {
            return fail("a line starts with @FRAME or SECONDSs");
        }
        line.command = words[1];
        line.args.assign(words.begin() + 2, words.end());
        auto it = Commands().find(line.command);
        if (it == Commands().end()) return fail("unknown command '" + line.command + "'");
        // A dry run, so a bad argument on the last line is reported before the first line has had
        // any effect.
        std::string why = it->second(line.args, false);
        if (!why.empty()) return fail(why);
        lines_.push_back(std::move(line));
    }
    if (in.bad()) {
        error = "could not read the script";
        lines_.clear();
        return false;
    }
    // each frame only looks at the next lines in time order, so a long script costs no more per
    // frame than a short one; equal times keep the order they were written in
    for (size_t i = 0; i < lines_.size(); ++i) (lines_[i].frame >= 1 ? byFrame_ : bySeconds_).push_back(i);
    // (sorted with the index as tie-break rather than stable_sort, whose buffer the allocation
    // counter of the tests does not pair up)
    std::sort(byFrame_.begin(), byFrame_.end(), [this](size_t x, size_t y) {
        return lines_[x].frame != lines_[y].frame ? lines_[x].frame < lines_[y].frame : x < y;
    });
    std::sort(bySeconds_.begin(), bySeconds_.end(), [this](size_t x, size_t y) {
        return lines_[x].seconds != lines_[y].seconds ? lines_[x].seconds < lines_[y].seconds : x < y;
    });
    due_.clear();
    // RunDue can add each line at most once, so with this capacity it never has to grow the list
    // in the middle of a run.
    due_.reserve(lines_.size());
    return true;
}

// A folder is ruled out first because opening one as a stream succeeds on some systems. If the
// file cannot be opened, Parse is not reached and the script loaded before stays in place.
bool HostScript::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "'" + file + "' is a folder, not a script file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + file + "'";
        return false;
    }
    return Parse(in, error);
}

// Deferred steps go first, so a swipe started by a line in this call makes its first move in the
// next one. The two cursors only move forward, and a frame number that jumps from 5 to 9 still
// picks up the lines for 6 to 8.
void HostScript::RunDue(long long frame, double gameTime) {
    RunDeferredInput();
    due_.clear();
    while (nextFrame_ < byFrame_.size() && lines_[byFrame_[nextFrame_]].frame <= frame)
        due_.push_back(byFrame_[nextFrame_++]);
    // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, and
    // a line at 1s should still run on that frame.
    while (nextSeconds_ < bySeconds_.size() && gameTime + 1e-9 >= lines_[bySeconds_[nextSeconds_]].seconds)
        due_.push_back(bySeconds_[nextSeconds_++]);
    if (due_.empty()) return;
    // The indices follow the order in the file, so sorting them makes lines that fall due together
    // run as written, whether timed by frame or by seconds.
    std::sort(due_.begin(), due_.end());
    for (size_t i : due_) {
        ScriptLine& l = lines_[i];
        std::string why = Commands()[l.command](l.args, true);
        // Set even when the command reports an error, since a failed line is not tried again.
        l.done = true;
        if (!why.empty()) errors_.push_back(Format("line {0}: {1} ({2})", l.lineNumber, why, l.text));
    }
}

// Hands over the collected errors and leaves the list empty, so each one is reported once.
std::vector<std::string> HostScript::TakeErrors() {
    std::vector<std::string> out;
    out.swap(errors_);
    return out;
}

// Gives the unfinished line that stands first in the file, which need not be the next one due, or
// null when all have run. The pointer refers into lines_ and is invalid after the next Parse.
const ScriptLine* HostScript::FirstPending() const {
    const ScriptLine* first = nullptr;
    for (const auto& l : lines_)
        if (!l.done && (!first || l.lineNumber < first->lineNumber)) first = &l;
    return first;
}

}  // namespace eng
