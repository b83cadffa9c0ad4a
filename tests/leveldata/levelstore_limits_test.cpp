// The level store program's front against misbehaving local clients, over loopback only: its
// port, its limits on headers, bodies and idle connections, deep JSON and names that are not
// UTF-8.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

#include "levelstore_fixture.h"
#include "platform/web/web.h"

using namespace testsupport;

namespace {

std::string Target() { return std::string("/lv/api?token=") + kStoreToken; }

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += eng::Web::EscapeUriComponent(k) + "=" + eng::Web::EscapeUriComponent(v);
    }
    return body;
}

std::string LoadAll(int port) { return PostRaw(port, Target(), Form({{"_f", "level/loadAll"}})); }

TEST(LevelStoreProgram, ASecondStoreOnAPortInUseIsRefusedByName) {
    TempDir dir;
    LevelStoreProcess first(dir.Path() / "a.db");
    ASSERT_GT(first.Port(), 0);
    std::string errors;
    int rc = RunStore({"--port", std::to_string(first.Port()), "--db", (dir.Path() / "b.db").string()}, errors);
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, -1) << "the second store kept running";
    EXPECT_NE(errors.find("port " + std::to_string(first.Port())), std::string::npos) << errors;
    EXPECT_NE(errors.find("in use"), std::string::npos) << errors;
    // and the first still answers
    EXPECT_NE(LoadAll(first.Port()).find(R"("m":"success")"), std::string::npos);
}

TEST(LevelStoreProgram, AHeaderFloodIsCutOffWhileRealRequestsAreServed) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);

    // forty connections that never send a byte hold nothing a real request needs
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<RawConnection>(store.Port()));

    RawConnection flood(store.Port());
    ASSERT_TRUE(flood.Connected());
    ASSERT_TRUE(flood.Send("POST " + Target() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const std::string line = "X-Flood: " + std::string(40, 'a') + "\r\n";
    bool cut = false;
    int sent = 0;
    for (; sent < 100000 && !cut; ++sent) {  // 5 MB at most: far past any header limit
        if (!flood.Send(line) || flood.PeerAnswered()) cut = true;
        if (sent == 50) {
            // a real request in the middle of the flood, answered in well under its time
            std::string reply = PostRaw(store.Port(), Target(), Form({{"_f", "level/loadAll"}}), 3);
            EXPECT_NE(reply.find(R"("m":"success")"), std::string::npos) << reply;
        }
    }
    EXPECT_TRUE(cut) << "the store took " << sent << " header lines";
    // what was sent before the refusal came back sits in the socket buffers, whose size the
    // machine's load decides; a store that read the flood would take all 100,000 lines
    EXPECT_LT(sent, 20000);
    std::string refusal = flood.ReadAll(2);
    if (!refusal.empty()) {
        EXPECT_NE(refusal.find("431"), std::string::npos) << refusal;
    }

    // an oversized body is refused from its declared length, before it is sent
    RawConnection big(store.Port());
    ASSERT_TRUE(big.Send("POST " + Target() + " HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n"));
    EXPECT_NE(big.ReadAll(3).find("413"), std::string::npos);
    EXPECT_NE(LoadAll(store.Port()).find(R"("m":"success")"), std::string::npos);
}

TEST(LevelStoreProgram, DeepNestingIsRefusedAndTheStoreCarriesOn) {
    TempDir dir;
    LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    for (const std::string& record : {deep, "{\"a\":" + deep + "}"}) {
        std::string reply =
            PostRaw(store.Port(), Target(), Form({{"_f", "level/add"}, {"n", "deep"}, {"d", record}, {"t", "1"}}));
        EXPECT_NE(reply.find(R"("m":"bad_input")"), std::string::npos) << reply.substr(0, 200);
    }
    std::string after = LoadAll(store.Port());
    EXPECT_NE(after.find(R"("m":"success")"), std::string::npos);
    EXPECT_EQ(after.find("deep"), std::string::npos);
}

TEST(LevelStoreProgram, NamesAreUtf8AndAStoredNameIsDeletedByTheNameShown) {
    TempDir dir;
    const auto db = dir.Path() / "levels.db";
    LevelStoreProcess store(db);
    ASSERT_GT(store.Port(), 0);

    // a name that is not UTF-8 is refused, so every name the store hands out is exact
    std::string reply = PostRaw(store.Port(), Target(),
                                Form({{"_f", "level/add"}, {"n", "caf\xE9"}, {"d", "{}"}, {"t", "1"}}));
    EXPECT_NE(reply.find(R"("m":"bad_input")"), std::string::npos) << reply;

    // a record stored that way before is shown with U+FFFD and found by that name
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
    sqlite3_busy_timeout(handle, 2000);
    ASSERT_EQ(sqlite3_exec(handle, "INSERT INTO records(kind, name, data) VALUES(1, CAST(x'636166E9' AS TEXT), '{}')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    std::string all = LoadAll(store.Port());
    EXPECT_NE(all.find("caf\xEF\xBF\xBD"), std::string::npos) << all;
    reply = PostRaw(store.Port(), Target(), Form({{"_f", "level/delete"}, {"n", "caf\xEF\xBF\xBD"}, {"t", "1"}}));
    EXPECT_NE(reply.find(R"("m":"success")"), std::string::npos) << reply;
    EXPECT_EQ(LoadAll(store.Port()).find("caf"), std::string::npos);
}

}  // namespace
