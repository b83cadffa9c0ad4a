/*
 * Keeps level records in one SQLite table behind a mutex. Open must succeed before the other
 * operations. Each public operation takes the lock once and runs its SQL through Statement, which
 * remembers a failed prepare or bind and reports it at Step. Delete and Rename first turn the name
 * the client gave into the stored one with StoredName, which relies on the caller's lock; the
 * mutex is not recursive, so public methods must not call each other.
 */
#include "app/levelstore/store.h"

#include <sqlite3.h>

#include "platform/text/utf8.h"

namespace levelstore {

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::success: return "success";
        case Outcome::bad_input: return "bad_input";
        case Outcome::name_in_use: return "name_in_use";
        case Outcome::not_found: return "not_found";
        case Outcome::failed: return "failed";
    }
    return "failed";
}

namespace {
// One prepared statement; every value goes in as a bound parameter.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return ok_; }
    Statement& Bind(int i, int v) {
        ok_ = ok_ && sqlite3_bind_int(stmt_, i, v) == SQLITE_OK;
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before Step. Parameter
    // numbers start at 1, columns at 0.
    Statement& Bind(int i, const std::string& v) {
        ok_ = ok_ && sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // After a failed prepare or bind this gives SQLITE_ERROR, which is neither SQLITE_ROW nor
    // SQLITE_DONE, so chained Bind calls need no checks of their own.
    int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Copies the text, since SQLite's pointer is good only until the next step; the length is
    // asked for after the text so that it counts the UTF-8 form. NULL reads as empty.
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    int Int(int col) const { return sqlite3_column_int(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};
}  // namespace

// Also covers a failed Open, which can leave a handle in db_.
Store::~Store() {
    if (db_) sqlite3_close(db_);
}

bool Store::Open(const std::filesystem::path& file, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        return false;
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    char* message = nullptr;
    // AUTOINCREMENT never reuses an id, so ordering by id is ordering by first insertion. The
    // UNIQUE pair is what Add's ON CONFLICT clause refers to and must stay in step with it.
    const char* schema =
        "CREATE TABLE IF NOT EXISTS records ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " kind INTEGER NOT NULL,"
        " name TEXT NOT NULL,"
        " data TEXT NOT NULL,"
        " UNIQUE(kind, name))";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot create the table";
        // SQLite allocated the message, so it is freed here, after the copy into error; freeing
        // null does nothing.
        sqlite3_free(message);
        return false;
    }
    return true;
}

Outcome Store::Add(Kind kind, const std::string& name, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Updating in place keeps the row's id, and with it the record's position in LoadAll; a delete
    // and insert would move it to the end.
    Statement s(db_,
                "INSERT INTO records(kind, name, data) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(kind, name) DO UPDATE SET data = excluded.data");
    s.Bind(1, static_cast<int>(kind)).Bind(2, name).Bind(3, text);
    return s.Step() == SQLITE_DONE ? Outcome::success : Outcome::failed;
}

std::string Store::StoredName(Kind kind, const std::string& name) {
    // Replies carry names as UTF-8, so a record stored under bytes that are not UTF-8 (before
    // the store refused them) is shown with U+FFFD in their place: that shown name finds it.
    if (name.find("\xEF\xBF\xBD") == std::string::npos) return name;
    // A valid stored name may really contain U+FFFD, so an exact match wins over the search below.
    Statement exact(db_, "SELECT 1 FROM records WHERE kind = ?1 AND name = ?2");
    exact.Bind(1, static_cast<int>(kind)).Bind(2, name);
    if (exact.Step() == SQLITE_ROW) return name;
    Statement all(db_, "SELECT name FROM records WHERE kind = ?1");
    all.Bind(1, static_cast<int>(kind));
    std::string found;
    int matches = 0;
    while (all.Step() == SQLITE_ROW) {
        std::string stored = all.Text(0);
        if (!eng::IsValidUtf8(stored) && eng::ToValidUtf8(stored) == name) {
            found = std::move(stored);
            ++matches;
        }
    }
    // If two stored names are shown alike, neither is chosen: the name goes back unchanged and
    // matches no record.
    return matches == 1 ? found : name;
}

Outcome Store::Delete(Kind kind, const std::string& shownName) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string name = StoredName(kind, shownName);
    Statement s(db_, "DELETE FROM records WHERE kind = ?1 AND name = ?2");
    s.Bind(1, static_cast<int>(kind)).Bind(2, name);
    if (s.Step() != SQLITE_DONE) return Outcome::failed;
    // A DELETE that matches nothing still ends in SQLITE_DONE; only the change count tells the two
    // apart.
    return sqlite3_changes(db_) > 0 ? Outcome::success : Outcome::not_found;
}

Outcome Store::Rename(Kind kind, const std::string& shownOldName, const std::string& newName) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string oldName = StoredName(kind, shownOldName);
    auto exists = [&](const std::string& name) {
        Statement s(db_, "SELECT 1 FROM records WHERE kind = ?1 AND name = ?2");
        s.Bind(1, static_cast<int>(kind)).Bind(2, name);
        return s.Step() == SQLITE_ROW;
    };
    if (!exists(oldName)) return Outcome::not_found;
    // Must come before the check of the new name, which would find this same record and report
    // name_in_use.
    if (oldName == newName) return Outcome::success;
    if (exists(newName)) return Outcome::name_in_use;
    Statement s(db_, "UPDATE records SET name = ?3 WHERE kind = ?1 AND name = ?2");
    s.Bind(1, static_cast<int>(kind)).Bind(2, oldName).Bind(3, newName);
    return s.Step() == SQLITE_DONE ? Outcome::success : Outcome::failed;
}

// Appends to both vectors without clearing them, and on false they may hold the rows read so far.
// A kind other than Tile goes to segments.
bool Store::LoadAll(Records& tiles, Records& segments) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement s(db_, "SELECT kind, name, data FROM records ORDER BY id");
    if (!s.Ok()) return false;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        (s.Int(0) == static_cast<int>(Kind::Tile) ? tiles : segments).emplace_back(s.Text(1), s.Text(2));
    return rc == SQLITE_DONE;
}

}  // namespace levelstore
