// The web layer and the web-script request envelope, over the route table and over real HTTP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "foundation/studio/MWFile.h"
#include "foundation/studio/MWPHPRequest.h"
#include "levelstore_fixture.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/web/web.h"

using namespace testsupport;
using Morrowick::Network::MWPHPRequest;
using Type = MWPHPRequest::PHPResponseType;

namespace {

// Starts a request's routine on a host object and pumps frames until it ends.
class RequestTest : public WebEngineTest {
protected:
    // The base set-up comes first because the host object is created in the engine it starts.
    void SetUp() override {
        WebEngineTest::SetUp();
        routes = std::make_shared<eng::WebRouteTable>();
        eng::Web::SetRouteTable(routes);
        host = E().CreateGameObject("host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The route table is set for the whole web layer, so it is taken out here; left in place,
        // it would stand between later tests and real HTTP.
        eng::Web::SetRouteTable(nullptr);
        WebEngineTest::TearDown();
    }
    // An empty component: a coroutine needs one to run on.
    struct Host : eng::Component {
        ENG_CLASS("Tests.Host")
    };
    // True means only that the routine ended within the time given, not that the request
    // succeeded; callers check the outcome on the request itself. Passing false for post sends the
    // fields in the address with GET.
    bool Run(const std::shared_ptr<MWPHPRequest>& r, bool post = true, double seconds = 10) {
        eng::Coroutine c = host->StartCoroutine(r->PerformRequest(post));
        return PumpUntil([&] { return !c.IsRunning(); }, seconds);
    }
    // The route is given without the query, yet it serves requests whose address carries the
    // token. Body and status are captured by value because the handler runs long after this call
    // returns. Only POST is covered, so a test that uses GET adds its own route.
    void Answer(const std::string& body, long status = 200) {
        routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
                   [body, status](const eng::HttpRequest&) { return eng::HttpReply::Json(body, status); });
    }
    std::shared_ptr<eng::WebRouteTable> routes;
    Host* host = nullptr;
    // The token is a marker text that the log test searches for.
    const std::string base = "https://levels.example/lv/api?token=SECRET-TOKEN";
};

}  // namespace

TEST(MWFile, TableOfTexts) {
    using Morrowick::IO::MWFile;
    EXPECT_FALSE(MWFile::Exists("test/a.json"));
    EXPECT_THROW(MWFile::ReadAllText("test/a.json"), std::out_of_range);
    MWFile::WriteAllText("test/a.json", "one");
    // A second write to the same path replaces the text instead of adding to it.
    MWFile::WriteAllText("test/a.json", "two");
    MWFile::WriteAllText("test/A.json", "other");
    EXPECT_EQ(MWFile::ReadAllText("test/a.json"), "two");
    EXPECT_EQ(MWFile::ReadAllText("test/A.json"), "other");  // letter case makes another file
    // Paths are compared as plain text, so a doubled slash is not folded into one and names a file
    // nobody wrote.
    EXPECT_FALSE(MWFile::Exists("test//a.json"));
}

TEST(WebText, FormAndUriEscaping) {
    // In a form a space becomes a plus sign, the separators inside a value are escaped, and a
    // letter outside ASCII is escaped byte by byte: é is two bytes in UTF-8, so it gives %C3%A9.
    EXPECT_EQ(eng::Web::EncodeForm({{"_f", "level/add"}, {"n", "a b&c=d"}, {"d", "{\"x\":\"é\"}"}}),
              "_f=level%2Fadd&n=a+b%26c%3Dd&d=%7B%22x%22%3A%22%C3%A9%22%7D");
    // The empty piece between two ampersands is skipped, while a name with nothing after its
    // equals sign and a name without one both give an empty value.
    auto back = eng::Web::DecodeForm("_f=level%2Fadd&n=a+b%26c%3Dd&&empty=&bare");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (eng::FormFields{{"_f", "level/add"}, {"n", "a b&c=d"}, {"empty", ""}, {"bare", ""}}));
    // A broken escape, cut short here and not hexadecimal in the next line, refuses the whole form
    // and not just its field.
    EXPECT_FALSE(eng::Web::DecodeForm("a=%4"));
    EXPECT_FALSE(eng::Web::DecodeForm("a=%zz"));
    // For a whole address the delimiters must survive, so only the space and the stray percent
    // sign change. The component form below escapes the delimiters too, because its text has to
    // stay one value.
    EXPECT_EQ(eng::Web::EscapeUriString("http://h/p?a=1&b=x y#z%"), "http://h/p?a=1&b=x%20y#z%25");
    EXPECT_EQ(eng::Web::EscapeUriComponent("a&b=c/d"), "a%26b%3Dc%2Fd");
    for (const char* ok : {"http://127.0.0.1:80/x", "HTTPS://example.org"}) EXPECT_TRUE(eng::Web::IsWebUrl(ok)) << ok;
    // The scheme alone is not enough: an address without a host, or with a space in it, is refused
    // as well.
    for (const char* bad : {"ftp://example.org/f", "file:///etc/passwd", "example.org", "http://", "http:///x",
                            "http://a b", ""})
        EXPECT_FALSE(eng::Web::IsWebUrl(bad)) << bad;
}

TEST_F(RequestTest, TheFunctionFieldComesFirstAndFieldsKeepTheirOrder) {
    Answer(R"({"fR":{"m":"success"}})");
    auto all = std::make_shared<MWPHPRequest>(base, "level/loadAll");
    ASSERT_TRUE(Run(all));
    auto add = std::make_shared<MWPHPRequest>(base, "level/add");
    add->AddKeyValue("n", "tile one");
    add->AddKeyValue("d", "{}");
    add->AddKeyValue("t", "1");
    // A name can be added once. The refused call leaves the request usable and its first value in
    // place, as the decoded body below shows.
    EXPECT_THROW(add->AddKeyValue("n", "again"), std::invalid_argument);
    ASSERT_TRUE(Run(add));

    auto seen = routes->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].url, base);  // posted to the base address unchanged
    EXPECT_EQ(seen[0].body, "_f=level%2FloadAll");
    EXPECT_EQ(*eng::Web::DecodeForm(seen[1].body),
              (eng::FormFields{{"_f", "level/add"}, {"n", "tile one"}, {"d", "{}"}, {"t", "1"}}));
    EXPECT_TRUE(LogContains("Adding key value to php request: n / tile one"));
}

// Two results are checked separately: whether the transfer failed, and what the reply said.
// BadParse without an error means that a reply arrived but its envelope could not be used.
TEST_F(RequestTest, OutcomesOfReplies) {
    struct Case {
        std::string body;
        long status;
        bool error;
        Type type;
    } cases[] = {
        {R"({"fR":{"m":"success","t":{}}})", 200, false, Type::success},
        {R"({"fR":{"m":"name_in_use"}})", 200, false, Type::name_in_use},
        {R"({"fR":{"m":"Success"}})", 200, false, Type::BadParse},  // letter case counts
        {R"({"fR":{"m":6}})", 200, false, Type::BadParse},
        {R"({"ok":true})", 200, false, Type::BadParse},
        {R"({"fR":"success"})", 200, false, Type::BadParse},
        {R"(not json)", 200, false, Type::BadParse},
        {R"({"fR":{"m":"success"}})", 500, true, Type::BadParse},  // an HTTP error status is a transport error
    };
    for (const Case& c : cases) {
        // A new table for each case keeps an earlier case's route from answering, and the emptied
        // log ensures that an error line found below belongs to this case.
        routes = std::make_shared<eng::WebRouteTable>();
        eng::Web::SetRouteTable(routes);
        Answer(c.body, c.status);
        eng::Log::ClearRecent();
        auto r = std::make_shared<MWPHPRequest>(base, "level/loadAll");
        ASSERT_TRUE(Run(r)) << c.body;
        EXPECT_EQ(r->DidErrorOccur(), c.error) << c.body;
        EXPECT_EQ(r->ResponseType, c.type) << c.body;
        EXPECT_FALSE(r->m_Downloading);
        if (c.error) {
            EXPECT_TRUE(LogContains("PHPRequest.PerformRequest Error: HTTP error 500"));
        }
        // An unusable envelope is no transport error, so the log is where its cause shows: at
        // least one line at error level is required.
        if (!c.error && c.type == Type::BadParse) {
            bool loggedError = false;
            for (auto& l : eng::Log::Recent()) loggedError |= l.level == eng::LogLevel::Error;
            EXPECT_TRUE(loggedError) << c.body;
        }
    }
}

TEST_F(RequestTest, WithoutADownloadThereIsAnError) {
    // The request is never performed, so it has no download. That counts as an error, which means
    // DidErrorOccur is true before the first run as well.
    MWPHPRequest r(base, "level/add");
    EXPECT_TRUE(r.DidErrorOccur());
    EXPECT_EQ(r.Error(), "Download data was null");
}

TEST_F(RequestTest, ASecondPerformWhileBusyEndsAtOnceAndSendsNothing) {
    Answer(R"({"fR":{"m":"success"}})");
    auto r = std::make_shared<MWPHPRequest>(base, "level/loadAll");
    eng::Coroutine first = host->StartCoroutine(r->PerformRequest(true));
    // A routine runs up to its first wait inside StartCoroutine. The first call has already marked
    // the request busy by then, so the second finds the mark and ends before StartCoroutine
    // returns.
    eng::Coroutine second = host->StartCoroutine(r->PerformRequest(true));
    EXPECT_TRUE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !first.IsRunning(); }));
    EXPECT_EQ(routes->Requests().size(), 1u);
    // The refused second call did not disturb the first one's result.
    EXPECT_EQ(r->ResponseType, Type::success);
}

TEST_F(RequestTest, TheTokenInTheAddressNeverReachesTheLog) {
    Answer(R"({"fR":{"m":"success"}})");
    auto r = std::make_shared<MWPHPRequest>(base, "level/loadAll");
    ASSERT_TRUE(Run(r));
    EXPECT_TRUE(LogContains("PHPRequest.PerformRequest: https://levels.example/lv/api"));
    EXPECT_TRUE(LogContains("[from url: https://levels.example/lv/api]"));
    // The two lines above show that the address is logged without its query; this loop checks
    // every recent line, whichever part of the code wrote it.
    for (auto& l : eng::Log::Recent()) EXPECT_EQ(l.text.find("SECRET-TOKEN"), std::string::npos) << l.text;
}

TEST_F(RequestTest, TheGetFormEscapesEachFieldOnItsOwn) {
    routes->On(eng::HttpMethod::Get, "https://levels.example/lv/api",
               [](const eng::HttpRequest&) { return eng::HttpReply::Json(R"({"fR":{"m":"success"}})"); });
    auto r = std::make_shared<MWPHPRequest>(base, "level/delete");
    // Unescaped, this value would end at the ampersand, add a field t and turn the rest into a
    // fragment.
    r->AddKeyValue("n", "a&t=1#x");
    ASSERT_TRUE(Run(r, false));
    ASSERT_EQ(routes->Requests().size(), 1u);
    // the value cannot add a field of its own
    EXPECT_EQ(routes->Requests()[0].url, base + "&_f=level%2Fdelete&n=a%26t%3D1%23x");
    EXPECT_EQ(r->ResponseType, Type::success);
}

TEST_F(RequestTest, AHungRequestEndsAtItsTimeOut) {
    routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
               [](const eng::HttpRequest&) { return eng::HttpReply::Hang(); });
    auto r = std::make_shared<MWPHPRequest>(base, "level/loadAll");
    r->m_TimeoutSeconds = 5;  // of the test's hand-driven clock
    eng::Coroutine c = host->StartCoroutine(r->PerformRequest(true));
    // At 60 frames to the second this is 4 seconds, short of the 5 second limit; the 120 frames
    // that follow bring the clock to 6 and past it.
    Frames(60 * 4);
    EXPECT_TRUE(c.IsRunning());
    EXPECT_TRUE(r->m_Downloading);
    Frames(60 * 2);
    EXPECT_FALSE(c.IsRunning());
    // The busy mark must also go after a failure, or the request could not be performed again.
    EXPECT_FALSE(r->m_Downloading);
    EXPECT_TRUE(r->DidErrorOccur());
    EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
}

TEST_F(RequestTest, AStoppedRequestIsNoLongerBusy) {
    routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
               [](const eng::HttpRequest&) { return eng::HttpReply::Hang(); });
    auto r = std::make_shared<MWPHPRequest>(base, "level/loadAll");
    eng::Coroutine c = host->StartCoroutine(r->PerformRequest(true));
    EXPECT_TRUE(r->m_Downloading);
    // A stopped routine never reaches its last lines, so the mark has to be cleared by what runs
    // when the routine is torn down.
    host->StopCoroutine(c);
    EXPECT_FALSE(r->m_Downloading);
}

// ------------------------------------------------------------------ real HTTP

TEST_F(WebEngineTest, RealTransfersOverLoopback) {
    // Declared before the store, so it is destroyed after it and the folder outlives the process
    // that uses it. The store starts with an empty database, which is why the whole reply can be
    // compared as text below.
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);

    auto ok = eng::Web::PostForm(store.Url(), {{"_f", "level/loadAll"}}, 5);
    EXPECT_FALSE(ok->IsDone());  // never within the call that sent it
    ASSERT_TRUE(PumpUntil([&] { return ok->IsDone(); }));
    EXPECT_EQ(ok->Error(), "");
    EXPECT_EQ(ok->Status(), 200);
    EXPECT_EQ(ok->Text(), R"({"fR":{"m":"success","t":{},"s":{}}})");
    EXPECT_NE(ok->Header("content-type").find("application/json"), std::string::npos);

    // a reply above the cap fails instead of growing without end
    eng::HttpRequest capped;
    capped.method = eng::HttpMethod::Post;
    capped.url = store.Url();
    capped.body = "_f=level%2FloadAll";
    // The same request as above, whose reply is 36 bytes long, so a cap of 10 is passed. The part
    // already received is not handed out: the text is empty.
    capped.maxReplyBytes = 10;
    auto big = eng::Web::Send(capped);
    ASSERT_TRUE(PumpUntil([&] { return big->IsDone(); }));
    EXPECT_EQ(big->Error(), "Reply larger than 10 bytes");
    EXPECT_TRUE(big->Text().empty());

    auto head = eng::Web::Head(store.Url(), 5);  // no HEAD route: the server's 404
    // An address of the wrong kind does not throw. It gives an operation that ends like any other,
    // with an error and with status 0, since no HTTP reply exists. The 404 beside it has both a
    // status and an error.
    auto refused = eng::Web::Get("ftp://127.0.0.1:" + std::to_string(store.Port()) + "/", 5);
    ASSERT_TRUE(PumpUntil([&] { return head->IsDone() && refused->IsDone(); }));
    EXPECT_EQ(head->Status(), 404);
    EXPECT_EQ(head->Error(), "HTTP error 404");
    EXPECT_EQ(refused->Status(), 0);
    EXPECT_NE(refused->Error().find("only absolute http and https"), std::string::npos);
}

TEST_F(WebEngineTest, ARealServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    auto start = std::chrono::steady_clock::now();
    auto op = eng::Web::PostForm(silent.Url(), {{"_f", "level/loadAll"}}, 0.5);
    ASSERT_TRUE(PumpUntil([&] { return op->IsDone(); }, 5));
    // The wait above allows 5 seconds, so ending within 3 shows that the request's own limit of
    // half a second ended it. This runs on the real clock, hence the wide margin.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(op->Status(), 0);
    EXPECT_NE(op->Error().find("timed out"), std::string::npos) << op->Error();
}

// Locked to frames, as the headless host runs: replies are held until FinishInFlight, which
// waits for every transfer (a silent peer's included, at its own time-out) and hands them to the
// next frame.
TEST_F(WebEngineTest, LockedTransfersWaitForTheFrameLoopAndLandOnTheNextFrame) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    // Set before the requests are sent, so both are held from the start.
    eng::Web::LockToFrames(true);
    auto slow = eng::Web::PostForm(silent.Url(), {{"_f", "level/loadAll"}}, 0.5);
    auto fast = eng::Web::PostForm(store.Url(), {{"_f", "level/loadAll"}}, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the store has answered by now
    // Frames alone do not deliver a held reply, even one that has already arrived.
    Frames(2);
    EXPECT_FALSE(fast->IsDone()) << "held until the frame loop settles";
    // The result tells whether there was anything to wait for. This call lasts until the silent
    // server's request has run into its limit of half a second.
    EXPECT_TRUE(eng::Web::FinishInFlight());
    EXPECT_FALSE(eng::Web::FinishInFlight()) << "nothing left";
    // The lock applies to the whole web layer, so it is released here for later tests. Both
    // results are already handed over and need only a frame to land.
    eng::Web::LockToFrames(false);
    EXPECT_FALSE(slow->IsDone() || fast->IsDone()) << "handed to the main thread, not yet done";
    Frames(1);
    EXPECT_TRUE(fast->IsDone() && slow->IsDone());
    EXPECT_EQ(fast->Status(), 200);
    EXPECT_NE(slow->Error().find("timed out"), std::string::npos) << slow->Error();
}

// ------------------------------------------------------------------ settings

class SettingsTest : public testsupport::EngineTest {
protected:
    // The settings file is looked up in the data folder, so the fixture has to provide one.
    bool WantsDataFolder() const override { return true; }
    void TearDown() override {
        // The environment belongs to the process and would carry the value into later tests; here
        // it is cleared even when an assertion ended the test early.
        unsetenv("LR_TEST_SETTING");
        EngineTest::TearDown();
    }
};

TEST_F(SettingsTest, EnvironmentFirstThenTheDataFolderFile) {
    // The variable may already be set where the tests are run.
    unsetenv("LR_TEST_SETTING");
    EXPECT_FALSE(eng::Settings::Get("LR_TEST_SETTING"));
    {
        // The inner block closes the stream, so the text is on disk before the next lookup. That
        // lookup finds it although an earlier one found nothing, so a miss is not remembered.
        std::ofstream f(data.Path() / "settings.json");
        f << R"({"LR_TEST_SETTING":"from-file","NUMBER":5})";
    }
    EXPECT_EQ(eng::Settings::Get("LR_TEST_SETTING"), "from-file");
    EXPECT_FALSE(eng::Settings::Get("NUMBER"));  // settings are texts
    setenv("LR_TEST_SETTING", "from-env", 1);
    EXPECT_EQ(eng::Settings::Get("LR_TEST_SETTING"), "from-env");
    setenv("LR_TEST_SETTING", "", 1);  // empty counts as unset
    EXPECT_EQ(eng::Settings::Get("LR_TEST_SETTING"), "from-file");
    {
        std::ofstream f(data.Path() / "settings.json");
        // The variable is still empty, so the lookup goes on to the file, which now holds no JSON.
        // The value read from it before is not used again: the setting counts as missing and the
        // log says why.
        f << "LR_TEST_SETTING=x";
    }
    EXPECT_FALSE(eng::Settings::Get("LR_TEST_SETTING"));
    EXPECT_TRUE(LogContains("is not a JSON object"));
}
