// The headless host's script reader and dump, driven in-process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/prefs/prefs.h"
#include "support/engine_fixture.h"

namespace {

using HostScriptTest = testsupport::EngineTest;

// The probe command has no link to the test that registered it, so its words go to this one static
// list. It outlives each test, which is why tests clear it before parsing.
std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// A command that records its word when it runs, and reports an error for the word "bad".
void RegisterProbe() {
    // The handler serves both checking and running. With run false it must stop after looking at
    // its arguments, or merely reading a script would have effects. An empty string means success,
    // and other text is the error to report.
    eng::HostScript::RegisterCommand("probe", [](const std::vector<std::string>& a, bool run) -> std::string {
        if (a.size() != 1) return "probe takes a word";
        if (!run) return {};
        // Recorded before the error is returned, so a failing command still shows up in the list.
        Ran().push_back(a[0]);
        return a[0] == "bad" ? "the probe failed" : "";
    });
}

TEST_F(HostScriptTest, LinesRunOncePerDueTimeInWrittenOrder) {
    RegisterProbe();
    Ran().clear();
    eng::HostScript s;
    std::string err;
    // written out of time order, frames and seconds mixed
    ASSERT_TRUE(s.Parse("@3 probe c\n0.02s probe b\n@2 probe a\n@3 probe d\n1s probe late\n", err)) << err;
    const double dt = 1.0 / 60.0;
    // Frame f starts at (f - 1) / 60 s, so the last frame run here starts at 0.05 s and the line
    // due at 1 s stays pending.
    for (int f = 1; f <= 4; ++f) s.RunDue(f, (f - 1) * dt);
    // frame 2 starts at 0.0167 s: only @2; frame 3 at 0.033 s: the rest in written order
    EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "c", "b", "d"}));
    ASSERT_TRUE(s.FirstPending());
    // Line numbers count from 1 in the order written, not in the order due.
    EXPECT_EQ(s.FirstPending()->lineNumber, 5);
    EXPECT_FALSE(s.Finished());
}

TEST_F(HostScriptTest, ReadsAByteOrderMarkAndReportsRunTimeErrors) {
    RegisterProbe();
    Ran().clear();
    eng::HostScript s;
    std::string err;
    // The three leading bytes are the UTF-8 byte order mark. Neither they nor the carriage return
    // may end up in a word: the first would spoil the @, the second would turn "ok" into a
    // different word.
    ASSERT_TRUE(s.Parse("\xEF\xBB\xBF@1 probe ok\r\n@1 probe bad\n", err)) << err;
    s.RunDue(1, 0);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"ok", "bad"}));
    auto errors = s.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // A run-time error carries the line number, the handler's own text and the script line itself.
    // Taking the errors also empties the list, so each is reported once.
    EXPECT_EQ(errors[0], "line 2: the probe failed (@1 probe bad)");
    EXPECT_TRUE(s.TakeErrors().empty());
}

TEST_F(HostScriptTest, RefusesOutOfRangeLinesWhenRead) {
    // Numbers are chosen to go past what their types hold: F2147483648 is one more than a 32-bit
    // int can take, the frame number is too long for 64 bits, and 1e400 is beyond a double. Each
    // must be refused while reading, not wrapped or clamped into something that would run.
    struct Case {
        const char* line;
        const char* expect;
    } cases[] = {
        {"\"\" tap 1 2", "a line starts with @FRAME or SECONDSs"},
        {"@1 key press F2147483648", "unknown key 'F2147483648'"},
        {"@1 key press F13", "unknown key"},
        {"@1 clock advance -1", "does not move back"},
        {"@1 clock advance 1e300", "beyond the clock's range"},
        {"@1 clock advance nan", "clock advance takes SECONDS"},
        {"@99999999999999999999 tap 1 2", "frame must be"},
        {"1e400s tap 1 2", "time must be seconds"},
    };
    for (const Case& c : cases) {
        eng::HostScript s;
        std::string err;
        EXPECT_FALSE(s.Parse(std::string(c.line) + "\n", err)) << c.line;
        EXPECT_NE(err.find("line 1: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.line << " gave " << err;
    }
    eng::HostScript ok;
    std::string err;
    // The accepted side of two limits: F12 is the last key before the refused F13, and an advance
    // of 0 doesn't move the clock back.
    EXPECT_TRUE(ok.Parse("@1 key press F12\n@1 clock advance 0\n", err)) << err;
}

TEST_F(HostScriptTest, AClockMovePastTheLastDateIsReportedWhenItRuns) {
    eng::HostScript s;
    std::string err;
    // The advance is about 8,000 years, which from 2026 goes past the year 9999. Whether it fits
    // depends on the clock when the line runs, so reading accepts it and running reports it,
    // leaving the clock where it was.
    ASSERT_TRUE(s.Parse("@1 clock advance 253000000000\n", err)) << err;  // fits the range, not from 2026
    s.RunDue(1, 0);
    auto errors = s.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("would pass the clock's last date"), std::string::npos);
    EXPECT_EQ(clock->UtcNow().Year(), 2026);
}

TEST_F(HostScriptTest, ReadsAFileAsAStreamAndRefusesFoldersAndOversizedScripts) {
    eng::HostScript s;
    std::string err;
    EXPECT_FALSE(s.Load(data.Path().string(), err));
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;

    auto file = data.Path() / "big.txt";
    {
        // Binary mode keeps each newline one byte, so a line is exactly 1024 bytes. The inner
        // block closes the file, which flushes it before Load reads it.
        std::ofstream out(file, std::ios::binary);
        std::string comment(1023, '#');
        comment += '\n';
        // The <= writes one line more than fits in the limit. With a limit of 4096 bytes, n runs
        // from 0 to 4 and 5120 bytes are written.
        for (size_t n = 0; n <= eng::HostScript::kMaxScriptBytes / comment.size(); ++n) out << comment;
    }
    EXPECT_FALSE(s.Load(file.string(), err));
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
}

// A pipe that sends one line with no end: counts what the reader takes from it.
class EndlessLine : public std::streambuf {
public:
    size_t taken = 0;

protected:
    // Hands out 64 KiB at a time and counts each block as it is filled. The end after four times
    // the limit is there so that a reader without a limit fails the test instead of running until
    // memory is gone.
    int_type underflow() override {
        buf_.assign(1 << 16, 'x');
        setg(buf_.data(), buf_.data(), buf_.data() + buf_.size());
        taken += buf_.size();
        // four times the limit, then the end
        return taken > 4 * eng::HostScript::kMaxScriptBytes ? traits_type::eof() : traits_type::to_int_type(buf_[0]);
    }

private:
    // The stream reads straight from this buffer through the pointers given to setg, so it has to
    // live as long as the stream buffer.
    std::string buf_;
};

TEST_F(HostScriptTest, AnEndlessLineIsRefusedAfterTheLimitNotReadWhole) {
    EndlessLine pipe;
    std::istream in(&pipe);
    eng::HostScript s;
    std::string err;
    EXPECT_FALSE(s.Parse(in, err));
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
    // The reader can notice the limit only after a block has been handed over, so up to one block
    // beyond it is allowed.
    EXPECT_LE(pipe.taken, eng::HostScript::kMaxScriptBytes + (size_t{1} << 16)) << "the reader went on past the limit";
}

TEST_F(HostScriptTest, AFrameOfNegativeLengthIsRefused) {
    E().Step(1.0 / 60.0);
    double before = eng::Time::GameTime();
    long long frames = eng::Time::FrameCount();
    // A refused frame changes neither game time nor the frame count, and it leaves a line in the
    // log.
    E().Step(-0.5);
    EXPECT_EQ(eng::Time::GameTime(), before);
    EXPECT_EQ(eng::Time::FrameCount(), frames);
    EXPECT_TRUE(LogContains("refused a frame"));
}

TEST_F(HostScriptTest, TheDumpWritesTextThatIsNotUtf8) {
    eng::Prefs::SetString("name", "caf\xE9 \xFF");
    // C3 announces a two-byte character, but 28 can't be its second byte. Bad text thus reaches
    // the dump by three ways: a saved preference, a log line and an object's name.
    eng::Log::Info("bytes \xC3\x28 in a line");
    eng::CreateGameObject("obj\xFE");
    auto file = data.Path() / "dump.json";
    std::string err;
    ASSERT_TRUE(eng::WriteDump(file, err)) << err;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, a failed parse gives a discarded value. This parser refuses text
    // that isn't valid UTF-8, so a good parse covers the log line and the object name too, not
    // just the preference checked below.
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["prefs"]["name"], "caf\xEF\xBF\xBD \xEF\xBF\xBD");  // each bad byte becomes U+FFFD
}

}  // namespace
