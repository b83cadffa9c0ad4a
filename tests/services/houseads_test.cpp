// House adverts: the feed's parse and merge, the slots and their shared cursors, and the feed
// and pictures against a feed server on 127.0.0.1 (good feeds, hostile slot ids, an HTML page
// answering 200, a picture of the wrong type, a server that hangs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/device/device_info.h"
#include "platform/prefs/prefs.h"
#include "platform/render/image_codec.h"
#include "platform/text/datetime_text.h"
#include "services/HouseAdManager.h"
#include "studio/studio_fixture.h"

using namespace Vantrel::GameEngine;
using Manager = PluginInterface::HouseAdManager;

namespace {

// Makes a real encoded picture of exactly the given size, for tests that depend on dimensions.
std::string Png(int w, int h) {
    eng::Texture2D pic(w, h);
    pic.SetPixel(0, 0, eng::Color(1, 0, 0, 1));
    return eng::EncodeToPNG(pic);
}

// Builds one advert element. The default picture address is one where no test server listens, so a
// picture arrives only if a test passes its own address. The y attribute is left empty on purpose,
// to be read as 0, and adurl holds the package name that is compared with the installed games.
std::string Ad(const std::string& slot, int time, const std::string& img = "http://127.0.0.1:1/none.png",
               const std::string& active = "1", const std::string& adurl = "com.example.game") {
    return "<ad updatetime=\"" + std::to_string(time) + "\" slotid=\"" + slot + "\" adurl=\"" + adurl +
           "\" imgurl=\"" + img + "\" hd=\"true\" x=\"0.5\" y=\"\" active=\"" + active + "\"/>";
}

// Wraps the adverts in a complete document with the adverts root element, which tells a feed from
// a web page that happens to be well-formed.
std::string Feed(const std::string& ads) { return "<?xml version=\"1.0\"?>\n<!DOCTYPE adverts>\n<adverts>" + ads + "</adverts>"; }

// Drives the shared manager instance. Cursors, timeout and feed address live outside the test
// object, so SetUp puts them back before each test and TearDown restores the timeout and address
// afterwards.
class HouseAdTest : public testsupport::StudioTest {
protected:
    // Asks the base fixture for a data folder, which the cache tests read and write through
    // data.Path().
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        StudioTest::SetUp();
        // The cursors outlive a test; without the reset, the first advert a slot returns would
        // depend on which tests ran earlier.
        HouseAdSlot::ResetCursors();
        Manager::RequestTimeoutSeconds = 20;
        unsetenv("HOUSEADS_URL");
    }
    void TearDown() override {
        unsetenv("HOUSEADS_URL");
        Manager::RequestTimeoutSeconds = 20;
        StudioTest::TearDown();
    }
    Manager* M() { return PluginInterface::HouseAdInstance(); }
    // Takes the address without its last segment: a base ending in /feed is requested as
    // /feed/true, which is why the handlers are registered with that ending.
    void Serve(const std::string& base) { setenv("HOUSEADS_URL", base.c_str(), 1); }
    std::filesystem::path Cache() { return data.Path() / "HouseAds"; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One forced fetch, run until it has ended.
    bool Fetch() {
        // Forces the download whatever the stored time says. The two frames let it raise its
        // downloading flag; polled too early, the flag could still be false and the wait would end
        // before the fetch began. A false result means the fetch did not end within the limit.
        M()->GetXMLFromServer(true);
        Frames(2);
        return PumpUntil([&] { return !M()->m_IsDownloadingNewXML; }, 15);
    }
    // Writes each advert as slot:time in list order, so one comparison covers both the merge and
    // the positions.
    std::vector<std::string> Slots(const std::vector<HouseAdPtr>& ads) {
        std::vector<std::string> out;
        for (auto& a : ads) out.push_back(a->slotId + ":" + std::to_string(a->updateTime));
        return out;
    }
};

// The expected lists show the merge rule. From A:1, B:1, A:2 the result is A:2, B:1: the newer A
// takes the old A's place instead of moving to the end. After a bad advert the ones before it are
// kept and later ones are not reached, so C is missing from the case where B lacks its hd
// attribute.
TEST_F(HouseAdTest, FeedMergesBySlotAndStopsAtTheFirstBadAdvert) {
    struct Case {
        const char* name;
        std::string feed;
        std::vector<std::string> list;
        bool error;
    } cases[] = {
        {"same slot, same time: second dropped", Feed(Ad("A", 1) + Ad("A", 1, "http://x/2.png")), {"A:1"}, false},
        {"same slot, new time: replaced in place", Feed(Ad("A", 1) + Ad("B", 1) + Ad("A", 2)), {"A:2", "B:1"}, false},
        {"nested at any depth", Feed("<g><h>" + Ad("DEEP", 4) + "</h></g>"), {"DEEP:4"}, false},
        {"a missing hd ends the parse",
         Feed(Ad("A", 1) + "<ad updatetime=\"2\" slotid=\"B\" adurl=\"\" imgurl=\"\" x=\"0\" y=\"0\" active=\"1\"/>" +
              Ad("C", 3)),
         {"A:1"}, true},
        {"a bad number ends the parse", Feed(Ad("A", 1) + "<ad updatetime=\"x\" slotid=\"B\" adurl=\"\" imgurl=\"\" hd=\"\" x=\"0\" y=\"0\" active=\"1\"/>"), {"A:1"}, true},
        {"a truncated document keeps what came before", "<adverts>" + Ad("A", 1) + Ad("B", 1) + "<ad updatetime=\"3", {"A:1", "B:1"}, true},
    };
    for (const Case& c : cases) {
        // Clears the log so that an earlier row's parse error cannot answer for this one.
        eng::Log::ClearRecent();
        Manager* m = M();
        // Drops the list, because parsing merges into whatever is there and the rows reuse the
        // same slot names.
        m->m_AdvertList.reset();
        m->m_XmlSrc = c.feed;
        m->ParseXmlFile();
        ASSERT_TRUE(m->m_AdvertList) << c.name;
        EXPECT_EQ(Slots(*m->m_AdvertList), c.list) << c.name;
        EXPECT_EQ(LogContains(": Unable to parse xml file."), c.error) << c.name;
    }
    // Looks at the list left by the last row. Its advert says true for hd and 1 for active, so
    // both spellings must read as true, and the empty y must become 0.
    auto& first = *M()->m_AdvertList->front();
    EXPECT_TRUE(first.HD);
    EXPECT_TRUE(first.active);
    EXPECT_FLOAT_EQ(first.x, 0.5f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);
}

TEST_F(HouseAdTest, SlotsMatchByContainmentSkipInstalledGamesAndShareOneCursorPerKind) {
    // The default package of Ad() is not in this list, so adverts count as installed only where
    // the feed below names this package.
    eng::DeviceInfo::SetInstalledPackages({"com.example.installed"});
    Manager* m = M();
    // before any fetch: no advert, the error, and nothing kept
    EXPECT_EQ(m->GetAdFromSlot("A", AdvertType::Small), nullptr);
    EXPECT_TRUE(LogContains("MWHouseAdSlot: Advert list was empty"));
    m->m_XmlSrc = Feed(Ad("A_1", 1) + Ad("A_2", 1) + Ad("A_3", 1) + Ad("B_1", 1) + Ad("B_2", 1) +
                       Ad("C_1", 1, "", "1", "com.example.installed") + Ad("C_2", 1, "", "1", "com.example.installed") +
                       Ad("D_1", 1, "", "1", "com.example.installed") + Ad("D_2", 1));
    // The refused request above must not have moved the Small cursor; if it had, the first answer
    // below would be A_2 and not A_3.
    m->ParseXmlFile();
    // reverse feed order; the shared Small cursor: A, B, A gives A's first, B's second, A's third
    EXPECT_EQ(m->GetAdFromSlot("A", AdvertType::Small)->slotId, "A_3");
    // The cursor now stands at 1. Slot B reversed is B_2, B_1, so index 1 gives B_1 although B has
    // not been asked for before.
    EXPECT_EQ(m->GetAdFromSlot("B", AdvertType::Small)->slotId, "B_1");
    // At cursor 2 the reversed A list of A_3, A_2, A_1 gives A_1; A_2 is passed over because B
    // used up that step.
    EXPECT_EQ(m->GetAdFromSlot("A", AdvertType::Small)->slotId, "A_1");
    EXPECT_EQ(m->GetAdFromSlot("A", AdvertType::FullScreen)->slotId, "A_3");  // its own cursor
    // all installed: rotate through them all; some installed: only the others
    EXPECT_EQ(m->GetAdsWithSlotID("C")->m_AdList.size(), 2u);
    ASSERT_EQ(m->GetAdsWithSlotID("D")->m_AdList.size(), 1u);
    // D_1 points to the installed game and drops out. The size is asserted first, so this index
    // cannot run past the end.
    EXPECT_EQ(m->GetAdsWithSlotID("D")->m_AdList[0]->slotId, "D_2");
    // a view without a kind gets nothing rather than a cursor out of range
    EXPECT_EQ(m->GetAdFromSlot("A", AdvertType::Inactive), nullptr);
}

TEST_F(HouseAdTest, RefreshIsDueAfterSixtyMinutesOrWithoutAStoredTime) {
    Manager* m = M();
    // With no stored time there is nothing to measure from, so a refresh counts as due.
    EXPECT_TRUE(m->RequiresXmlUpdate());
    eng::DateTime now = eng::Clock::Current().UtcNow();
    eng::Prefs::SetString("TimeOfLastAdvertUpdate", eng::DateTimeToString(now.AddMinutes(-59.5)));
    EXPECT_FALSE(m->RequiresXmlUpdate());
    // The limit is inclusive: exactly 60 minutes is due, while 59.5 minutes was not.
    eng::Prefs::SetString("TimeOfLastAdvertUpdate", eng::DateTimeToString(now.AddMinutes(-60)));
    EXPECT_TRUE(m->RequiresXmlUpdate());
}

TEST_F(HouseAdTest, CacheFileNamesStayPlainAndCachedPicturesNeedMoreThanTwentyPixels) {
    // Letters, digits, underscores, hyphens and single dots pass. Separators, spaces, percent
    // signs, an empty name and two dots in a row are refused, the last even in the middle of a
    // name such as x..y.
    for (const char* ok : {"ENDOFLEVEL_A", "a-b.c", "X9"}) EXPECT_TRUE(Manager::IsSafeFileStem(ok)) << ok;
    for (const char* bad : {"", "..", "../../evil", "a/b", "a\\b", "x..y", "/abs", "sp ace", "%2e%2e"})
        EXPECT_FALSE(Manager::IsSafeFileStem(bad)) << bad;
    Manager* m = M();
    std::filesystem::create_directories(Cache());
    // The temporary stream closes at the end of its statement, so the bytes are on disk before the
    // path is returned and read.
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(Cache() / name, std::ios::binary) << bytes;
        return Cache() / name;
    };
    // The height of 500 does not make up for a width of 20, since the side must be more than 20.
    // The 21 x 21 picture below is the smallest square that passes.
    EXPECT_EQ(m->GetLocalImage(write("thin.png", Png(20, 500))), nullptr);
    EXPECT_TRUE(LogContains("HouseAdManager.GetLocalImage() - Error loading image: "));
    EXPECT_NE(m->GetLocalImage(write("ok.png", Png(21, 21))), nullptr);
    EXPECT_EQ(m->GetLocalImage(Cache() / "missing.png"), nullptr);
}

TEST_F(HouseAdTest, AGoodFeedIsCachedWithItsCountryAndPicturesButHostileSlotIdsNeverTouchTheDisk) {
    testsupport::LoopbackServer web;
    // One plain slot sits inside a group and two slot ids contain path separators. All three share
    // a picture address that works, so any difference in what reaches the disk comes from the slot
    // id.
    std::string feed = Feed("<group>" + Ad("ENDOFLEVEL_A", 12, web.Url("/img/a.png")) + "</group>" +
                            Ad("../../evil", 1, web.Url("/img/a.png")) + Ad("a/b", 2, web.Url("/img/a.png")) +
                            "<!-- \xC3\xA9 -->");  // bytes above 127 become '?'
    web.server.Get("/feed/true", [&](const httplib::Request&, httplib::Response& res) {
        // The country comes from this reply header, not from the feed's text.
        res.set_header("IP_COUNTRY", "GB");
        res.set_content(feed, "application/xml");
    });
    std::string png = Png(32, 32);
    web.server.Get("/img/a.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    Serve(web.Url("/feed"));
    ASSERT_TRUE(Fetch());
    Manager* m = M();
    EXPECT_TRUE(m->downloaded);
    EXPECT_EQ(m->m_CountryCode, "GB");
    // The accented letter is two bytes in UTF-8 and each is replaced separately, hence two
    // question marks in the cached copy.
    std::string cached = Read(Cache() / "advertCache.xml");
    EXPECT_NE(cached.find("<!-- ?? -->"), std::string::npos) << cached;
    eng::DateTime stored;
    EXPECT_TRUE(eng::TryParseDateTime(eng::Prefs::GetString("TimeOfLastAdvertUpdate"), stored));
    // Waits for the adverts with hostile ids too: their pictures must still load, only without a
    // cache file.
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& a : *m->m_AdvertList)
            if (!a->image) return false;
        return true;
    }));
    Frames(2);
    // The file name is the slot id followed by the update time, ENDOFLEVEL_A and 12, so a newer
    // advert for the slot gets a new file. The comparison skips the first byte of the PNG
    // signature, which is not a letter.
    EXPECT_EQ(Read(Cache() / "ENDOFLEVEL_A12.png").substr(1, 3), "PNG");
    // the hostile ids show from memory; nothing was written outside the cache folder or under it
    std::vector<std::string> files;
    // Walks the whole data folder, so a stray directory is caught as well: a file written for slot
    // a/b would show up here as a and b2.png.
    for (auto& e : std::filesystem::recursive_directory_iterator(data.Path())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) EXPECT_TRUE(f == "HouseAds" || f == "advertCache.xml" || f == "ENDOFLEVEL_A12.png" ||
                                            f.rfind("prefs.db", 0) == 0 || f == "log.txt") << f;
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path().parent_path() / "evil1.png"));
    EXPECT_TRUE(LogContains("HouseAdManager: slot id '../../evil' is not a plain file name"));
}

// The three replies fail in different ways: a well-formed page that is not a feed, markup that
// does not parse, and no reply in time. Each must leave the cached file as it was, store no update
// time, so that a refresh stays due, and still give the adverts from the cache.
TEST_F(HouseAdTest, AnHtmlPageOrAHangingServerNeverReplacesTheCachedFeed) {
    testsupport::LoopbackServer web;
    web.server.Get("/portal/true", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><head><title>Sign in</title></head><body>Wi-Fi</body></html>", "text/html");
    });
    web.server.Get("/broken/true", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<p>Sign in<br></p>", "text/html");
    });
    std::filesystem::create_directories(Cache());
    std::string good = Feed(Ad("CACHED", 5));
    std::ofstream(Cache() / "advertCache.xml") << good;
    // The usual timeout of 20 seconds is longer than the 15 that Fetch() waits, so the hanging
    // request would not end in time without this.
    Manager::RequestTimeoutSeconds = 1;
    for (const char* path : {"/portal", "/broken", "/hang"}) {
        eng::Log::ClearRecent();
        Serve(web.Url(path));
        ASSERT_TRUE(Fetch()) << path;
        EXPECT_TRUE(LogContains("Xml Download Error(")) << path;
        EXPECT_FALSE(M()->downloaded) << path;
        EXPECT_EQ(Read(Cache() / "advertCache.xml"), good) << path;
        EXPECT_EQ(eng::Prefs::GetString("TimeOfLastAdvertUpdate"), "") << path;
        ASSERT_EQ(Slots(*M()->m_AdvertList), std::vector<std::string>{"CACHED:5"}) << path;
    }
}

TEST_F(HouseAdTest, APictureThatFailsBacksOffWhileTheAdvertsBehindItLoad) {
    testsupport::LoopbackServer web;
    std::string png = Png(32, 32);
    web.server.Get("/img/good.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    web.server.Get("/img/page.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not a picture</html>", "text/html");
    });
    // 5000 pixels wide is above the accepted side length, though the file is a valid PNG.
    std::string huge = Png(5000, 21);
    web.server.Get("/img/huge.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(huge, "image/png"); });
    Manager* m = M();
    // The advert that works comes last, behind a web page sent with success, an oversized picture
    // and a file address. It loads only if failures do not hold up the list.
    m->m_XmlSrc = Feed(Ad("BAD", 1, web.Url("/img/page.png")) + Ad("HUGE", 1, web.Url("/img/huge.png")) +
                       Ad("FILE", 1, "file:///etc/passwd") + Ad("GOOD", 1, web.Url("/img/good.png")));
    m->ParseXmlFile();
    auto& ads = *m->m_AdvertList;
    // Waiting on the last advert gives those ahead of it their turn, so the null pictures below
    // are refusals and not merely pictures still to come.
    ASSERT_TRUE(PumpUntil([&] { return ads[3]->image != nullptr; }));
    EXPECT_EQ(ads[0]->image, nullptr);
    EXPECT_EQ(ads[1]->image, nullptr);
    EXPECT_EQ(ads[2]->image, nullptr);
    EXPECT_TRUE(LogContains("Image Download error: "));
    // one request each: the failed ones wait their pause instead of being asked every frame
    Frames(120);
    int pageRequests = 0;
    // Each matching request adds 1. With a retry on every frame, the 120 frames above would push
    // the count far past 1.
    for (auto& r : web.Requests()) pageRequests += r.target == "/img/page.png";
    EXPECT_EQ(pageRequests, 1);
    EXPECT_FALSE(std::filesystem::exists(Cache() / "BAD1.png"));
}

// A few bytes that declare a picture of the largest side: decoding them would take the memory
// of the whole picture for nothing.
std::string TinyReplyOfAHugePicture() {
    // The header declares a binary greyscale picture and takes 17 bytes, leaving 20 bytes of
    // filler to reach 37. A full picture of that size would need 4096 * 4096 = 16,777,216 bytes of
    // pixels.
    std::string bytes = "P5\n4096 4096\n255\n";
    bytes += std::string(37 - bytes.size(), '\x7f');
    return bytes;
}

TEST_F(HouseAdTest, APictureOutOfProportionToItsBytesIsRefusedBeforeDecoding) {
    const std::string tiny = TinyReplyOfAHugePicture();
    ASSERT_EQ(tiny.size(), 37u);
    // Views the string's bytes without copying. A temporary such as Png(32, 32) lives to the end
    // of the full expression, which is long enough for these calls; the span must not be kept
    // beyond it.
    const auto span = [](const std::string& b) { return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.data()), b.size()); };
    ASSERT_EQ(eng::ImageSize(span(tiny)), std::make_pair(4096, 4096)) << "the reply declares the largest side";
    // A side of 4096 is itself allowed, so this refusal rests on the few bytes behind it, whereas
    // the 5000-pixel picture is refused for its side.
    EXPECT_FALSE(Manager::PictureSizeAcceptable(span(tiny)));
    EXPECT_TRUE(Manager::PictureSizeAcceptable(span(Png(32, 32))));
    EXPECT_FALSE(Manager::PictureSizeAcceptable(span(Png(5000, 21)))) << "above the cap";

    // downloaded: refused, nothing cached
    testsupport::LoopbackServer web;
    web.server.Get("/img/tiny.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(tiny, "image/png"); });
    std::string png = Png(32, 32);
    web.server.Get("/img/good.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    Manager* m = M();
    m->m_XmlSrc = Feed(Ad("TINY", 1, web.Url("/img/tiny.png")) + Ad("GOOD", 1, web.Url("/img/good.png")));
    m->ParseXmlFile();
    auto& ads = *m->m_AdvertList;
    // The refused picture stands first in the feed, so the second one arriving also shows that the
    // refusal does not stop the queue.
    ASSERT_TRUE(PumpUntil([&] { return ads[1]->image != nullptr; }));
    EXPECT_EQ(ads[0]->image, nullptr);
    EXPECT_TRUE(LogContains("Image Download error: the reply is not a picture we accept"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "TINY1.png"));

    // the same bytes in the picture cache: refused as a picture that does not load
    std::filesystem::create_directories(Cache());
    // A cached file gets the same check as a download, so a picture that is already on disk cannot
    // bypass it.
    std::ofstream(Cache() / "tiny.png", std::ios::binary) << tiny;
    EXPECT_EQ(m->GetLocalImage(Cache() / "tiny.png"), nullptr);
    EXPECT_TRUE(LogContains("HouseAdManager.GetLocalImage() - Error loading image: "));
}

TEST_F(HouseAdTest, PicturesAreDecodedOffTheFrame) {
    const std::string png = Png(64, 64);
    auto decode = eng::DecodeImageAsync(png, "async");
    // No frame has passed since the call, so a decode done on the spot would already report being
    // finished here.
    EXPECT_FALSE(decode->IsDone()) << "the call hands the work to a worker and returns";
    ASSERT_TRUE(PumpUntil([&] { return decode->IsDone(); }));
    ASSERT_NE(decode->Picture(), nullptr);
    EXPECT_EQ(decode->Picture()->Width(), 64);
    EXPECT_EQ(decode->Picture()->Name(), "async");
    // A failed decode also finishes, with no picture. Callers have to test Picture() after
    // IsDone(), since being done does not mean it succeeded.
    auto notAPicture = eng::DecodeImageAsync("<html>", "page");
    ASSERT_TRUE(PumpUntil([&] { return notAPicture->IsDone(); }));
    EXPECT_EQ(notAPicture->Picture(), nullptr);
}

}  // namespace
