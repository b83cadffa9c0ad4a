/*
 * Exercises a process-wide key-value store that answers from memory and keeps its contents in an
 * SQLite file. The usual path is to open the store, set values, save or close, then reopen and
 * compare, since closing drops the values in memory and the second open has to read the file.
 * Other tests kill a child process around a save, or hand the store a damaged, foreign or
 * read-only file. Because the store is static state, a test that forks or edits the file directly
 * first makes sure it is closed.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/log/log.h"

using eng::PrefKind;
using eng::Prefs;

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEchoToStderr(false);
        // The process id and test name keep parallel runs apart. The path is fixed before any
        // fork, so a child works on the same folder as its parent.
        dir_ = fs::temp_directory_path() /
               ("prefs_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The store outlives a single test, so each one begins by closing it.
        Prefs::Close();
    }
    void TearDown() override {
        // Closing saves pending changes, so it has to come before the folder is deleted; the other
        // way round it could write into a folder that was just removed.
        Prefs::Close();
        fs::remove_all(dir_);
        eng::Log::SetEchoToStderr(true);
    }
    // SetUp creates none of these folders, so a test that opens this path directly also relies on
    // Open to create them.
    fs::path Db() const { return dir_ / "nested" / "folder" / "prefs.db"; }

    fs::path dir_;
};

// Runs body in a child process that must kill itself; returns once it is gone.
template <class F>
void RunChildThatDies(F body) {
    const pid_t pid = fork();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        // _exit skips exit handlers and static destructors, so the child never runs the test
        // program's own shutdown.
        _exit(3);  // not reached when the body kills itself
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// Opens its own read-only connection, apart from the store's. The result is "ok" for a sound file
// and "cannot open" when opening or the query fails.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The column text belongs to the statement, so it has been copied into result before this
        // call frees it.
        sqlite3_finalize(stmt);
    }
    // SQLite can hand back a handle even when opening fails, so the close is done on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return result;
}

TEST_F(PrefsTest, OneKeySpaceWithTypedDefaults) {
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // With no file open, values live in memory only. A key holds one value of one kind: setting a
    // string replaces the integer, and reading with the wrong getter gives the caller's default.
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k"), 5);
    EXPECT_EQ(Prefs::GetString("k", "other kind"), "other kind");
    Prefs::SetString("k", "text now");
    EXPECT_EQ(Prefs::GetString("k"), "text now");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    Prefs::SetString("empty", "");
    // An empty string is a stored value, so the key exists and the default "x" is not used.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");

    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::All().empty());
}

TEST_F(PrefsTest, UnusualKeysAndValuesSurviveReopen) {
    const std::vector<std::string> keys = {
        "with blank", "a:b", "f(x)", "v1.2", "a+b", "{json}", "~home", "pi|pe", "'; DROP TABLE prefs; --",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "emoji \xF0\x9F\x8E\xAE", "", "  ",
    };
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(Prefs::IsOpen());
    for (size_t i = 0; i < keys.size(); ++i) {
        // Odd positions hold integers and even ones strings, so both kinds meet unusual keys. The
        // empty key at index 11, for example, holds 11 - 1000000 = -999989.
        if (i % 2) Prefs::SetInt(keys[i], static_cast<int>(i) - 1000000);
        else Prefs::SetString(keys[i], "value of " + keys[i] + " \xC2\xA3\n\t\"quoted\"");
    }
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetInt("max", INT32_MAX);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    // Shows that closing emptied the memory, so the reads after the reopen can only come from the
    // file.
    EXPECT_FALSE(Prefs::HasKey("min"));

    ASSERT_TRUE(Prefs::Open(Db()));
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 2) EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) - 1000000) << keys[i];
        else EXPECT_EQ(Prefs::GetString(keys[i]), "value of " + keys[i] + " \xC2\xA3\n\t\"quoted\"") << keys[i];
    }
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(Prefs::All().size(), keys.size() + 2);
}

TEST_F(PrefsTest, AllListsPendingChangesSortedByKey) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("b", 2);
    Prefs::SetString("a", "one");
    Prefs::Save();
    // From here on nothing is saved: the list must add "c" and drop "b" although the file still
    // holds "a" and "b".
    Prefs::SetInt("c", 3);
    Prefs::DeleteKey("b");
    const auto all = Prefs::All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].kind, PrefKind::String);
    EXPECT_EQ(all[0].stringValue, "one");
    EXPECT_EQ(all[1].key, "c");
    EXPECT_EQ(all[1].kind, PrefKind::Int);
    EXPECT_EQ(all[1].intValue, 3);
}

TEST_F(PrefsTest, DeletesAndKindChangesPersist) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("gone", 1);
    Prefs::SetInt("kept", 2);
    Prefs::SetInt("retyped", 3);
    Prefs::Save();
    Prefs::DeleteKey("gone");
    Prefs::SetString("retyped", "three");
    Prefs::Close();  // saves

    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("kept"), 2);
    EXPECT_EQ(Prefs::GetString("retyped"), "three");
    EXPECT_EQ(Prefs::GetInt("retyped", -1), -1);

    // DeleteAll then new writes: only the new writes remain.
    Prefs::DeleteAll();
    // The wipe and this write are both pending when Close saves them. Applying the wipe last would
    // lose "after"; skipping it would bring back "kept" and "retyped".
    Prefs::SetInt("after", 9);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Db()));
    const auto all = Prefs::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "after");
}

TEST_F(PrefsTest, KilledProcessLeavesExactlyTheLastSave) {
    RunChildThatDies([this] {
        Prefs::Open(Db());
        Prefs::SetInt("A", 1);
        Prefs::SetString("name", "saved");
        Prefs::Save();
        Prefs::SetInt("B", 2);
        Prefs::SetString("name", "unsaved");
        Prefs::DeleteKey("A");
        // SIGKILL cannot be caught, so no destructor or Close gets to save the three changes made
        // after Save.
        raise(SIGKILL);
    });
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("A"), 1);
    EXPECT_EQ(Prefs::GetString("name"), "saved");
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_EQ(Prefs::All().size(), 2u);
}

TEST_F(PrefsTest, StoreSurvivesKillsInTheMiddleOfSaving) {
    constexpr int kKeys = 20;
    int lastSeen = 0;
    for (int round = 0; round < 5; ++round) {
        // The child sends one byte through this pipe after its first finished save, so the kill
        // cannot come before the round has added a generation.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            Prefs::Open(Db());
            // Every save writes one generation to all keys; a torn save would mix generations.
            bool told = false;
            // Counting goes on from the stored generation, so each round must end above the
            // previous one. The loop has no end; only the kill stops it.
            for (int gen = Prefs::GetInt("generation") + 1;; ++gen) {
                Prefs::SetInt("generation", gen);
                for (int k = 0; k < kKeys; ++k) Prefs::SetString("key" + std::to_string(k), "gen " + std::to_string(gen));
                Prefs::Save();
                if (!told) {
                    char byte = 1;
                    told = write(ready[1], &byte, 1) == 1;
                }
            }
        }
        // With the parent's write end closed, read returns 0 if the child dies early, and the test
        // fails instead of waiting for ever.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Waits 3, 10, 17, 24 and 31 ms over the rounds, so the kill lands at different points of
        // the save loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 7));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(Prefs::Open(Db()));
        const int gen = Prefs::GetInt("generation");
        EXPECT_GT(gen, lastSeen) << "round " << round;
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(Prefs::GetString("key" + std::to_string(k)), "gen " + std::to_string(gen)) << "round " << round;
        lastSeen = gen;
        // Closed before the next round forks, because an SQLite connection must not be carried
        // into a child process.
        Prefs::Close();
        EXPECT_EQ(IntegrityCheck(Db()), "ok");
    }
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
    fs::create_directories(Db().parent_path());
    {
        std::ofstream junk(Db(), std::ios::binary);
        // 4096 bytes of 'x' lack the SQLite file header, so the file cannot be read as a database.
        junk << std::string(4096, 'x');
    }
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("fresh", 1);
    Prefs::Close();
    // The += operator appends to the file name without a separator, giving prefs.db.broken beside
    // the new file.
    EXPECT_TRUE(fs::exists(fs::path(Db()) += ".broken"));
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
}

TEST_F(PrefsTest, WorksFromManyThreads) {
    ASSERT_TRUE(Prefs::Open(Db()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                Prefs::SetInt("t" + std::to_string(t), i);
                // Saves fall at i = 0, 50, 100 and 150 while other threads write and list. The
                // final value 199 comes after the last of them and reaches the file through Close.
                if (i % 50 == 0) Prefs::Save();
                (void)Prefs::All();
            }
        });
    for (auto& th : threads) th.join();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Db()));
    for (int t = 0; t < 4; ++t) EXPECT_EQ(Prefs::GetInt("t" + std::to_string(t)), 199);
}

}  // namespace

namespace {

// Runs statements on a separate connection, to put content in the file that the store's own
// setters would not write. Callers use it while the store is closed.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Searches for a part of a line in the recent log. Callers clear the log first, otherwise a line
// from an earlier case could match.
bool Logged(const std::string& text) {
    for (auto& l : eng::Log::Recent())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Runs body without root's right to write anywhere (a user's data folder that is read-only
// for them); body's result is the child's exit status.
template <class F>
int AsUnprivilegedUser(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. Status 100 means the rights could not be dropped; a process not running as
        // root keeps its user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(100);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // 200 stands for a child that was ended by a signal, which keeps it apart from the body's own
    // small codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

}  // namespace

TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsReportedAndSaveSaysNothingWasKept) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& db);
        const char* reason;
        bool readable;  // the file's own values can still be read
    };
    const Case cases[] = {
        {"another layout",
         [](const fs::path& db) { Sql(db, "CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('a', '1')"); },
         "another layout", false},
        {"leftover journal that cannot be used",
         [](const fs::path& db) {
             Sql(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER NOT "
                     "NULL DEFAULT 0, text_value TEXT NOT NULL DEFAULT ''); INSERT INTO prefs VALUES ('coins', 0, 40, '')");
             // Directories with the names SQLite uses for its write-ahead log and shared memory
             // files keep it from opening those files.
             fs::create_directory(fs::path(db) += "-wal");
             fs::create_directory(fs::path(db) += "-shm");
         },
         "journal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(Db().parent_path());
        c.prepare(Db());
        eng::Log::ClearRecent();
        // A false result does not leave the store unusable: the reads and writes below still work
        // in memory, and only Save reports failure.
        EXPECT_FALSE(Prefs::Open(Db()));
        EXPECT_NE(Prefs::Problem().find(Db().string()), std::string::npos) << Prefs::Problem();
        EXPECT_NE(Prefs::Problem().find(c.reason), std::string::npos) << Prefs::Problem();
        EXPECT_TRUE(Logged("Prefs: cannot write " + Db().string()));
        if (c.readable) EXPECT_EQ(Prefs::GetInt("coins"), 40) << "what the file holds is still read";
        Prefs::SetInt("coins", 41);
        EXPECT_EQ(Prefs::GetInt("coins"), 41) << "the game still plays from memory";
        EXPECT_FALSE(Prefs::Save());
        Prefs::Close();
        // Closing also clears the problem, so it does not carry over to the next store.
        EXPECT_TRUE(Prefs::Problem().empty());
        EXPECT_TRUE(fs::exists(Db())) << "someone else's file is left alone";
        // Unlike a damaged file, a database that is merely unusable here is not renamed.
        EXPECT_FALSE(fs::exists(fs::path(Db()) += ".broken"));
    }
}

TEST_F(PrefsTest, AReadOnlyFileOrFolderIsReportedAndItsValuesAreStillRead) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("coins", 40);
    Prefs::SetString("name", "Bramble");
    Prefs::Close();
    const fs::path folder = Db().parent_path();
    for (const std::string what : {"file", "folder", "file and folder"}) {
        SCOPED_TRACE(what);
        fs::permissions(Db(), what == "folder" ? fs::perms::all
                                               : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Mode 0555 allows listing and entering the folder but not creating files in it, which
        // SQLite needs for its journal.
        fs::permissions(folder, what == "file" ? fs::perms::all : fs::perms(0555));
        const fs::path db = Db();
        // Test failures recorded in a child do not reach the parent, so the body returns a
        // different number for each step that fails.
        int status = AsUnprivilegedUser([&db] {
            eng::Log::ClearRecent();
            if (Prefs::Open(db)) return 1;
            if (Prefs::Problem().find(db.string()) == std::string::npos) return 2;
            if (!Logged("Prefs: cannot write " + db.string())) return 3;
            if (Prefs::GetInt("coins") != 40 || Prefs::GetString("name") != "Bramble") return 4;
            Prefs::SetInt("coins", 99);
            if (Prefs::Save()) return 5;
            return 0;
        });
        EXPECT_EQ(status, 0) << "1 opened, 2 no file in the problem, 3 not logged, 4 values lost, 5 Save said yes";
        // Full rights come back before the next round sets its own and before TearDown deletes the
        // folder.
        fs::permissions(folder, fs::perms::all);
        fs::permissions(Db(), fs::perms::all);
    }
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("coins"), 40) << "nothing was written by the refused runs";
}

TEST_F(PrefsTest, IntegersAreReadIn64BitsAndCheckedForTypeAndRange) {
    // Opening and closing once makes the store create its table, which the direct insert below
    // needs.
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::Close();
    // Cut to 32 bits, 4294967297 would read as 1, -2147483649 as 2147483647, and the kind
    // 4294967296 as 0, the integer kind. SQLite also keeps 'abc' and 1.5 in an integer column as
    // text and real, so the type has to be checked as well as the range.
    Sql(Db(),
        "INSERT INTO prefs (key, kind, int_value, text_value) VALUES "
        "('wraps', 0, 4294967297, ''), ('low', 0, -2147483649, ''), ('min', 0, -2147483648, ''),"
        "('max', 0, 2147483647, ''), ('kindWraps', 4294967296, 5, ''), ('kindText', 1, 0, 'x'),"
        "('textInInt', 0, 'abc', ''), ('real', 0, 1.5, '')");
    eng::Log::ClearRecent();
    ASSERT_TRUE(Prefs::Open(Db()));
    struct Row {
        const char* key;
        bool readable;
        int value;
    };
    for (const Row& r : {Row{"wraps", false, 0}, Row{"low", false, 0}, Row{"min", true, INT32_MIN},
                         Row{"max", true, INT32_MAX}, Row{"kindWraps", false, 0}, Row{"textInInt", false, 0},
                         Row{"real", false, 0}}) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Prefs::HasKey(r.key), r.readable);
        // Unreadable rows count as missing: the default -7 comes back and not a wrapped number.
        EXPECT_EQ(Prefs::GetInt(r.key, -7), r.readable ? r.value : -7);
    }
    EXPECT_EQ(Prefs::GetString("kindText"), "x");
    EXPECT_TRUE(Logged("\"wraps\" holds a value of another type or range"));
}
