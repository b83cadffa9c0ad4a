#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/log/log.h"

namespace eng {

namespace {

struct Value {
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    std::string text;
};

constexpr int kKindInt = 0;
constexpr int kKindString = 1;

struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;                   // what readers see
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // changed since Save; nullopt = deleted
    bool pendingClear = false;
    sqlite3* db = nullptr;
    std::filesystem::path file;
};

Store& TheStore() {
    static Store* store = new Store;  // outlives static destructors that may still touch prefs
    return *store;
}

std::string DbError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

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

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens and prepares the file; on failure returns nullptr and sets error and code.
sqlite3* OpenDatabase(const std::filesystem::path& file, std::string& error, int& code) {
    sqlite3* db = nullptr;
    code = SQLITE_OK;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
        error = DbError(db, "cannot open");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    const bool ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=FULL") &&
                    Exec(db,
                         "CREATE TABLE IF NOT EXISTS prefs ("
                         " key TEXT PRIMARY KEY NOT NULL,"
                         " kind INTEGER NOT NULL,"
                         " int_value INTEGER NOT NULL DEFAULT 0,"
                         " text_value TEXT NOT NULL DEFAULT '')") &&
                    Exec(db, "SELECT count(*) FROM prefs");
    if (!ok) {
        code = sqlite3_errcode(db);
        error = DbError(db, "cannot use");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool LoadAll(sqlite3* db, std::map<std::string, Value, std::less<>>& values, std::string& error, int& code) {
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
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int kind = sqlite3_column_int(s, 1);
        Value v;
        if (kind == kKindInt) {
            v.kind = PrefKind::Int;
            v.intValue = sqlite3_column_int(s, 2);
        } else if (kind == kKindString) {
            v.kind = PrefKind::String;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            v.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 3)));
        } else {
            continue;  // written by a newer build; leave it alone
        }
        values[std::move(key)] = std::move(v);
    }
    if (rc != SQLITE_DONE) {
        code = sqlite3_errcode(db);
        error = DbError(db, "cannot read");
        return false;
    }
    return true;
}

// Writes the pending changes in one transaction. Caller holds the store's mutex.
bool Commit(Store& st, std::string& error) {
    if (!st.db) {
        st.pending.clear();
        st.pendingClear = false;
        return true;
    }
    if (st.pending.empty() && !st.pendingClear) return true;
    sqlite3* db = st.db;
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        error = DbError(db, "cannot save");
        return false;
    }
    bool ok = true;
    if (st.pendingClear) ok = Exec(db, "DELETE FROM prefs");
    Statement upsert(db,
                     "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
                     "text_value = excluded.text_value");
    Statement erase(db, "DELETE FROM prefs WHERE key = ?1");
    ok = ok && upsert && erase;
    for (auto it = st.pending.begin(); ok && it != st.pending.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* s = it->second ? upsert.get() : erase.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
            const Value& v = *it->second;
            sqlite3_bind_int(s, 2, v.kind == PrefKind::Int ? kKindInt : kKindString);
            sqlite3_bind_int(s, 3, v.kind == PrefKind::Int ? v.intValue : 0);
            sqlite3_bind_text(s, 4, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        error = DbError(db, "cannot save");
        Exec(db, "ROLLBACK");
        return false;
    }
    st.pending.clear();
    st.pendingClear = false;
    return true;
}

void Report(const std::string& error, const std::filesystem::path& file) {
    if (!error.empty()) Log::Error("Prefs: " + error + " (" + file.string() + ")");
}

void Put(std::string_view key, Value v) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    st.pending[std::string(key)] = v;
    st.values[std::string(key)] = std::move(v);
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& dbFile) {
    Close();
    Store& st = TheStore();
    std::string error, warning;
    bool opened = false;
    {
        std::lock_guard lock(st.mutex);
        std::error_code ec;
        if (dbFile.has_parent_path()) std::filesystem::create_directories(dbFile.parent_path(), ec);
        int code = SQLITE_OK;
        sqlite3* db = OpenDatabase(dbFile, error, code);
        std::map<std::string, Value, std::less<>> loaded;
        if (db && !LoadAll(db, loaded, error, code)) {
            sqlite3_close(db);
            db = nullptr;
        }
        const int primary = code & 0xff;
        if (!db && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
            // Damaged: keep it for inspection and start over rather than never saving again.
            warning = "moved an unreadable store aside after: " + error;
            error.clear();
            std::filesystem::path broken = dbFile;
            broken += ".broken";
            std::filesystem::rename(dbFile, broken, ec);
            for (const char* suffix : {"-wal", "-shm"}) {
                std::filesystem::path side = dbFile;
                side += suffix;
                std::filesystem::remove(side, ec);
            }
            loaded.clear();
            db = OpenDatabase(dbFile, error, code);
        }
        st.values = std::move(loaded);
        st.pending.clear();
        st.pendingClear = false;
        st.db = db;
        st.file = dbFile;
        opened = db != nullptr;
    }
    if (!warning.empty()) Log::Warning("Prefs: " + warning + " (" + dbFile.string() + ")");
    Report(error, dbFile);
    return opened;
}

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

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, Value{PrefKind::String, 0, std::string(value)});
}

bool Prefs::HasKey(std::string_view key) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    return st.values.find(key) != st.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Store& st = TheStore();
    std::lock_guard lock(st.mutex);
    auto it = st.values.find(key);
    if (it == st.values.end()) return;
    st.values.erase(it);
    st.pending[std::string(key)] = std::nullopt;
}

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
    for (const auto& [key, v] : st.values) all.push_back({key, v.kind, v.intValue, v.text});
    return all;
}

}  // namespace eng
