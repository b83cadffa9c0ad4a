/*
 * Keeps a table of int and text values in memory and mirrors it to an SQLite file. Readers are
 * answered from the in-memory map alone; a write changes that map and also queues the change, and
 * Commit later sends the queue to the file in one transaction, from Save or Close. Open first
 * closes the previous store, then opens the file, loads its rows and swaps them in; damaged files
 * are moved aside, and files that cannot be written leave a store that lives in memory with a
 * recorded problem. All of this state sits in one Store guarded by one mutex, and messages are
 * logged after that mutex is released.
 */
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log/log.h"

namespace eng {

namespace {

// The kind decides which of the two payload fields counts. Writers replace the whole Value, so a
// key that changes from text to int keeps no stale text.
struct Value {
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    std::string text;
};

// These numbers are stored in the kind column of existing files, so changing them would make old
// rows load as the wrong kind or not at all. They are kept apart from PrefKind so that reordering
// the enum does not alter the file format.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// The mutex guards every other field. db and problem are never both set: a writable store has db,
// a store that failed to open has problem, and a store used without Open, or after Close, has
// neither.
struct Store {
    std::mutex mutex;
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, Value, std::less<>> values;                   // what readers see
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // changed since Save; nullopt = deleted
    // Set by DeleteAll: the table is emptied before the entries in pending are applied.
    bool pendingClear = false;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    std::string problem;  // why an opened file cannot keep writes; empty when it can
};

// As the store is never destroyed, nothing is committed when the process ends; changes reach the
// file only through Save, Close or an Open that closes the old store.
Store& TheStore() {
    static Store* store = new Store;  // outlives static destructors that may still touch prefs
    return *store;
}

// The text describes the latest call on this connection, so it has to be taken before a rollback
// or close. A null db means SQLite could not even allocate the handle.
std::string DbError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Owns one prepared statement for a scope. A failed prepare leaves stmt_ null, which the bool test
// reports and which sqlite3_finalize accepts as a no-op. Copying is deleted because two owners
// would finalize the same statement twice.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Gives only success or failure; callers read the reason from the connection before they make
// another call on it.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens and prepares the file; on failure returns nullptr and sets error and code.
sqlite3* OpenDatabase(const std::filesystem::path& file, std::string& error, int& code) {
    sqlite3* db = nullptr;
    code = SQLITE_OK;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it carries the error. It
        // must still be closed, and closing null is harmless.
        code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
        error = DbError(db, "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited for up to 2000 ms. Open and Save hold the
    // store's mutex during that wait, so readers on other threads wait too.
    sqlite3_busy_timeout(db, 2000);
    // The message and code are arguments, so they are worked out while the connection is still
    // open and survive the close in the body.
    auto fail = [&](std::string why, int c) -> sqlite3* {
        code = c;
        error = std::move(why);
        sqlite3_close(db);
        return nullptr;
    };
    // SQLite quietly opens a file it may not write for reading only; such a store would take
    // the player's progress and keep none of it
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only", SQLITE_READONLY);
    {
        // the pragma reports the mode it ended in rather than failing: a folder that cannot
        // hold the journal leaves the store in its old mode
        Statement wal(db, "PRAGMA journal_mode=WAL");
        const bool walOk = wal && sqlite3_step(wal.get()) == SQLITE_ROW &&
                           sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0)),
                                           "wal") == 0;
        if (!walOk) {
            // Opening is lazy, so a file that is no database may first show itself here; its code
            // is passed on for Open to act upon. When SQLite recorded no error, SQLITE_CANTOPEN
            // stands in, which Open does not take for damage.
            const int c = sqlite3_errcode(db);
            return fail(c == SQLITE_OK || c == SQLITE_ROW || c == SQLITE_DONE
                            ? std::string("cannot keep its journal next to the file")
                            : DbError(db, "cannot keep its journal next to the file"),
                        c == SQLITE_OK || c == SQLITE_ROW || c == SQLITE_DONE ? SQLITE_CANTOPEN : c);
        }
    }
    // FULL syncs the journal at each commit, so a finished save survives a power cut. The count
    // makes SQLite read stored pages now, so that some kinds of damage show while Open can still
    // react.
    if (!Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              " key TEXT PRIMARY KEY NOT NULL,"
              " kind INTEGER NOT NULL,"
              " int_value INTEGER NOT NULL DEFAULT 0,"
              " text_value TEXT NOT NULL DEFAULT '')") ||
        !Exec(db, "SELECT count(*) FROM prefs"))
        return fail(DbError(db, "cannot use"), sqlite3_errcode(db));
    {
        // CREATE TABLE IF NOT EXISTS accepts an existing table of any shape, so preparing the same
        // columns that LoadAll reads is what tests the layout. SQLITE_SCHEMA is not one of the
        // damage codes, so Open leaves such a file in place.
        Statement layout(db, "SELECT key, kind, int_value, text_value FROM prefs LIMIT 0");
        if (!layout) return fail("its prefs table has another layout", SQLITE_SCHEMA);
    }
    // take the write lock once, so that leftover journal files that cannot be used show now
    // and not at the first save
    if (Exec(db, "BEGIN IMMEDIATE"))
        Exec(db, "ROLLBACK");
    else if ((sqlite3_errcode(db) & 0xff) != SQLITE_BUSY)  // busy: another writer, saves retry
        return fail(DbError(db, "cannot write"), sqlite3_errcode(db));
    return db;
}

// Adds the file's rows to values and lists in skipped the keys whose int does not fit. On false,
// values may already hold the rows read before the error, so a caller that needs all or nothing
// must pass a scratch map, as ReadWith does.
bool LoadAll(sqlite3* db, std::map<std::string, Value, std::less<>>& values, std::string& error, int& code,
             std::vector<std::string>& skipped) {
    Statement select(db, "SELECT key, kind, int_value, text_value FROM prefs");
    if (!select) {
        code = sqlite3_errcode(db);
        error = DbError(db, "cannot read");
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The byte count is asked for after the text so that it matches the UTF-8 form, and using
        // it keeps any zero bytes inside the key. A NULL column gives a null pointer and a count
        // of 0, hence the empty string.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // read in 64 bits and check: a narrowing read would turn 4294967297 into 1
        const bool kindIsNumber = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        const sqlite3_int64 kind = sqlite3_column_int64(s, 1);
        Value v;
        if (kindIsNumber && kind == kKindInt) {
            const sqlite3_int64 n = sqlite3_column_int64(s, 2);
            // 2147483648, one above INT_MAX, is skipped here instead of turning into a negative
            // int. The key then counts as absent, and a later Set replaces its row at the next
            // commit.
            if (sqlite3_column_type(s, 2) != SQLITE_INTEGER || n < INT_MIN || n > INT_MAX) {
                skipped.push_back(key);
                continue;
            }
            v.kind = PrefKind::Int;
            v.intValue = static_cast<int>(n);
        } else if (kindIsNumber && kind == kKindString) {
            v.kind = PrefKind::String;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            v.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 3)));
        } else {
            continue;  // written by a newer build; leave it alone
        }
        values[std::move(key)] = std::move(v);
    }
    // Any end other than SQLITE_DONE means the rows are incomplete, for example because a damaged
    // page was reached.
    if (rc != SQLITE_DONE) {
        code = sqlite3_errcode(db);
        error = DbError(db, "cannot read");
        return false;
    }
    return true;
}

// Writes the pending changes in one transaction. Caller holds the store's mutex.
bool Commit(Store& st, std::string& error) {
    // Tested before the queue is looked at, so a store that cannot be written reports failure even
    // when nothing has changed.
    if (!st.problem.empty()) {
        error = "nothing saved: " + st.problem;
        return false;
    }
    // Without a file, memory is the whole store: the save counts as done, and the queue is emptied
    // so that it does not pile up.
    if (!st.db) {
        st.pending.clear();
        st.pendingClear = false;
        return true;
    }
    if (st.pending.empty() && !st.pendingClear) return true;
    sqlite3* db = st.db;
    // IMMEDIATE takes the write lock at the start, so a competing writer makes the save fail here
    // and not halfway through the changes.
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        error = DbError(db, "cannot save");
        return false;
    }
    bool ok = true;
    // The clear has to come before the queued entries, since those were written after DeleteAll
    // and must survive it.
    if (st.pendingClear) ok = Exec(db, "DELETE FROM prefs");
    Statement upsert(db,
                     "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
                     "text_value = excluded.text_value");
    Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert && erase;
    for (auto it = st.pending.begin(); ok && it != st.pending.end(); ++it) {
        const std::string& key = it->first;
        // An entry with a value is upserted and an empty optional is a deletion. Deleting a key
        // that never reached the file matches no row and still succeeds.
        sqlite3_stmt* s = it->second ? upsert.get() : erase.get();
        // A statement that has been stepped must be reset before it can be bound again, and reset
        // alone keeps the old bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC makes SQLite use the string's memory without copying it. That holds
        // because pending is not modified until the statements have run.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
            const Value& v = *it->second;
            sqlite3_bind_int(s, 2, v.kind == PrefKind::Int ? kKindInt : kKindString);
            sqlite3_bind_int(s, 3, v.kind == PrefKind::Int ? v.intValue : 0);
            // An int has empty text, whose data() is still non-null, so an empty string is bound.
            // A null pointer would bind NULL, which the NOT NULL column refuses.
            sqlite3_bind_text(s, 4, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        // The message is taken first because ROLLBACK would replace it. The queue is left
        // untouched, so the next Save tries the same changes again.
        error = DbError(db, "cannot save");
        Exec(db, "ROLLBACK");
        return false;
    }
    st.pending.clear();
    st.pendingClear = false;
    return true;
}

// An empty error means success, so callers can pass on whatever Commit left without testing it.
void Report(const std::string& error, const std::filesystem::path& file) {
    if (!error.empty()) Log::Error("Prefs: " + error + " (" + file.string() + ")");
}

// The file as an SQLite address that opens it unchanging: no journal is looked at or made.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    std::string uri = "file:";
    for (char c : path) {
        // These three characters have a meaning of their own in a URI and are percent-encoded: '?'
        // is 63, so 63 >> 4 gives 3 and 63 & 15 gives 15, making "%3F".
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// The outputs are replaced only after a complete read; on failure they stay as they were, so a
// second attempt or an earlier partial result is not disturbed.
bool ReadWith(const std::string& name, int flags, std::map<std::string, Value, std::less<>>& values,
              std::vector<std::string>& skipped) {
    sqlite3* db = nullptr;
    bool read = false;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        std::string ignored;
        int code = SQLITE_OK;
        std::map<std::string, Value, std::less<>> got;
        std::vector<std::string> skippedHere;
        if (LoadAll(db, got, ignored, code, skippedHere)) {
            values = std::move(got);
            skipped = std::move(skippedHere);
            read = true;
        }
    }
    sqlite3_close(db);
    return read;
}

// Reads what a store that cannot be written still holds: through its journal when that can be
// used, else the file alone (journal files that cannot be opened, a folder that cannot hold
// them).
void ReadOnly(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& values,
              std::vector<std::string>& skipped) {
    if (ReadWith(file.string(), SQLITE_OPEN_READONLY, values, skipped)) return;
    // Changes that exist only in the journal are not seen by this attempt. If it fails too, the
    // maps keep what the caller had.
    ReadWith(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, values, skipped);
}

// Records the value twice under one lock: in pending for the next commit and in values for
// readers. Only the latest value per key is queued, so setting a key 100 times between saves
// writes one row. Overwriting a queued deletion turns it back into a write.
void Put(std::string_view key, Value v) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    // a key written before is updated in place: a number written during play makes no new key
    if (auto it = st.pending.find(key); it != st.pending.end())
        it->second = v;
    else
        st.pending.emplace(std::string(key), v);
    if (auto it = st.values.find(key); it != st.values.end())
        it->second = std::move(v);
    else
        st.values.emplace(std::string(key), std::move(v));
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& dbFile) {
    // Done before the lock is taken, because Close locks the same non-recursive mutex.
    Close();
    Store& st = TheStore();
    std::string error, warning, problem;
    std::vector<std::string> skipped;
    bool opened = false;
    {
        std::lock_guard lock(st.mutex);
        std::error_code ec;
        if (dbFile.has_parent_path()) std::filesystem::create_directories(dbFile.parent_path(), ec);
        int code = SQLITE_OK;
        sqlite3* db = OpenDatabase(dbFile, error, code);
        std::map<std::string, Value, std::less<>> loaded;
        if (db && !LoadAll(db, loaded, error, code, skipped)) {
            sqlite3_close(db);
            db = nullptr;
        }
        // The low byte of an SQLite code is its primary code; extended codes add detail above it.
        // For example 267 & 0xff is 11, SQLITE_CORRUPT.
        const int primary = code & 0xff;
        if (!db && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
            // Damaged: keep it for inspection and start over rather than never saving again.
            warning = "moved an unreadable store aside after: " + error;
            error.clear();
            std::filesystem::path broken = dbFile;
            broken += ".broken";
            std::filesystem::rename(dbFile, broken, ec);
            // The leftover journal files belong to the database just moved away and must not be
            // picked up by the fresh one of the same name.
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path side = dbFile;
                side += suffix;
                std::filesystem::remove(side, ec);
            }
            // Rows read before the damage was met are dropped, so memory matches the new, empty
            // file.
            loaded.clear();
            db = OpenDatabase(dbFile, error, code);
        }
        if (!db) {
            // the player's data must not be played on and lost: the store stays in memory,
            // keeps what can still be read, and every Save reports that nothing was kept
            ReadOnly(dbFile, loaded, skipped);
            problem = "cannot write " + dbFile.string() + ": " + error;
            // The reason is now part of problem, which is logged below; clearing it avoids a
            // second log line.
            error.clear();
        }
        // Values that another thread set between Close and this lock are discarded here as well.
        st.values = std::move(loaded);
        st.pending.clear();
        st.pendingClear = false;
        st.db = db;
        st.file = dbFile;
        st.problem = problem;
        opened = db != nullptr;
    }
    // Logging waits until the mutex is free, so anything it leads to may read prefs without
    // deadlocking.
    if (!warning.empty()) Log::Warning("Prefs: " + warning + " (" + dbFile.string() + ")");
    for (const std::string& key : skipped)
        Log::Warning("Prefs: \"" + key + "\" holds a value of another type or range; left unread (" +
                     dbFile.string() + ")");
    if (!problem.empty()) Log::Error("Prefs: " + problem);
    Report(error, dbFile);
    return opened;
}

std::string Prefs::Problem() {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    return st.problem;
}

// Commits, then resets the store to its memory-only state. Changes that could not be written are
// dropped with everything else, and the error is logged. The path is copied before it is cleared
// because the report needs it.
void Prefs::Close() {
    Store& st = TheStore();
    std::string error;
    std::filesystem::path file;
    {
        std::lock_guard lock(st.mutex);
        Commit(st, error);
        if (st.db) sqlite3_close(st.db);
        st.db = nullptr;
        file = st.file;
        st.file.clear();
        st.problem.clear();
        st.values.clear();
        st.pending.clear();
        st.pendingClear = false;
    }
    Report(error, file);
}

bool Prefs::IsOpen() {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    return st.db != nullptr;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    auto it = st.values.find(key);
    return it != st.values.end() && it->second.kind == PrefKind::Int ? it->second.intValue : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, Value{PrefKind::Int, value, {}}); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    auto it = st.values.find(key);
    return it != st.values.end() && it->second.kind == PrefKind::String ? it->second.text
                                                                        : std::string(defaultValue);
}

// Both arms of the conditional are string_views, so no temporary string is built. The copy happens
// under the lock, since another thread could change the stored text right after.
void Prefs::GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    auto it = st.values.find(key);
    out.assign(it != st.values.end() && it->second.kind == PrefKind::String ? std::string_view(it->second.text)
                                                                            : defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, Value{PrefKind::String, 0, std::string(value)});
}

bool Prefs::HasKey(std::string_view key) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    return st.values.find(key) != st.values.end();
}

// The empty optional replaces any unsaved write of the same key, so the commit deletes the row
// instead of writing it first.
void Prefs::DeleteKey(std::string_view key) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    auto it = st.values.find(key);
    if (it == st.values.end()) return;
    st.values.erase(it);
    st.pending[std::string(key)] = std::nullopt;
}

// Earlier queued changes are dropped because the clear makes them pointless; later ones queue up
// behind it. After SetInt("a", 1), DeleteAll, SetInt("b", 2) and Save, the file holds only b.
void Prefs::DeleteAll() {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    st.values.clear();
    st.pending.clear();
    st.pendingClear = true;
}

bool Prefs::Save() {
    Store& st = TheStore();
    std::string error;
    std::filesystem::path file;
    bool ok;
    {
        std::lock_guard lock(st.mutex);
        ok = Commit(st, error);
        file = st.file;
    }
    Report(error, file);
    return ok;
}

std::vector<PrefEntry> Prefs::All() {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    std::vector<PrefEntry> all;
    all.reserve(st.values.size());
    // The braces fill PrefEntry by position, so this order must follow the order of its fields.
    for (const auto& [key, v] : st.values) all.push_back({key, v.kind, v.intValue, v.text});
    return all;
}

}  // namespace eng
