// Cross-promotion: store links from feed ids, the house-advert renderer's choice and display,
// the carousel's bounce and timing, the more-games feed (read, cached once, never fetched again,
// a portal page never cached) against a server on 127.0.0.1, and the free coins every 8 hours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/device/os_bridge.h"
#include "platform/prefs/prefs.h"
#include "platform/render/image_codec.h"
#include "platform/render/texture.h"
#include "platform/text/datetime_text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "foundation/SaveData.h"
#include "services/AdRenderer.h"
#include "services/MoreGamesFreeCoins.h"
#include "services/PluginInterface.h"
#include "services/VantrelMoreGamesManager.h"
#include "studio/studio_fixture.h"

using namespace Vantrel::GameEngine;
using Manager = PluginInterface::HouseAdManager;

namespace {

// Store links are recorded in a list instead of being opened, and the network is reported as
// reachable, so a test that needs to be offline has to say so.
class PromoTest : public testsupport::StudioTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        StudioTest::SetUp();
        // The cursors that turn a slot's adverts outlive a test; starting them afresh makes the
        // first choice predictable.
        HouseAdSlot::ResetCursors();
        unsetenv("MOREGAMES_HOST");
        eng::OsBridge::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        eng::Reachability::Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture, so it has to go before the fixture does.
        eng::OsBridge::SetUrlOpener(nullptr);
        // The menu pointer is static and may name a screen that the base tear-down is about to
        // remove.
        MenuManager::MoreGamesMenu = nullptr;
        unsetenv("MOREGAMES_HOST");
        StudioTest::TearDown();
    }
    // Without a picture the image stays null, as for an advert whose picture is not there. Tests
    // compare adverts and pictures by pointer, so the blank texture is enough.
    static HouseAdPtr Ad(const std::string& slot, const std::string& url, bool picture) {
        auto ad = std::make_shared<HouseAd>();
        ad->slotId = slot;
        ad->adURL = url;
        ad->active = true;
        if (picture) ad->image = std::make_shared<eng::Texture2D>(32, 32);
        return ad;
    }
    // The list, the slot table and the cursors are replaced together. A table built from the
    // earlier list would go on offering its adverts.
    static void UseAdverts(std::vector<HouseAdPtr> ads) {
        Manager* m = PluginInterface::HouseAdInstance();
        m->m_AdvertList = std::move(ads);
        m->m_AdSlots.emplace();
        HouseAdSlot::ResetCursors();
    }
    // A screen as the scene lays it out: panel, tile holder and the tile template.
    VantrelMoreGamesManager* MakeScreen() {
        eng::GameObject* go = eng::CreateGameObject("MoreGames");
        auto* s = go->AddComponent<VantrelMoreGamesManager>();
        // Feed entries with this id count as the game itself and get no tile.
        s->packageName = "com.vantrel.own";
        s->panel = eng::CreateGameObject("Panel", &go->transform());
        s->contentHolder = eng::CreateGameObject("Content", &go->transform());
        // The renderer finds its button, picture and label through these fields, so the template
        // wires them before a tile is copied from it.
        s->houseAdPrefab = eng::MakeTemplate("TestTile", [] {
            eng::GameObject* t = eng::CreateGameObject("Tile");
            auto* r = t->AddComponent<VantrelMoreGamesRenderer>();
            r->adButton = t->AddComponent<eng::Button>();
            r->adImage = t->AddComponent<eng::Image>();
            r->nameText = eng::CreateGameObject("Name", &t->transform())->AddComponent<eng::Label>();
            return t;
        });
        return s;
    }
    // The picture address points at a loopback port where no server of these tests listens, so the
    // tiles have to appear without their pictures.
    std::string Entry(int i, const std::string& url) {
        return "{\"active\": true, \"updatetime\": " + std::to_string(i) + ", \"slotid\": \"MG" + std::to_string(i) +
               "\", \"adurl\": \"" + url + "\", \"imgurl\": \"http://127.0.0.1:1/none.png\"}";
    }
    std::filesystem::path CacheFile() { return data.Path() / "HouseAds" / "moreGames.json"; }
    // Counts requests for the feed's path alone, so that other requests to the server could not
    // change the result.
    size_t FeedRequests(testsupport::LoopbackServer& web) {
        size_t n = 0;
        for (auto& r : web.Requests()) n += r.target == "/ad/71.json";
        return n;
    }

    std::vector<std::string> opened;
};

// The id goes into the store address as it stands. An id such as "com.game&id=x" would add a
// second parameter, so anything but dotted names without empty parts is refused.
TEST_F(PromoTest, StoreLinksAreOpenedOnlyForDottedPackageIds) {
    struct Case {
        std::string id;
        bool opens;
    } cases[] = {
        {"com.vantrel.game", true}, {"com.a_b.C9", true}, {"game", false}, {"com..game", false},
        {".com.game", false}, {"com.game.", false}, {"com.game&id=x", false}, {"com.game/../x", false},
        {"", false}, {"com.game\n", false}, {"com.game%20x", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(HouseAdInterface::OpenHouseAdUrl(c.id, "SLOT"), c.opens) << c.id;
        // Comparing the whole list also shows that one call opens one page.
        if (c.opens) EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=" + c.id});
        else EXPECT_TRUE(opened.empty()) << c.id;
    }
}

TEST_F(PromoTest, RendererFallsBackSkipsTheOwnGameAndItsPictureAlwaysNamesItsTapTarget) {
    const std::string own = PluginInterface::GetPackageName();
    eng::GameObject* go = eng::CreateGameObject("Advert");
    auto* image = go->AddComponent<eng::Image>();
    go->AddComponent<eng::Button>();
    auto* r = go->AddComponent<AdRenderer>();
    r->advertType = AdvertType::Small;

    // the slot's only advert is the game itself: the general slot's advert shows instead
    HouseAdPtr other = Ad("ENDOFLEVEL_1", "com.vantrel.other", true);
    // Slots are asked for by the part before the last underscore: "RESULTS" covers "RESULTS_1".
    // ENDOFLEVEL is the general slot that the renderer falls back to.
    UseAdverts({Ad("RESULTS_1", own, true), other});
    r->slotName = "RESULTS";
    // Each call chooses again, so the test can change the adverts and call it once more instead of
    // building a new object.
    r->Enable();
    EXPECT_EQ(r->advert, other);
    EXPECT_EQ(image->picture, other->image);

    // both the game itself: nothing, and the old picture goes with the old advert
    UseAdverts({Ad("RESULTS_1", own, true), Ad("ENDOFLEVEL_1", own, true)});
    r->Enable();
    EXPECT_EQ(r->advert, nullptr);
    EXPECT_EQ(image->picture, nullptr);
    opened.clear();
    // With no advert chosen a tap has no target, even though the network is reachable.
    r->Click();
    EXPECT_TRUE(opened.empty());

    // a rotation of one advert with a picture and one without (the slot turns them B, A, B)
    HouseAdPtr a = Ad("STRIP_A", "com.vantrel.alpha", true), b = Ad("STRIP_B", "com.vantrel.beta", false);
    // The cursors start afresh here, and the first choice after that is the second advert of the
    // list.
    UseAdverts({a, b});
    r->slotName = "STRIP";
    r->Enable();
    EXPECT_EQ(r->advert, b);
    r->Enable();
    EXPECT_EQ(r->advert, a);
    EXPECT_EQ(image->picture, a->image);
    // The previous choice had no picture and left the image switched off, so a choice with a
    // picture has to switch it on again.
    EXPECT_TRUE(image->Enabled());
    r->Enable();
    EXPECT_EQ(r->advert, b);
    EXPECT_EQ(image->picture, nullptr) << "beta's tap target under alpha's picture";
    EXPECT_FALSE(image->Enabled()) << "no blank box where the picture is missing";

    // offline taps do nothing; online the shown advert's page opens
    opened.clear();
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    r->Click();
    EXPECT_TRUE(opened.empty());
    eng::Reachability::Set(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    r->Click();
    // Beta is the advert now chosen, so the tap goes to it although no picture is shown. Mobile
    // data counts as online.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.beta"});
    EXPECT_TRUE(LogContains("Advert clicked"));
}

TEST_F(PromoTest, CarouselBouncesBetweenItsEndsOnTimeAndStaysStillWithOneChild) {
    struct Case {
        int count;
        std::vector<int> sequence;
    } cases[] = {{3, {1, 2, 1, 0, 1, 2, 1}}, {2, {1, 0, 1, 0}}, {4, {1, 2, 3, 2, 1, 0, 1}}};
    for (const auto& c : cases) {
        int index = 0;
        bool right = true;
        std::vector<int> seen;
        // The direction is passed by reference and turned round at the ends. The index alone would
        // not do: with three children, 1 is followed by 2 on the way out and by 0 on the way back.
        for (size_t i = 0; i < c.sequence.size(); ++i) seen.push_back(index = HouseAdCarousel::NextIndex(index, c.count, right));
        EXPECT_EQ(seen, c.sequence) << c.count;
    }

    auto make = [](int children, bool vertical) {
        eng::GameObject* go = eng::CreateGameObject("Carousel");
        // The object stays inactive until its fields are set, so the carousel starts with its
        // holder and axis known.
        go->SetActive(false);
        eng::GameObject* holder = eng::CreateGameObject("Holder", &go->transform());
        for (int i = 0; i < children; ++i) eng::CreateGameObject("Ad" + std::to_string(i), &holder->transform());
        // Both coordinates start away from zero, which shows which of them the carousel resets.
        eng::RectTransform::Of(holder)->anchoredPosition = {7, 40};
        auto* c = go->AddComponent<HouseAdCarousel>();
        c->adHolder = holder;
        c->verticalScrolling = vertical;
        go->SetActive(true);
        return std::pair{c, eng::RectTransform::Of(holder)};
    };
    auto [strip, rect] = make(3, true);
    // the axis it scrolls along starts at its first position; the other is left alone
    EXPECT_EQ(rect->anchoredPosition.x, 7);
    EXPECT_EQ(rect->anchoredPosition.y, 0);
    Frames(290);  // 4.83 s: the first pause
    EXPECT_EQ(rect->anchoredPosition.y, 0);
    Frames(100);  // 1.5 s into a 3 s slide to 16
    EXPECT_NEAR(rect->anchoredPosition.y, 8, 1);
    // Frames run at 60 a second, so 490 have passed, or 8.17 s. The first slide ended at 8 s,
    // after a 5 s pause and 3 s of movement. Later checks add 480 frames, one full cycle, and so
    // also fall ten frames after a slide ends.
    Frames(100);
    EXPECT_EQ(rect->anchoredPosition.y, 16);
    Frames(300 + 180);  // the 5 s pause and the next 3 s slide
    EXPECT_EQ(rect->anchoredPosition.y, 32);
    Frames(300 + 180);  // at the last position: back the other way
    EXPECT_EQ(rect->anchoredPosition.y, 16);

    auto [single, singleRect] = make(1, false);
    // 20 s is enough for two full cycles, so a carousel that meant to move would have done so. The
    // horizontal axis is still set to its start, while y keeps the 40 it was given.
    Frames(1200);
    EXPECT_FALSE(single->Sliding());
    EXPECT_EQ(singleRect->anchoredPosition.x, 0);
    EXPECT_EQ(singleRect->anchoredPosition.y, 40);
}

TEST_F(PromoTest, FeedTextKeepsDefaultsForMissingOrMistypedKeysAndRefusesAnythingElse) {
    // A reply counts as a feed only if it is an object whose "slots" is an array. An empty object
    // and a sign-in page are refused alike, which keeps both out of the cache.
    for (const char* bad : {"", "[]", "{}", "{\"slots\": {}}", "<html><body>Sign in</body></html>", "{\"slots\": [",
                            "null"})
        EXPECT_FALSE(MGJsonHelper::FromJson(bad)) << bad;
    auto list = MGJsonHelper::FromJson(
        R"({"slots": [ {"hd": true, "active": true, "updatetime": "4", "x": 1.5, "y": 2, "slotid": "MG_1",
                        "adurl": "com.vantrel.a", "imgurl": "http://h/a.png", "extra": 9},
                       7, {"active": 1, "updatetime": 99999999999} ], "more": true})");
    ASSERT_TRUE(list);
    // The bare 7 is not an object but still yields an entry, with its fields at their defaults, so
    // one bad element does not lose the rest of the list.
    ASSERT_EQ(list->size(), 3u);
    const VTHouseAd& a = (*list)[0];
    // "defaultad" is missing from the text and keeps its default, false.
    EXPECT_TRUE(a.hd && a.active && !a.defaultad);
    EXPECT_EQ(a.updatetime, 0);  // a string is not an integer
    EXPECT_FLOAT_EQ(a.x, 1.5f);
    EXPECT_FLOAT_EQ(a.y, 2);
    EXPECT_EQ(a.slotid, "MG_1");
    EXPECT_EQ(a.adurl, "com.vantrel.a");
    EXPECT_EQ(a.imgurl, "http://h/a.png");
    EXPECT_FALSE((*list)[1].active);
    EXPECT_FALSE((*list)[2].active);  // 1 is not a boolean
    // 99999999999 is above 2147483647; the field falls back to 0 rather than keeping the low bits.
    EXPECT_EQ((*list)[2].updatetime, 0);  // past 32 bits
}

TEST_F(PromoTest, FeedIsFetchedOnceCachedForGoodAndAPortalPageIsNeverCached) {
    testsupport::LoopbackServer web;
    std::string body = "<html><body>Please sign in</body></html>";
    // The handler holds the body by reference, so assigning to it later changes what the server
    // sends next.
    web.server.Get("/ad/71.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
    // The variable must be set before a screen is made, as it tells the screen where to fetch
    // from.
    setenv("MOREGAMES_HOST", web.Url("").c_str(), 1);

    // a portal answers 200 with its page: nothing is cached, no tiles
    VantrelMoreGamesManager* first = MakeScreen();
    // Waiting for the set-up flag as well keeps the wait from ending before the screen has begun
    // its work.
    ASSERT_TRUE(PumpUntil([&] { return first->settingUp && !first->isDownloadingNew; }, 15));
    EXPECT_EQ(FeedRequests(web), 1u);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_FALSE(first->downloadedJson);
    EXPECT_TRUE(first->adverts.empty());
    eng::Destroy(first->gameObject());

    // the next start finds no cache and fetches: seven entries, the own game among the first
    // six; the seventh is never shown
    std::string feed = "{\"slots\": [";
    // Entry 3 is the game itself. The cut to six entries comes before it is dropped, so five tiles
    // remain and the seventh entry does not move up to fill the gap.
    for (int i = 1; i <= 7; ++i) feed += (i > 1 ? "," : "") + Entry(i, i == 3 ? "com.vantrel.own" : "com.vantrel.g" + std::to_string(i));
    feed += "]}";
    body = feed;
    VantrelMoreGamesManager* second = MakeScreen();
    ASSERT_TRUE(PumpUntil([&] { return !second->adverts.empty(); }, 15));
    // The count runs over the whole test: one request got the portal page, the other this feed.
    EXPECT_EQ(FeedRequests(web), 2u);
    std::vector<std::string> slots;
    for (auto& a : second->adverts) slots.push_back(a->slotId);
    EXPECT_EQ(slots, (std::vector<std::string>{"MG1", "MG2", "MG4", "MG5", "MG6"}));
    eng::Transform* content = &second->contentHolder->transform();
    ASSERT_EQ(content->ChildCount(), 5);
    // Three columns at x 3, 247 and 493, with rows at -230 and -530. Tiles start in the second
    // cell, leaving {3, -230} free, and follow the filtered list, so the dropped game leaves no
    // hole.
    const eng::Vector2 cells[] = {{247, -230}, {493, -230}, {3, -530}, {247, -530}, {493, -530}};
    for (int j = 0; j < 5; ++j) {
        eng::GameObject* tile = content->GetChild(j)->gameObject();
        EXPECT_EQ(eng::RectTransform::Of(tile)->anchoredPosition.x, cells[j].x) << j;
        EXPECT_EQ(eng::RectTransform::Of(tile)->anchoredPosition.y, cells[j].y) << j;
        EXPECT_EQ(tile->transform().LocalScale().x, 4.5f);
    }
    std::ifstream cached(CacheFile());
    std::string text((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
    // The cache keeps the reply as it was sent, with the game's own entry and the seventh still in
    // it. Filtering happens when the list is used, not when it is stored.
    EXPECT_EQ(text, feed);

    // a tap opens that game's page, offline too
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    // The third tile belongs to the fourth game, since the third entry was dropped. Unlike the
    // advert renderer, this one does not look at the network before it opens a page.
    content->GetChild(2)->gameObject()->GetComponent<VantrelMoreGamesRenderer>()->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.g4"});
    // The network has to be back before the next screen is made; otherwise being offline could
    // explain why no request came.
    eng::Reachability::Set(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    eng::Destroy(second->gameObject());

    // with the cache present the address is never asked again, even though it now says more
    body = "{\"slots\": [" + Entry(1, "com.vantrel.new") + "]}";
    VantrelMoreGamesManager* third = MakeScreen();
    // These frames, more than six seconds' worth, give a fetch time to show itself if one were
    // made.
    Frames(400);
    EXPECT_EQ(third->adverts.size(), 5u);
    EXPECT_TRUE(third->cacheExists);
    EXPECT_EQ(FeedRequests(web), 2u);
}

TEST_F(PromoTest, AnUnreadableCacheCountsAsAbsent) {
    // The stream below would fail without a word if the folder did not exist.
    std::filesystem::create_directories(CacheFile().parent_path());
    // The stream is a temporary, so the file is written and closed before the screen reads it.
    std::ofstream(CacheFile()) << "<html>portal</html>";
    testsupport::LoopbackServer web;
    std::string feed = "{\"slots\": [" + Entry(1, "com.vantrel.g1") + "]}";
    web.server.Get("/ad/71.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(feed, "application/json"); });
    // This address ends in a slash and the one in the test above does not; the feed's path has to
    // come out the same for both.
    setenv("MOREGAMES_HOST", web.Url("/").c_str(), 1);
    VantrelMoreGamesManager* s = MakeScreen();
    ASSERT_TRUE(PumpUntil([&] { return !s->adverts.empty(); }, 15));
    // The flag says that the cache was usable, not that a file was there. The fetched feed then
    // overwrites the bad file.
    EXPECT_FALSE(s->cacheExists);
    std::ifstream cached(CacheFile());
    std::string text((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, feed);
}

class FreeCoinsTest : public PromoTest {
protected:
    MoreGamesFreeCoins* MakeTile() {
        eng::GameObject* go = eng::CreateGameObject("FreeCoins", &screen->panel->transform());
        // Kept inactive until its labels, sprites and button are set, because the tile starts as
        // soon as it becomes active.
        go->SetActive(false);
        auto* t = go->AddComponent<MoreGamesFreeCoins>();
        t->selectButton = go->AddComponent<eng::Button>();
        t->topText = eng::CreateGameObject("Top", &go->transform())->AddComponent<eng::Label>();
        t->bottomText = eng::CreateGameObject("Bottom", &go->transform())->AddComponent<eng::Label>();
        t->coinSprite = eng::CreateGameObject("Coin", &go->transform())->AddComponent<eng::Image>();
        t->inactiveSprite = eng::CreateGameObject("Inactive", &go->transform())->AddComponent<eng::Image>();
        t->checkMark = eng::CreateGameObject("Check", &go->transform());
        go->SetActive(true);
        // One frame lets the tile start and fill in its labels before a test reads them.
        Frames(1);
        return t;
    }
    void SetUp() override {
        PromoTest::SetUp();
        // The screen comes before any tile: tiles are placed under its panel, and they run only if
        // that panel is active.
        screen = MakeScreen();
        screen->panel->SetActive(true);
        MenuManager::MoreGamesMenu = screen;
    }
    VantrelMoreGamesManager* screen = nullptr;
};

TEST_F(FreeCoinsTest, OneGrantPerEightHoursCountedDownAcrossTheClockAndARestart) {
    // Eight hours after 23:00 on 31 December is 07:00 on 1 January, so the wait crosses a day, a
    // month and a year at once.
    clock->SetUtcNow(eng::DateTime(2026, 12, 31, 23, 0, 0, 0, eng::DateTimeKind::Utc));
    MoreGamesFreeCoins* tile = MakeTile();
    EXPECT_EQ(tile->topText->text, "200 Coins");
    EXPECT_EQ(tile->bottomText->text, "Free!");
    const int coins = SaveData::Coins();

    // a second press while the coins fly grants nothing more
    tile->selectButton->onClick.Invoke();
    Frames(10);
    EXPECT_TRUE(tile->Claiming());
    // The first claim is still under way at this point. After the 60 frames below it has finished,
    // and the balance shows one grant.
    tile->selectButton->onClick.Invoke();
    Frames(60);
    EXPECT_EQ(SaveData::Coins(), coins + MoreGamesFreeCoins::kCoins);
    EXPECT_EQ(tile->topText->text, "Return in:");
    // The label counts in whole seconds and time goes on between the claim and this check, so
    // either text may show.
    EXPECT_TRUE(tile->bottomText->text == "08:00:00" || tile->bottomText->text == "07:59:59") << tile->bottomText->text;
    EXPECT_TRUE(tile->checkMark->ActiveSelf());
    tile->selectButton->onClick.Invoke();  // while waiting: nothing
    Frames(60);
    EXPECT_EQ(SaveData::Coins(), coins + MoreGamesFreeCoins::kCoins);

    // the next claim is on the next year's first morning, in UTC; a restart keeps waiting
    eng::DateTime due;
    ASSERT_TRUE(eng::TryParseDateTime(MoreGamesFreeCoins::FreeCoinsDate(), due, eng::DateTimeKind::Utc));
    EXPECT_EQ(due.Year(), 2027);
    EXPECT_FALSE(MoreGamesFreeCoins::IsDue(due));  // strictly later only
    EXPECT_TRUE(MoreGamesFreeCoins::IsDue(due + eng::TimeSpan::FromMilliseconds(1)));
    // A new tile stands for a restart: nothing of the old object is left, so the wait must come
    // from the stored date.
    eng::Destroy(tile->gameObject());
    Frames(1);
    tile = MakeTile();
    EXPECT_EQ(tile->topText->text, "Return in:");
    clock->SetUtcNow(due - eng::TimeSpan::FromSeconds(3));
    // 61 frames are just over a second, leaving a little under two of the three.
    Frames(61);
    EXPECT_TRUE(tile->bottomText->text == "00:00:02" || tile->bottomText->text == "00:00:01") << tile->bottomText->text;
    // Four more seconds carry the clock past the due time, and the tile has to offer the coins
    // again without being rebuilt.
    Frames(240);
    EXPECT_EQ(tile->topText->text, "200 Coins");
    EXPECT_FALSE(tile->checkMark->ActiveSelf());
    tile->selectButton->onClick.Invoke();
    Frames(60);
    // Four presses gave two grants: the one during the claim and the one during the wait added
    // nothing.
    EXPECT_EQ(SaveData::Coins(), coins + 2 * MoreGamesFreeCoins::kCoins);
}

TEST_F(FreeCoinsTest, AStoredTextThatIsNoDateIsDue) {
    // A stored text that cannot be read must not lock the player out, so it counts as due.
    eng::Prefs::SetString("More Games: Free Coins Date", "soon");
    MoreGamesFreeCoins* tile = MakeTile();
    EXPECT_EQ(tile->bottomText->text, "Free!");
    // 8 * 3600 - 1 is 28799 seconds, one short of eight hours, and each part is padded to two
    // digits.
    EXPECT_EQ(MoreGamesFreeCoins::FormatLeft(eng::TimeSpan::FromSeconds(8 * 3600 - 1)), "07:59:59");
}

}  // namespace
