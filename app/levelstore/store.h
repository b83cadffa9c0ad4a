#pragma once
// The level store's records in SQLite: one record per tile or segment, keyed by kind and name,
// each holding the record's object text. Safe to use from several threads.
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace levelstore {

enum class Kind { Segment = 0, Tile = 1 };
enum class Outcome { success, bad_input, name_in_use, not_found, failed };
const char* OutcomeName(Outcome o);

using Records = std::vector<std::pair<std::string, std::string>>;  // name, object text

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens or creates the database file; false with the reason in error.
    bool Open(const std::filesystem::path& file, std::string& error);

    // Creates the record or replaces its text.
    Outcome Add(Kind kind, const std::string& name, const std::string& text);
    // A name as a reply showed it (U+FFFD for bytes that are not UTF-8) finds its record.
    Outcome Delete(Kind kind, const std::string& name);
    // not_found when there is no record of the old name, name_in_use when the new name is taken.
    Outcome Rename(Kind kind, const std::string& oldName, const std::string& newName);
    // Every record of both kinds, in the order they were first added.
    bool LoadAll(Records& tiles, Records& segments);

private:
    // The stored name a client means by the name it was shown; called with the lock held.
    std::string StoredName(Kind kind, const std::string& name);
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace levelstore
