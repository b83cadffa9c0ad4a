// The level-store client against the real local store over HTTP, and against the route table
// for replies the store never sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "foundation/studio/MWPHPRequest.h"
#include "leveldata/TKDataStore.h"
#include "levelstore_fixture.h"
#include "platform/log/log.h"
#include "platform/web/web.h"

using namespace testsupport;

namespace {

// One shape for all four store events, so a test can compare the whole sequence at once. isTile is
// filled in for deletes and renames only. Tile and segment loads leave it false, and the defaulted
// comparison includes it.
struct Event {
    std::string kind, a, b;
    bool isTile = false;
    bool operator==(const Event&) const = default;
};

class StoreTest : public WebEngineTest {
protected:
    // The flag, the counter and the events are statics that outlive a test. They are reset before
    // subscribing, so a test starts with no download running and receives each event once.
    void SetUp() override {
        WebEngineTest::SetUp();
        TKDataStore::IsDownloadingNewData = false;
        TKDataStore::RequestsInProgress = 0;
        ClearEvents();
        TKDataStore::OnTileLoad.Subscribe([this](auto& n, auto& t) { events.push_back({"tile", n, t}); });
        TKDataStore::OnSegmentLoad.Subscribe([this](auto& n, auto& t) { events.push_back({"segment", n, t}); });
        TKDataStore::OnDeleteResponse.Subscribe([this](auto& n, bool tile) { events.push_back({"delete", n, "", tile}); });
        TKDataStore::OnRenameSuccess.Subscribe(
            [this](auto& o, auto& n, bool tile) { events.push_back({"rename", o, n, tile}); });
    }
    // The subscribed lambdas hold this fixture's address, so they must go before it is destroyed.
    // The environment variable, the route table and the timeout are process-wide too and would
    // carry over into the next test.
    void TearDown() override {
        ClearEvents();
        unsetenv("LEVELSTORE_URL");
        eng::Web::SetRouteTable(nullptr);
        Morrowick::Network::MWPHPRequest::DefaultTimeoutSeconds = 30;
        WebEngineTest::TearDown();
    }
    // Includes OnAddFailed, to which SetUp does not subscribe: tests attach handlers of their own
    // to it.
    static void ClearEvents() {
        TKDataStore::OnTileLoad.Clear();
        TKDataStore::OnSegmentLoad.Clear();
        TKDataStore::OnDeleteResponse.Clear();
        TKDataStore::OnRenameSuccess.Clear();
        TKDataStore::OnAddFailed.Clear();
    }
    // The final 1 overwrites an existing value, so a test can change the address between requests.
    void UseStore(const std::string& url) { setenv("LEVELSTORE_URL", url.c_str(), 1); }
    // Waits until no request is in flight and no download is marked as running. The calls raise
    // these before they return, so settling right after one does not end too early.
    bool Settle(double seconds = 10) {
        return PumpUntil([] { return TKDataStore::RequestsInProgress == 0 && !TKDataStore::IsDownloadingNewData; },
                         seconds);
    }
    // Counts recent log lines that equal the text as a whole. "Load" therefore does not match
    // "_Async_Load", which a substring search would.
    int CountLog(const std::string& text) const {
        int n = 0;
        for (auto& l : eng::Log::Recent()) n += l.text == text;
        return n;
    }
    TKDataStore& Store() { return *TKDataStore::Instance(); }
    std::vector<Event> events;
};

// The record texts are compared character for character after a trip through the store, so they
// also show that it hands back the text unchanged.
const std::string kTile = R"({"Name":"t1","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
const std::string kSegment = R"({"Name":"s1","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City","Tiles":["t1"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})";

}  // namespace

TEST_F(StoreTest, TheFourFunctionsAgainstTheRealStore) {
    // Declared before the store process, so it is destroyed after it: the directory must outlast
    // the process that keeps its database there.
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());

    // requests in flight together are answered in any order: one at a time where order counts
    Store().Add("t1", kTile, true);
    Store().Add("s1", kSegment, false);
    EXPECT_EQ(TKDataStore::RequestsInProgress, 2);
    ASSERT_TRUE(Settle());
    // Sent only after t1 has settled, so t1 is surely the older record. Its name sorts before t1,
    // which lets the later check tell the order of arrival from alphabetical order.
    Store().Add("t0", R"({"Name":"t0"})", true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(LogContains("Successfully updated tile: t1"));
    EXPECT_TRUE(LogContains("Successfully updated segment: s1"));
    // The field t tells the kinds apart; the segment is sent with 0.
    EXPECT_TRUE(LogContains("Adding key value to php request: t / 0"));
    EXPECT_TRUE(events.empty());  // adds raise nothing

    Store().Load();
    EXPECT_TRUE(TKDataStore::IsDownloadingNewData);
    ASSERT_TRUE(Settle());
    // every tile before the first segment, in the order the store received them
    EXPECT_EQ(events, (std::vector<Event>{{"tile", "t1", kTile}, {"tile", "t0", R"({"Name":"t0"})"}, {"segment", "s1", kSegment}}));
    EXPECT_TRUE(LogContains("SAVING"));

    events.clear();
    // The tile t0 exists in the store, so the name is taken and the rename must leave t1 as it was
    // for the next call.
    Store().Rename("t1", "t0", true);  // taken: name_in_use, nothing raised
    ASSERT_TRUE(Settle());
    Store().Rename("t1", "t2", true);
    ASSERT_TRUE(Settle());
    Store().Rename("s1", "t2", false);  // segments and tiles have names of their own
    ASSERT_TRUE(Settle());
    Store().Delete("t0", true);
    ASSERT_TRUE(Settle());
    Store().Delete("t0", true);  // gone: not_found, nothing raised
    ASSERT_TRUE(Settle());
    // Five calls but three events: the refused rename and the second delete are missing. Each
    // event carries whether a tile or a segment was meant.
    EXPECT_EQ(events, (std::vector<Event>{{"rename", "t1", "t2", true}, {"rename", "s1", "t2", false}, {"delete", "t0", "", true}}));

    events.clear();
    Store().Load();
    ASSERT_TRUE(Settle());
    // A rename changes the name a record is kept under, not its text. The tile now arrives as "t2"
    // while kTile still says "t1" inside, so a user of the event must go by the name it passes.
    EXPECT_EQ(events, (std::vector<Event>{{"tile", "t2", kTile}, {"segment", "t2", kSegment}}));
    // The token travels in the address of every request, so no log line may quote that address in
    // full.
    for (auto& l : eng::Log::Recent()) EXPECT_EQ(l.text.find(kStoreToken), std::string::npos) << l.text;
}

TEST_F(StoreTest, ALargeRecordIsStoredAndATooLargeOneFailsToTheSender) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());
    std::vector<std::string> failed;
    TKDataStore::OnAddFailed.Subscribe(
        [&failed](const std::string& name, bool, const std::string& reason) { failed.push_back(name + ": " + reason); });

    // a tile of about 100 KB (many obstacles) once went past a form limit of 8 KB and was lost
    std::string obstacles;
    // Each obstacle takes more than 150 characters, so 640 of them pass 100000. The assertion
    // below keeps the test honest if the text is ever shortened.
    for (int i = 0; i < 640; ++i)
        obstacles += std::string(i ? "," : "") + R"({"type":"BARRICADE","locationNodes":["0.00,0.00,)" +
                     std::to_string(i) + R"(.00"],"speed":1,"activationDistance":0,"rotationActivationDistance":0,"wrapMode":"Once","hitSound":"DEFAULT"})";
    const std::string big = R"({"Name":"big","Type":"Run","Obstacles":[)" + obstacles + "]}";
    ASSERT_GT(big.size(), 100000u);
    Store().Add("big", big, true);
    // Nine mebibytes of spaces before an empty object are still valid JSON, so only the size can
    // be the reason for the refusal.
    Store().Add("huge", std::string(9u << 20, ' ') + "{}", true);  // past the store's own limit
    // The byte E9 begins a longer UTF-8 sequence that the text never completes.
    Store().Add("caf\xE9", "{}", true);                            // not UTF-8: refused
    ASSERT_TRUE(Settle(20));
    EXPECT_TRUE(LogContains("Successfully updated tile: big"));
    ASSERT_EQ(failed.size(), 2u);
    // The two refusals may arrive in either order. Sorting puts the entry beginning with "caf"
    // before "huge", so index 0 is the bad name and index 1 the oversized record.
    std::sort(failed.begin(), failed.end());
    EXPECT_NE(failed[0].find("bad_input"), std::string::npos) << failed[0];
    EXPECT_NE(failed[1].find("413"), std::string::npos) << failed[1];
    EXPECT_TRUE(LogContains("TKDataStore: the store did not take tile huge"));

    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<Event>{{"tile", "big", big}}));
    // The handler refers to the local vector, which is gone by the time TearDown runs, so it is
    // removed here.
    TKDataStore::OnAddFailed.Clear();
}

TEST_F(StoreTest, AWrongOrMissingTokenIsRefusedAndChangesNothing) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    // a wrong token of the right length, none, a doubled one, an empty one, and a prefix of the
    // real one (which a comparison that skips the lengths would let through)
    for (const std::string& url : {store.Url("wrong-token_0123456789abcdefghij"), store.Address(),
                                   store.Url() + "&token=" + kStoreToken, store.Url(""),
                                   store.Url(std::string(kStoreToken).substr(0, 16))}) {
        UseStore(url);
        // An add, a rename and a download are sent with each address, so both the writing and the
        // reading side must turn the token down.
        Store().Add("t1", kTile, true);
        Store().Rename("x", "y", true);
        Store().Load();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(LogContains("PHPRequest.PerformRequest Error: HTTP error 403")) << url;
    }
    EXPECT_FALSE(LogContains("Successfully updated"));
    EXPECT_TRUE(events.empty());

    // The same store is now read with the right token. "SAVING" shows that this download was
    // accepted, so the absence of events means that the store is empty.
    UseStore(store.Url());
    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(events.empty());  // the refused add stored nothing
    EXPECT_TRUE(LogContains("SAVING"));
}

TEST_F(StoreTest, AStoreThatNeverAnswersEndsTheDownloadAtItsTimeOut) {
    SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    UseStore(silent.Url());
    // Set before the download starts and far below the 5 seconds Settle waits, so the request's
    // own timeout is what ends it.
    Morrowick::Network::MWPHPRequest::DefaultTimeoutSeconds = 0.5;
    Store().Load();
    Store().Load();  // refused while the first runs
    // Both calls log "Load", but only the accepted one goes on to "_Async_Load", so the second was
    // turned away between the two lines.
    EXPECT_EQ(CountLog("Load"), 2);
    EXPECT_EQ(CountLog("_Async_Load"), 1);
    ASSERT_TRUE(Settle(5));
    EXPECT_TRUE(LogContains("timed out"));
    EXPECT_TRUE(events.empty());
    // The flag refuses overlapping downloads. If a timeout left it set, each later Load would be
    // refused, and this count would stay at 1.
    Store().Load();  // later downloads are not refused
    EXPECT_EQ(CountLog("_Async_Load"), 2);
    ASSERT_TRUE(Settle(5));
}

TEST_F(StoreTest, WithoutTheSettingNothingIsSentAndTheFlagClears) {
    unsetenv("LEVELSTORE_URL");
    // Even with no address to ask, the download has to end in the ordinary way and lower its flag,
    // or Settle would run out of time.
    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TKDataStore::BaseURL(), "");
}

// ------------------------------------------------------------------ replies the real store never sends

class StoreReplyTest : public StoreTest {
protected:
    // Answers every post with the same body. Each call installs a new table, so a test can change
    // the reply midway. The body is captured by value because the handler runs after this function
    // has returned.
    void Reply(const std::string& body) {
        auto routes = std::make_shared<eng::WebRouteTable>();
        routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
                   [body](const eng::HttpRequest&) { return eng::HttpReply::Json(body); });
        eng::Web::SetRouteTable(routes);
        UseStore("https://levels.example/lv/api?token=abc");
    }
};

TEST_F(StoreReplyTest, MalformedDownloadsApplyNothing) {
    // In turn: a tile whose record is a number, segments given as an array, and tiles given as a
    // string. The first two also hold a sound tile "a". It must not be handed out either, so the
    // whole reply is checked before the first event.
    for (const char* body : {
             R"({"fR":{"m":"success","t":{"a":"{}","b":7},"s":{}}})",
             R"({"fR":{"m":"success","t":{"a":"{}"},"s":["x"]}})",
             R"({"fR":{"m":"success","t":"a"}})",
         }) {
        Reply(body);
        // All bodies cause the same message, so the log is emptied to make each one produce its
        // own.
        eng::Log::ClearRecent();
        Store().Load();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(events.empty()) << body;
        EXPECT_TRUE(LogContains("TKDataStore: the level/loadAll reply is malformed")) << body;
        EXPECT_FALSE(LogContains("SAVING")) << body;
    }
}

TEST_F(StoreReplyTest, EmptyTilesStillHandOutTheSegments) {
    Reply(R"({"fR":{"m":"success","t":{},"s":{"s1":"{}","s2":"{\"Name\":\"s2\"}"}}})");
    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<Event>{{"segment", "s1", "{}"}, {"segment", "s2", R"({"Name":"s2"})"}}));
    events.clear();
    // The reply reports a failure yet carries a tile. The message decides, and the tile is
    // ignored.
    Reply(R"({"fR":{"m":"failed","t":{"a":"{}"}}})");
    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(events.empty());
}

TEST_F(StoreReplyTest, AHandlerThatFailsEndsTheDownloadButNotTheFlag) {
    Reply(R"({"fR":{"m":"success","t":{"a":"{}","b":"{}"},"s":{"s":"{}"}}})");
    // Subscribed after the fixture's handler and called after it, so "a" is already recorded when
    // this one throws. Tile "b" and the segment are then never handed out.
    TKDataStore::OnTileLoad.Subscribe([](auto& name, auto&) {
        if (name == "a") throw std::runtime_error("bad tile");
    });
    Store().Load();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<Event>{{"tile", "a", "{}"}}));
    EXPECT_TRUE(LogContains("TKDataStore: a level record handler failed: bad tile"));
    EXPECT_FALSE(TKDataStore::IsDownloadingNewData);
}

TEST_F(StoreReplyTest, RequestsOutliveASceneChange) {
    auto routes = std::make_shared<eng::WebRouteTable>();
    routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api", [](const eng::HttpRequest&) {
        // The delay of half a second keeps the reply outstanding while the scene changes.
        return eng::HttpReply::Json(R"({"fR":{"m":"success"}})").After(0.5);
    });
    eng::Web::SetRouteTable(routes);
    UseStore("https://levels.example/lv/api?token=abc");
    E().Scenes().RegisterScene("next", [](eng::Scene&) {});
    Store().Rename("a", "b", true);
    E().Scenes().LoadScene("next");
    Frames(2);
    ASSERT_EQ(E().Scenes().ActiveScene()->Name(), "next");
    EXPECT_TRUE(events.empty());  // the reply is still on its way
    ASSERT_TRUE(Settle());
    EXPECT_EQ(events, (std::vector<Event>{{"rename", "a", "b", true}}));
    // The object that carries the requests has to survive the scene change. Were it removed with
    // the old scene, the rename's answer would reach nobody.
    EXPECT_TRUE(TKDataStore::AsyncRunner::Runner);
    EXPECT_EQ(TKDataStore::AsyncRunner::Runner->Name(), "AsyncRunner");
}

TEST_F(StoreReplyTest, ARunnerThatGoesAwayStillClearsTheFlag) {
    auto routes = std::make_shared<eng::WebRouteTable>();
    // A reply that never comes makes sure that only the destruction of the runner can end this
    // download.
    routes->On(eng::HttpMethod::Post, "https://levels.example/lv/api",
               [](const eng::HttpRequest&) { return eng::HttpReply::Hang(); });
    eng::Web::SetRouteTable(routes);
    UseStore("https://levels.example/lv/api?token=abc");
    Store().Load();
    EXPECT_TRUE(TKDataStore::IsDownloadingNewData);
    EXPECT_EQ(TKDataStore::RequestsInProgress, 1);
    eng::Destroy(TKDataStore::AsyncRunner::Runner->gameObject());
    Frames(2);
    // Both must be reset even though the request never finished. A flag left set would refuse all
    // later downloads, and a count left at 1 would never let a wait for idle end.
    EXPECT_FALSE(TKDataStore::IsDownloadingNewData);
    EXPECT_EQ(TKDataStore::RequestsInProgress, 0);
}
