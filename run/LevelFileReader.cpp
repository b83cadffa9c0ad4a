/*
 * Fetches a level's text, from the editor's in-memory file in a test run or from the packaged
 * resources otherwise, and reads JSON members strictly out of it. LoadThrough drives a load: it
 * gets the text, passes it to the loader's callback and logs the result if it was refused. The
 * readers return no error codes; a bad value ends in a thrown Rejection, which the callback has to
 * catch and turn into a LevelLoadResult. Node pointers handed out here point into the tree made by
 * ParseRoot, so that tree must outlive them.
 */
#include "run/LevelFileReader.h"

#include <algorithm>
#include <cctype>

#include "editor/TKMain.h"
#include "foundation/studio/MWFile.h"
#include "leveldata/TKUtility.h"
#include "platform/data/json_read.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/text/parse.h"

namespace Vantrel::GameEngine::LevelFile {

using TKUtility::JSONParsing;

std::optional<std::string> ReadSource(std::string_view folder, std::string_view fileName, std::string_view testFile,
                                      std::string& source) {
    if (TKMain::IsInTestingMode) {
        source = std::string(testFile);
        // source is set before this test, so the caller can still name the file when nothing is
        // returned.
        if (!Morrowick::IO::MWFile::Exists(testFile)) return std::nullopt;
        return Morrowick::IO::MWFile::ReadAllText(testFile);
    }
    // Plain concatenation, so folder must bring its own trailing separator: "JSON/LevelData/" and
    // "ServerData_segments" give "JSON/LevelData/ServerData_segments".
    source = std::string(folder) + std::string(fileName);
    return eng::Resources::LoadText(source);
}

void Reject(std::string_view source, int entry, std::string_view entryName, LevelLoadErrorKind kind, std::string key,
            std::string value, std::string reason) {
    // The error owns copies of the viewed texts, because the exception can outlive the buffers
    // those views point into.
    LevelLoadError e;
    e.Kind = kind;
    e.File = std::string(source);
    e.Entry = entry;
    e.EntryName = std::string(entryName);
    e.Key = std::move(key);
    e.Value = std::move(value);
    e.Reason = std::move(reason);
    throw Rejection{std::move(e)};
}

Node ParseRoot(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<Node> read = eng::ReadJson(text, &error);
    if (!read) Reject(source, -1, {}, LevelLoadErrorKind::Malformed, {}, {}, "not valid JSON: " + error);
    Node root = std::move(*read);
    if (!root.is_object()) Reject(source, -1, {}, LevelLoadErrorKind::Malformed, {}, {}, "the file is not a JSON object");
    return root;
}

// A missing member and a JSON null both mean no entries. An empty array still comes back as a
// pointer, and any other type, such as "Segments": {}, is refused.
const Node* RootArray(const Node& root, std::string_view key, std::string_view source) {
    const Node* member = JSONParsing::Member(root, key);
    if (!member || member->is_null()) return nullptr;
    if (!member->is_array())
        Reject(source, -1, {}, LevelLoadErrorKind::Malformed, std::string(key), JSONParsing::NodeText(*member),
               "not an array");
    return member;
}

void EntryReader::Reject(LevelLoadErrorKind kind, std::string_view key, std::string value, std::string reason) const {
    // The qualifier is needed: inside the class, plain Reject finds only the member function. The
    // prefix completes the key, so "speed" read under "Obstacles[2]." is reported as
    // "Obstacles[2].speed".
    LevelFile::Reject(source_, entry_, entryName_, kind, prefix_ + std::string(key), std::move(value), std::move(reason));
}

void EntryReader::Warn(LevelLoadErrorKind kind, std::string_view key, std::string value, std::string reason) const {
    // The report is borrowed, not owned, and must outlive the reader. Unlike Reject, this returns,
    // so the caller carries on with the value it read.
    if (!report_) return;
    LevelLoadError e;
    e.Kind = kind;
    e.File = source_;
    e.Entry = entry_;
    e.EntryName = entryName_;
    e.Key = prefix_ + std::string(key);
    e.Value = std::move(value);
    e.Reason = std::move(reason);
    report_->Warnings.push_back(std::move(e));
}

std::string EntryReader::Text(const Node& object, std::string_view key) { return JSONParsing::Text(object, key); }

bool EntryReader::Has(const Node& object, std::string_view key) { return JSONParsing::Has(object, key); }

std::string EntryReader::NotAMember(std::string_view enumName) {
    return "not the name of a " + std::string(enumName) + " member";
}

float EntryReader::RequiredFloat(const Node& object, std::string_view key) const {
    std::string text = Text(object, key);
    float v = 0;
    // An absent member arrives here as empty text and gets its own reason, which tells the
    // designer a missing number from a misspelled one. Reject does not return, so v is returned
    // only after a successful parse.
    if (!eng::TryParseFloat(text, v))
        Reject(LevelLoadErrorKind::BadNumber, key, text, text.empty() ? "a number is required" : "not a decimal number");
    return v;
}

float EntryReader::FloatOr(const Node& object, std::string_view key, float emptyValue) const {
    // Only empty text selects the default; the text "0" is a value and gives 0.
    if (Text(object, key).empty()) return emptyValue;
    return RequiredFloat(object, key);
}

int EntryReader::IntOr(const Node& object, std::string_view key, int emptyValue) const {
    std::string text = Text(object, key);
    if (text.empty()) return emptyValue;
    int v = 0;
    if (!eng::TryParseInt(text, v)) Reject(LevelLoadErrorKind::BadNumber, key, text, "not a whole number");
    return v;
}

bool EntryReader::BoolOr(const Node& object, std::string_view key, bool emptyValue) const {
    std::string text = Text(object, key);
    if (text.empty()) return emptyValue;
    std::string lower = text;
    // tolower is undefined for negative values, hence the unsigned char parameter. The original
    // text is kept apart so that a refusal quotes what the designer wrote.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    // Reject is declared noreturn, which is why no return statement follows.
    Reject(LevelLoadErrorKind::BadBoolean, key, text, "neither \"True\" nor \"False\"");
}

const Node* EntryReader::Array(const Node& object, std::string_view key) const {
    const Node* member = JSONParsing::Member(object, key);
    if (!member || member->is_null()) return nullptr;
    if (!member->is_array()) Reject(LevelLoadErrorKind::Malformed, key, JSONParsing::NodeText(*member), "not an array");
    return member;
}

const Node& EntryReader::ObjectAt(const Node& array, size_t index, std::string_view key) const {
    // The index is not checked against the size, so the caller must keep it below array.size().
    // For key "Obstacles" and index 1, a refusal names "Obstacles[1]" after the current prefix.
    const Node& element = array[index];
    if (!element.is_object())
        Reject(LevelLoadErrorKind::Malformed, std::string(key) + "[" + std::to_string(index) + "]",
               JSONParsing::NodeText(element), "not a JSON object");
    return element;
}

LevelLoadResult LoadThrough(std::string_view folder, std::string_view fileName, std::string_view testFile,
                            std::string_view what,
                            const std::function<LevelLoadResult(std::string_view, std::string_view)>& load) {
    std::string source;
    std::optional<std::string> text = ReadSource(folder, fileName, testFile, source);
    LevelLoadResult result;
    if (!text) {
        LevelLoadError e;
        e.Kind = LevelLoadErrorKind::MissingFile;
        e.File = source;
        e.Reason = "the " + std::string(what) + " file is missing";
        result.Error = std::move(e);
    } else {
        // load receives views of text and source; both live until this function returns, so a
        // callback must copy whatever it keeps.
        result = load(*text, source);
    }
    if (!result) eng::Log::Error("Level file rejected: " + result.Error->ToString());
    return result;
}

}  // namespace Vantrel::GameEngine::LevelFile
