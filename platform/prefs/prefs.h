#pragma once
// Player preferences: small integers and texts under free-form keys, kept in an SQLite
// file. Writes land in memory at once (reads see them immediately) and reach the disk
// on Save(), all together in one transaction, so a crash loses at most the writes since
// the last Save() and never leaves a half-written store. Without Open() the store lives
// in memory only. Thread-safe.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class PrefKind { Int, String };

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    std::string stringValue;
};

class Prefs {
public:
    // Closes any open store (saving it), then loads dbFile, creating it and its folders
    // as needed. Values held in memory before the call are replaced by the file's. A file
    // that is not a readable store is moved aside to "<name>.broken" and a fresh one
    // started. A store that cannot be written (read-only file or folder, a table of another
    // layout, journal files that cannot be used) is logged as an error naming the file and
    // returns false: the values that can be read are still read, it lives in memory, and
    // Problem() says why until the next Open or Close.
    static bool Open(const std::filesystem::path& dbFile);
    // Why the opened file cannot keep writes, naming it; empty when it can (or when no file
    // was asked for).
    static std::string Problem();
    // Saves, then closes and forgets every value.
    static void Close();
    static bool IsOpen();

    // A key holds either an int or a text; asking for the other kind gives the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // The same text copied into out, whose storage is reused: for a value read again and again.
    static void GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last Save() in one transaction. Returns false whenever
    // nothing could be written (the disk write failed, or the file could not be opened for
    // writing); the changes stay pending and the next Save() retries them.
    static bool Save();

    // Every key with its value, unsaved changes included, sorted by key (byte order).
    static std::vector<PrefEntry> All();
};

}  // namespace eng
