// The queued downloader against a server on 127.0.0.1: order, size probes, saving, failures,
// time-outs and uploads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/studio/WebRequest.h"
#include "platform/render/image_codec.h"
#include "studio_fixture.h"

using namespace testsupport;
using MWUtils::WebRequest;

namespace {

// Serves a small set of pages and collects the results of finished jobs. Paths with no route, such
// as /missing, give the tests their 404 replies.
class DownloaderTest : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        // The name is captured by value because the handler runs long after the loop has ended.
        // The pointer stays good since it refers to a string literal.
        for (const char* name : {"/a", "/b", "/c"})
            web.server.Get(name, [name](const httplib::Request&, httplib::Response& res) {
                res.set_content(std::string("text of ") + name, "text/plain");
            });
        web.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte more than 1024 x 1024, just enough for the size to be logged in MB.
            res.set_content(std::string(1048577, 'x'), "application/octet-stream");
        });
        web.server.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "application/octet-stream");
        });
        // Captures the fixture and reads png when a request comes in, so the route can be set up
        // before the picture below is encoded.
        web.server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        web.server.Put("/upload", [](const httplib::Request& req, httplib::Response& res) {
            // Answers with the size alone because the bytes sent include a zero. The POST route
            // echoes its body instead, so a test can see the exact encoding.
            res.set_content("put " + std::to_string(req.body.size()), "text/plain");
        });
        web.server.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("posted " + req.body, "text/plain");
        });
        // Width and height differ and two opposite corners have different colours, so a picture
        // that came back flipped or with its sides swapped would be noticed.
        eng::Texture2D pic(3, 2);
        pic.SetPixel(0, 0, eng::Color(1, 0, 0, 1));
        pic.SetPixel(2, 1, eng::Color(0, 0, 1, 1));
        png = eng::EncodeToPNG(pic);
    }
    // Both parts are needed: a running job has already left the queue, so the count reaches 0
    // while the last download is still going on.
    bool Idle() { return WebRequest::QueuedCount() == 0 && !WebRequest::Instance()->IsDownloading(); }
    // Binary mode keeps PNG bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    LoopbackServer web;
    std::string png;
    struct Result {
        std::string address, text;
        bool failed;
    };
    std::vector<Result> results;
    // Makes a callback that appends to results, so their order is the order in which jobs
    // finished. It refers to the fixture and must not be called after the test.
    WebRequest::GeneralAction Record() {
        return [this](const std::string& a, const std::string& t, bool f) { results.push_back({a, t, f}); };
    }
};

}  // namespace

TEST_F(DownloaderTest, JobsRunOneAtATimeInOrderEachAfterItsSizeProbe) {
    for (const char* p : {"/a", "/b", "/c"}) WebRequest::DownloadData(web.Url(p), Record());
    // queueing into the idle downloader started it at once; the rest wait their turn
    EXPECT_TRUE(WebRequest::Instance()->IsDownloading());
    // Three were queued, but the first was taken out when it started, which leaves 2.
    EXPECT_EQ(WebRequest::QueuedCount(), 2u);
    // the server notes a request as it answers it, so the last note can trail the last reply
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 3 && web.Requests().size() >= 6; }));

    std::vector<std::string> seen;
    for (auto& r : web.Requests()) seen.push_back(r.method + " " + r.target);
    // A probe and its download stay together, and the next job's probe comes only after them.
    // Overlapping jobs would mix these pairs.
    EXPECT_EQ(seen, (std::vector<std::string>{"HEAD /a", "GET /a", "HEAD /b", "GET /b", "HEAD /c", "GET /c"}));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].text, "text of /a");
    EXPECT_EQ(results[2].address, web.Url("/c"));
    for (auto& r : results) EXPECT_FALSE(r.failed);
    // "text of /a" is 10 characters long, hence 10.00B.
    EXPECT_TRUE(LogContains("data @\"" + web.Url("/a") + "\" size: 10.00B"));
    EXPECT_TRUE(LogContains("Downloaded string from @\"" + web.Url("/b") + "\" Time passed: "));
    // The last callback may come before the downloader has gone idle, so this waits for it and
    // does not check at once.
    EXPECT_TRUE(PumpUntil([&] { return Idle(); }));
}

TEST_F(DownloaderTest, SizesAreLoggedInTheLargestUnitThatFits) {
    struct Case {
        long long bytes;
        const char* text;
    } cases[] = {{1, "1.00B"},          {1024, "1,024.00B"},       {1025, "1.00KB"},
                 {1048577, "1.00MB"},   {1536000, "1.46MB"},       {9223372036854775807LL, "8.00EB"}};
    // A larger unit is used only once the value exceeds 1024: 1024 stays in bytes, while 1025
    // becomes 1.00KB. 1536000 / 1024 is 1500, still over 1024, and 1500 / 1024 gives 1.46MB. The
    // last case is the largest long long, just under 2^63, which is 8 times 2^60.
    for (auto& c : cases) EXPECT_EQ(WebRequest::SizeText(c.bytes), c.text) << c.bytes;

    bool done = false;
    // Naming ByteAction selects the form that hands over raw bytes. It logs "Downloaded Bytes",
    // where the text form logs "Downloaded string".
    WebRequest::DownloadData(web.Url("/big"), WebRequest::ByteAction([&](const std::string&, std::span<const uint8_t> b, bool f) {
                                 EXPECT_EQ(b.size(), 1048577u);
                                 EXPECT_FALSE(f);
                                 done = true;
                             }));
    WebRequest::DownloadData(web.Url("/empty"), Record());
    ASSERT_TRUE(PumpUntil([&] { return done && results.size() == 1; }));
    EXPECT_TRUE(LogContains("data @\"" + web.Url("/big") + "\" size: 1.00MB"));
    EXPECT_TRUE(LogContains("data @\"" + web.Url("/empty") + "\" size: 0"));
    EXPECT_TRUE(LogContains("Downloaded Bytes from @\"" + web.Url("/big") + "\" Time passed: "));
}

TEST_F(DownloaderTest, AFailedDownloadCallsBackOnceWithTheFlagAndTheQueueGoesOn) {
    WebRequest::DownloadData(web.Url("/missing?key=SECRET-KEY"), Record());
    WebRequest::DownloadData(web.Url("/a"), Record());
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }));
    // The extra frames give a second callback for the failed job time to show up before the
    // results are counted again.
    Frames(5);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].failed);
    EXPECT_EQ(results[0].text, "");
    EXPECT_EQ(results[0].address, web.Url("/missing?key=SECRET-KEY"));  // the caller gets it whole
    EXPECT_FALSE(results[1].failed);
    // The logged address ends before the "?", so a key passed in the query does not reach the log,
    // although the callback gets the full address.
    EXPECT_TRUE(LogContains("Web request failed @\"" + web.Url("/missing") + "\"\nHTTP error 404"));
    // The size probe fails as well and has its own log entry, yet the caller hears of one failure,
    // that of the job as a whole.
    EXPECT_TRUE(LogContains("Error retrieving size of data @\"" + web.Url("/missing") + "\"\nHTTP error 404"));
    for (auto& line : LogTexts()) EXPECT_EQ(line.find("SECRET-KEY"), std::string::npos) << line;
}

TEST_F(DownloaderTest, AStalledDownloadTimesOutAndDoesNotHoldUpTheQueue) {
    // A static setting that applies to the downloader as a whole, kept short so that the stalled
    // job gives up quickly.
    WebRequest::TimeoutSeconds = 0.4;
    WebRequest::DownloadData(web.Url("/hang"), Record());
    WebRequest::DownloadData(web.Url("/a"), Record());
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }, 10));
    EXPECT_TRUE(results[0].failed);
    EXPECT_EQ(results[0].text, "");
    EXPECT_FALSE(results[1].failed);
    EXPECT_EQ(results[1].text, "text of /a");
    EXPECT_TRUE(LogContains("Web request failed @\"" + web.Url("/hang") + "\"\n"));
}

TEST_F(DownloaderTest, AThrowingCallbackDoesNotStopTheQueue) {
    // Throws from inside the downloader's own call. The message must end up in the log and the
    // next job must still run, so results holds just the entry for /b.
    WebRequest::DownloadData(web.Url("/a"), [](const std::string&, const std::string&, bool) {
        throw std::runtime_error("caller bug");
    });
    WebRequest::DownloadData(web.Url("/b"), Record());
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(LogContains("caller bug"));
}

TEST_F(DownloaderTest, PicturesDecodeAndInvalidAddressesAreRefused) {
    // One address has no scheme and the other a scheme that is not accepted. Both give a null
    // request and leave the queue empty.
    for (const char* bad : {"127.0.0.1/picture.png", "ftp://127.0.0.1/picture.png"}) {
        // Cleared for each address, so the second cannot pass on the message logged for the first.
        eng::Log::ClearRecent();
        EXPECT_EQ(WebRequest::DownloadImage(bad, nullptr), nullptr) << bad;
        EXPECT_TRUE(LogContains("Url not valid!")) << bad;
    }
    EXPECT_EQ(WebRequest::QueuedCount(), 0u);

    std::shared_ptr<eng::Texture2D> got;
    // Both flags start at the value that would fail the test, so the callbacks have to set them.
    bool pictureFailed = true, textFailed = false;
    int calls = 0;
    auto req = WebRequest::DownloadImage(web.Url("/picture.png"), [&](const std::string&, std::shared_ptr<eng::Texture2D> t, bool f) {
        got = t;
        pictureFailed = f;
        ++calls;
    });
    // a reply that is not a picture fails rather than handing over nothing as a success
    WebRequest::DownloadImage(web.Url("/a"), [&](const std::string&, std::shared_ptr<eng::Texture2D> t, bool f) {
        // Requires both the failure flag and a null picture, so a caller may rely on either.
        textFailed = f && !t;
        ++calls;
    });
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));
    EXPECT_FALSE(pictureFailed);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), 3);
    EXPECT_EQ(got->Height(), 2);
    EXPECT_EQ(got->GetPixel(0, 0), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(got->GetPixel(2, 1), eng::Color(0, 0, 1, 1));
    EXPECT_TRUE(textFailed);
    // The request still yields its picture after the job is done. The comparison is by pixels, so
    // it does not matter whether both calls give the same object.
    auto pulled = WebRequest::PullImageFromRequest(req);
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->Pixels(), got->Pixels());
    EXPECT_TRUE(LogContains("Downloaded Image from @\"" + web.Url("/picture.png") + "\""));
}

TEST_F(DownloaderTest, SavingWritesWhatArrivedAndSkipsFailuresAndEmptyReplies) {
    TempDir dir;
    // The "saved" folder is not made by the test, so saving has to create it.
    auto file = [&](const char* n) { return (dir.Path() / "saved" / n).string(); };
    WebRequest::DownloadDataAndSaveToLocation(web.Url("/a"), file("a.txt"));
    WebRequest::DownloadDataAndSaveToLocation(web.Url("/missing"), file("missing.txt"));
    WebRequest::DownloadDataAndSaveToLocation(web.Url("/empty"), file("empty.txt"));
    WebRequest::DownloadDataAndSaveToLocation("not an address", file("bad.txt"));
    WebRequest::DownloadImageAndSaveToLocation(web.Url("/picture.png"), file("pic.png"));
    WebRequest::DownloadImageAndSaveToLocation(web.Url("/a"), file("notpic.png"));
    // Saving takes no callback here, so the test waits for the whole queue to drain. The first job
    // started when it was queued, so the downloader is not idle at this point.
    ASSERT_TRUE(PumpUntil([&] { return Idle(); }));

    EXPECT_EQ(ReadFile(file("a.txt")), "text of /a");
    // Nothing may be written for a 404, an empty reply, a refused address or a reply that is not a
    // picture, not even an empty file.
    for (const char* absent : {"missing.txt", "empty.txt", "bad.txt", "notpic.png"})
        EXPECT_FALSE(std::filesystem::exists(file(absent))) << absent;
    std::string saved = ReadFile(file("pic.png"));
    // Decodes the saved file and checks a pixel, so the test does not depend on the file having
    // the same bytes as the one served.
    auto back = eng::DecodeImage({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixel(2, 1), eng::Color(0, 0, 1, 1));
}

TEST_F(DownloaderTest, UploadsPostTextAndFormsAndPutBytes) {
    // The zero in fourth place would cut the data to 3 bytes if it were handled as a C string, so
    // the reply "put 5" shows that the length is kept.
    const uint8_t bytes[] = {1, 2, 3, 0, 5};
    WebRequest::UploadData(web.Url("/upload"), std::string_view("a b&c"), Record());
    WebRequest::UploadData(web.Url("/upload"), eng::FormFields{{"n", "x=y"}, {"d", "1"}}, Record());
    WebRequest::UploadData(web.Url("/upload"), std::span<const uint8_t>(bytes), Record());
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 3; }));
    // Plain text is form-encoded as one piece: the space becomes + and & becomes %26. With fields,
    // the = and & that join them stay as they are, and the = inside a value becomes %3D.
    EXPECT_EQ(results[0].text, "posted a+b%26c");
    EXPECT_EQ(results[1].text, "posted n=x%3Dy&d=1");
    EXPECT_EQ(results[2].text, "put 5");
}

TEST_F(DownloaderTest, StoppingDropsTheRunningJobAndKeepsTheRestForLater) {
    // Long enough that the stop below, and not a time-out, is what ends the stalled job.
    WebRequest::TimeoutSeconds = 5;
    WebRequest::DownloadData(web.Url("/hang"), Record());
    WebRequest::DownloadData(web.Url("/a"), Record());
    Frames(3);
    // The running job is dropped without a callback, which is why results stays empty, and /a
    // remains in the queue.
    WebRequest::Instance()->StopDownloader();
    EXPECT_FALSE(WebRequest::Instance()->IsDownloading());
    // Time alone must not restart the queue: after 30 frames /a is still waiting.
    Frames(30);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(WebRequest::QueuedCount(), 1u);
    // Queueing another job starts the downloader again. It takes up the waiting /a first and then
    // /b, so the order of the requests is kept.
    WebRequest::DownloadData(web.Url("/b"), Record());
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0].text, "text of /a");
    EXPECT_EQ(results[1].text, "text of /b");
}

TEST_F(DownloaderTest, GeolocationUsesItsSettingsAndKeepsKeyAndReplyOutOfTheLog) {
    // Clears any values from the surrounding environment, so the first call really runs without
    // settings. It must return null and name the missing key in the log.
    unsetenv("GEOLOCATION_URL");
    unsetenv("GEOLOCATION_API_KEY");
    EXPECT_EQ(WebRequest::GetGeoData(Record()), nullptr);
    EXPECT_TRUE(LogContains("GEOLOCATION_API_KEY"));

    setenv("GEOLOCATION_URL", "http://geo.example/", 1);
    setenv("GEOLOCATION_API_KEY", "wxyz", 1);
    EXPECT_EQ(WebRequest::GetGeoData(Record()), nullptr);  // the key never travels in the clear

    // Answers come from a route table and not from the network. A HEAD route is needed beside the
    // GET because this download, too, begins with a size probe.
    auto routes = std::make_shared<eng::WebRouteTable>();
    eng::Web::SetRouteTable(routes);
    routes->On(eng::HttpMethod::Head, "https://geo.example/", [](const eng::HttpRequest&) { return eng::HttpReply(); });
    routes->On(eng::HttpMethod::Get, "https://geo.example/", [](const eng::HttpRequest&) {
        return eng::HttpReply::Json(R"({"ip":"203.0.113.9","city":"Somewhere"})");
    });
    // Given without a closing slash, which is added before the query: the request goes to
    // "/?api-key=".
    setenv("GEOLOCATION_URL", "https://geo.example", 1);
    ASSERT_NE(WebRequest::GetGeoData(Record()), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 1; }));
    unsetenv("GEOLOCATION_URL");
    unsetenv("GEOLOCATION_API_KEY");

    EXPECT_FALSE(results[0].failed);
    EXPECT_NE(results[0].text.find("203.0.113.9"), std::string::npos);
    auto seen = routes->Requests();
    ASSERT_EQ(seen.size(), 2u);
    // Entry 0 is the size probe, so entry 1 is the download itself.
    EXPECT_EQ(seen[1].url, "https://geo.example/?api-key=wxyz");
    ASSERT_EQ(seen[1].headers.size(), 1u);
    EXPECT_EQ(seen[1].headers[0].name, "Cookie");
    EXPECT_EQ(seen[1].headers[0].value, "");
    EXPECT_TRUE(LogContains("Downloaded string from @\"https://geo.example/\""));
    // Looks through the log for both the key that was sent and the address in the reply, since the
    // success message must show neither.
    for (auto& line : LogTexts()) {
        EXPECT_EQ(line.find("wxyz"), std::string::npos) << line;
        EXPECT_EQ(line.find("203.0.113.9"), std::string::npos) << line;
    }
}
