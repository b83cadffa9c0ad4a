// House adverts as the game program meets them: no feed address (one warning, no requests), a
// feed server on 127.0.0.1 whose country reaches the consent log and whose advert slides in
// under a message box, and adverts a past download left in the cache on the results screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/image_codec.h"
#include "platform/render/texture.h"
#include "studio/studio_fixture.h"
#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::ActiveAt;
using testsupport::Find;
using testsupport::kAgeGate;
using testsupport::kIntoRun;
namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Whether the object's component of that class is enabled.
bool ComponentEnabled(const nlohmann::json& dump, const std::string& path, const std::string& cls) {
    const nlohmann::json* o = Find(dump, path);
    if (!o) return false;
    for (auto& c : (*o)["components"])
        if (c["class"] == cls) return c["enabled"].get<bool>();
    return false;
}

std::string SlideState(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = Find(dump, path);
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "UIPopup") return c.value("text", "");
    return "<no slide>";
}

std::string Png() {
    eng::Texture2D pic(64, 32);
    pic.SetPixel(0, 0, eng::Color(1, 0, 0, 1));
    return eng::EncodeToPNG(pic);
}

std::string Feed(const std::string& slot, const std::string& img) {
    return "<?xml version=\"1.0\"?>\n<adverts><ad updatetime=\"12\" slotid=\"" + slot +
           "\" adurl=\"com.example.other\" imgurl=\"" + img + "\" hd=\"true\" x=\"0\" y=\"0\" active=\"1\"/></adverts>";
}

class HouseAdsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("HOUSEADS_URL");
        unsetenv("ADS_CONSENT_URL");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(HouseAdsFlow, WithoutAFeedAddressTheGameWarnsOnceAndAsksNothing) {
    // from the loading scene, which asks for the feed at start, and straight into the title,
    // where the run controller's retry asks; 15 s each
    for (const char* scene : {"loading", "main"}) {
        SCOPED_TRACE(scene);
        testsupport::TempDir dir;
        auto r = testsupport::RunScript(dir.Path() / "s.txt", "", dir.Path() / "data", dir.Path() / "d.json", 900,
                                        std::string("--start-scene ") + scene);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Count(r.output, "HouseAdManager: no feed address (HOUSEADS_URL)"), 1) << r.output;
        EXPECT_EQ(Count(r.output, "Xml download string was empty"), 0);
        EXPECT_EQ(Count(r.output, "Advert XML source was empty"), 0);
        EXPECT_EQ(Count(r.output, "HouseAdUrls.GetUrlForCurrentPlatform()"), 0);
    }
}

TEST_F(HouseAdsFlow, TheFeedServersCountryIsLoggedAndItsAdvertSlidesInUnderAMessageBox) {
    testsupport::LoopbackServer web;
    const std::string png = Png();
    const std::string feed = Feed("MESSAGEBOX_1", web.Url("/img/a.png"));
    std::atomic<bool> fed{false};
    web.server.Get("/feed/true", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("IP_COUNTRY", "GB");
        res.set_content(feed, "application/xml");
    });
    // the picture is asked for once the game has read the feed, and so its country
    web.server.Get("/img/a.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
        fed = true;
    });
    // the EEA lookup answers only once the feed has told the country
    web.server.Get("/getconfig/pubvendors", [&](const httplib::Request&, httplib::Response& res) {
        if (!fed) {
            res.status = 503;
            return;
        }
        res.set_content(R"({"is_request_in_eea_or_unknown": false})", "application/json");
    });
    setenv("HOUSEADS_URL", web.Url("/feed").c_str(), 1);
    setenv("ADS_CONSENT_URL", web.Url("").c_str(), 1);
    testsupport::TempDir dir;
    // The headless host settles every transfer between frames, so each reply lands on a frame
    // fixed by the script: one run of each flow gives its answers. The feed, its picture and the
    // lookup asked again once a second after the feed told the country are all in well before
    // the message box comes up at 5 s of game time.
    int runs = 0;
    auto play = [&](const std::string& script) {
        fed = false;
        const std::string name = "run" + std::to_string(runs++);
        return testsupport::RunScript(dir.Path() / (name + ".txt"), std::string(kAgeGate) + script, dir.Path() / name,
                                      dir.Path() / (name + ".json"), 400);
    };
    testsupport::FlowRun r =
        play("@300 message MessageBox ShowOkDialogFromExternalRequest \"News#Hello there\"\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("GDPR | Country Code = GB"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GDPR | IS IN EEA OR UNKNOWN"), std::string::npos) << "the lookup answered";
    ASSERT_TRUE(ActiveAt(r.dump, "MenuManager/MessageBox/Dialog/Ok"));
    EXPECT_EQ(SlideState(r.dump, "MenuManager/MessageBox/AdvertStrip"), "shown");
    EXPECT_TRUE(ActiveAt(r.dump, "MenuManager/MessageBox/AdvertStrip/Advert"));
    EXPECT_TRUE(ComponentEnabled(r.dump, "MenuManager/MessageBox/AdvertStrip/Advert", "eng.Image"))
        << "the advert's picture is drawn";

    // answered, the strip goes with the dialog
    testsupport::FlowRun closed = play("@300 message MessageBox ShowOkDialogFromExternalRequest \"News#Hello\"\n"
                                       "@340 press MenuManager/MessageBox/Dialog/Ok\n");
    ASSERT_NE(closed.output.find("HouseAdManager xml = "), std::string::npos) << "the feed was in";
    ASSERT_EQ(closed.code, 0) << closed.output;
    EXPECT_EQ(SlideState(closed.dump, "MenuManager/MessageBox/AdvertStrip"), "hidden");
}

TEST_F(HouseAdsFlow, WithoutADownloadTheMessageBoxShowsNoStrip) {
    testsupport::TempDir dir;
    auto r = testsupport::RunScript(dir.Path() / "s.txt",
                                    std::string(kAgeGate) +
                                        "@100 message MessageBox ShowOkDialogFromExternalRequest \"News#Hello there\"\n",
                                    dir.Path() / "data", dir.Path() / "d.json", 160);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(ActiveAt(r.dump, "MenuManager/MessageBox/Dialog/Ok"));
    EXPECT_NE(SlideState(r.dump, "MenuManager/MessageBox/AdvertStrip"), "shown");
}

TEST_F(HouseAdsFlow, TheResultsStripShowsAdvertsThatComeFromTheCache) {
    testsupport::TempDir dir;
    const fs::path cache = dir.Path() / "data" / "HouseAds";
    fs::create_directories(cache);
    std::ofstream(cache / "advertCache.xml", std::ios::binary) << Feed("ENDOFLEVEL_1", "http://127.0.0.1:1/a.png");
    std::ofstream(cache / "ENDOFLEVEL_112.png", std::ios::binary) << Png();
    auto r = testsupport::RunScript(dir.Path() / "s.txt", std::string(kAgeGate) + kIntoRun + "14s run decline\n",
                                    dir.Path() / "data", dir.Path() / "d.json", 960, "--start-scene main --seed 9");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(ActiveAt(r.dump, "MenuManager/MenuDeath/Panel"));
    EXPECT_TRUE(ComponentEnabled(r.dump, "MenuManager/MenuDeath/Panel/Carousel/Tiles/Tile1/Advert", "eng.Image"))
        << "the cached advert's picture is drawn";
}

}  // namespace
