#pragma once
// What the two level loaders share: where a level text comes from, and strict reading of one
// entry's members with a typed refusal that names the file, the entry and the key.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "run/EnumNames.h"
#include "run/LevelLoadError.h"

namespace Vantrel::GameEngine::LevelFile {

using Node = nlohmann::ordered_json;

// Thrown while reading and caught by the loader's own entry point; never leaves a loader.
struct Rejection {
    LevelLoadError error;
};

// The level text to read: in a level-editor test run the editor's in-memory file (the given
// name is then not used), otherwise the packaged resource folder + name. source receives the
// name of what was read, or of what was missing.
std::optional<std::string> ReadSource(std::string_view folder, std::string_view fileName, std::string_view testFile,
                                      std::string& source);

// Reads the level text as ReadSource does and hands it to `load`; a missing file is a
// MissingFile error ("the <what> file is missing"). Every rejection is logged.
LevelLoadResult LoadThrough(std::string_view folder, std::string_view fileName, std::string_view testFile,
                            std::string_view what,
                            const std::function<LevelLoadResult(std::string_view text, std::string_view source)>& load);

// Parses a whole level text; refuses text that is not JSON or whose root is not an object.
Node ParseRoot(std::string_view text, std::string_view source);

// The root array of that key ("Tiles", "Segments"); none when absent (no entries).
const Node* RootArray(const Node& root, std::string_view key, std::string_view source);

[[noreturn]] void Reject(std::string_view source, int entry, std::string_view entryName, LevelLoadErrorKind kind,
                         std::string key, std::string value, std::string reason);

// One entry of a root array, with the key prefix of the object being read ("Obstacles[2].").
class EntryReader {
public:
    EntryReader(std::string_view source, int entry, LevelCheckReport* report = nullptr)
        : source_(source), entry_(entry), report_(report) {}

    void SetEntryName(std::string name) { entryName_ = std::move(name); }
    const std::string& EntryName() const { return entryName_; }
    int Entry() const { return entry_; }

    // Reads the members of a nested object under that prefix for as long as it lives.
    class Scope {
    public:
        Scope(EntryReader& r, std::string prefix) : r_(r), saved_(r.prefix_) { r.prefix_ += prefix; }
        ~Scope() { r_.prefix_ = saved_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EntryReader& r_;
        std::string saved_;
    };

    [[noreturn]] void Reject(LevelLoadErrorKind kind, std::string_view key, std::string value, std::string reason) const;
    // Notes what the loader accepted but the level check reports; nothing outside a check.
    void Warn(LevelLoadErrorKind kind, std::string_view key, std::string value, std::string reason) const;
    bool Checking() const { return report_ != nullptr; }

    // A member's text; "" when absent.
    static std::string Text(const Node& object, std::string_view key);
    static bool Has(const Node& object, std::string_view key);

    // A number that must be present and spell a decimal number.
    float RequiredFloat(const Node& object, std::string_view key) const;
    // The default when the text is empty; otherwise it must spell a number.
    float FloatOr(const Node& object, std::string_view key, float emptyValue) const;
    int IntOr(const Node& object, std::string_view key, int emptyValue) const;
    // "True" or "False" in any letter case; the default when the text is empty.
    bool BoolOr(const Node& object, std::string_view key, bool emptyValue) const;

    // The enumeration member of exactly that name.
    template <class E, size_t N>
    E RequiredName(const Node& object, std::string_view key, const EnumNames<E, N>& names, std::string_view enumName) const {
        std::string text = Text(object, key);
        E out{};
        if (!names.TryParse(text, out)) Reject(LevelLoadErrorKind::UnknownName, key, text, NotAMember(enumName));
        return out;
    }
    template <class E, size_t N>
    E NameOr(const Node& object, std::string_view key, const EnumNames<E, N>& names, std::string_view enumName, E emptyValue) const {
        if (Text(object, key).empty()) return emptyValue;
        return RequiredName(object, key, names, enumName);
    }

    // The array under that key; none when absent; refused when it is something else.
    const Node* Array(const Node& object, std::string_view key) const;
    // An element that must be an object.
    const Node& ObjectAt(const Node& array, size_t index, std::string_view key) const;

private:
    static std::string NotAMember(std::string_view enumName);
    std::string source_;
    int entry_;
    LevelCheckReport* report_;
    std::string entryName_;
    std::string prefix_;
};

}  // namespace Vantrel::GameEngine::LevelFile
