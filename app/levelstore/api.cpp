/*
 * Answers one level store request at a time. HandleApi checks the token in the query, decodes the
 * form in the body, picks the function named by the _f field, and calls the Store it was given,
 * which holds the lasting state. Fields are checked before the store is called, so a malformed
 * request changes nothing. Past the token check, failures travel as an outcome name inside a reply
 * with HTTP status 200, so a client must read the body to learn the result.
 */
#include "app/levelstore/api.h"

#include <cstdio>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/data/json_read.h"
#include "platform/text/utf8.h"
#include "platform/web/web.h"

namespace levelstore {

namespace {

using ordered_json = nlohmann::ordered_json;

// Gives s as a JSON string with its quotes. Bytes that are not UTF-8 become the replacement
// character, where the default handler would throw. Line breaks are escaped too, which keeps a
// logged name on one line.
std::string Quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends "key":"value" pairs of one reply object; written by hand so a reply of many records
// costs time in proportion to its size (an ordered tree looks every new key up by a scan).
void AppendRecords(const Records& records, std::string& out) {
    out += '{';
    bool first = true;
    for (const auto& [name, text] : records) {
        if (!first) out += ',';
        first = false;
        out += Quoted(name);
        out += ':';
        // A record's text is itself JSON but goes out as a string, so {"w":1} is sent as
        // "{\"w\":1}" and the client has to parse it a second time.
        out += Quoted(text);
    }
    out += '}';
}

ApiReply Reply(Outcome outcome) {
    ordered_json j;
    j["fR"]["m"] = OutcomeName(outcome);
    return {200, j.dump(), "application/json"};
}

ApiReply Forbidden() { return {403, "Forbidden\n", "text/plain"}; }

// Compares without an early exit, so the time taken says nothing about the token.
bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR is zero only for equal bytes, and OR keeps every bit that ever differed: 'a' against 'c'
    // leaves 2, which later equal bytes cannot clear.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The token must appear exactly once in the query. match holds only the latest comparison, so the
// count is what refuses "token=X&token=X", even when both values are right.
bool TokenAccepted(std::string_view expected, std::string_view target) {
    size_t q = target.find('?');
    if (q == std::string_view::npos) return false;
    std::string_view query = target.substr(q + 1);
    query = query.substr(0, query.find('#'));
    auto fields = eng::Web::DecodeForm(query);
    if (!fields) return false;
    int seen = 0;
    bool match = false;
    for (auto& [k, v] : *fields)
        if (k == "token") {
            ++seen;
            match = SameToken(v, expected);
        }
    return seen == 1 && match;
}

void LogLine(const std::string& function, const std::string& detail, Outcome outcome) {
    std::fprintf(stderr, "levelstore: %s %s: %s\n", function.c_str(), detail.c_str(), OutcomeName(outcome));
}

}  // namespace

bool IsValidToken(std::string_view token) {
    if (token.size() != 32) return false;
    // These characters need no escaping in a URL query. The explicit ranges, unlike isalnum, do
    // not depend on the locale.
    for (char c : token)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

ApiReply HandleApi(Store& store, std::string_view expectedToken, std::string_view target, std::string_view body) {
    if (!TokenAccepted(expectedToken, target)) {
        // The target is left out of this line because it may contain a token.
        std::fprintf(stderr, "levelstore: refused a request without the right token\n");
        return Forbidden();
    }
    auto form = eng::Web::DecodeForm(body);
    if (!form) return Reply(Outcome::bad_input);
    // every field once, and every field UTF-8: a name the store could not hand back exactly in
    // its JSON replies could never be deleted or renamed by the name the client is shown
    std::unordered_map<std::string, std::string> fields;
    fields.reserve(form->size());
    for (auto& [k, v] : *form) {
        if (!eng::IsValidUtf8(k) || !eng::IsValidUtf8(v)) return Reply(Outcome::bad_input);
        // emplace reports false when the name is already present, so a repeated field is refused
        // rather than one value silently winning.
        if (!fields.emplace(std::move(k), std::move(v)).second) return Reply(Outcome::bad_input);
    }
    // Tells a missing field from an empty one: an empty value still returns true, which is why
    // callers that need text also test empty().
    auto field = [&fields](const char* key, std::string& out) {
        auto it = fields.find(key);
        if (it == fields.end()) return false;
        out = it->second;
        return true;
    };
    std::string function, name, kindText;
    if (!field("_f", function)) return Reply(Outcome::bad_input);
    // Matches the text exactly, so "01" is refused just like a missing t field.
    auto kindOf = [&](Kind& kind) {
        if (!field("t", kindText)) return false;
        if (kindText == "1") kind = Kind::Tile;
        else if (kindText == "0") kind = Kind::Segment;
        else return false;
        return true;
    };
    auto label = [](Kind k, const std::string& n) { return std::string(k == Kind::Tile ? "tile " : "segment ") + Quoted(n); };

    if (function == "level/loadAll") {
        Records tiles, segments;
        if (!store.LoadAll(tiles, segments)) return Reply(Outcome::failed);
        std::string body = R"({"fR":{"m":"success","t":)";
        // The pieces join up as {"fR":{"m":"success","t":{...},"s":{...}}}; the final "}}" closes
        // fR and the outer object.
        AppendRecords(tiles, body);
        body += R"(,"s":)";
        AppendRecords(segments, body);
        body += "}}";
        std::fprintf(stderr, "levelstore: level/loadAll: %zu tiles, %zu segments\n", tiles.size(), segments.size());
        return {200, std::move(body), "application/json"};
    }

    Kind kind{};
    if (function == "level/add") {
        std::string text;
        if (!field("n", name) || name.empty() || !field("d", text) || !kindOf(kind)) return Reply(Outcome::bad_input);
        // only record objects go in, so a download always hands out readable records
        auto parsed = eng::ReadJson(text);
        // An array or a bare number parses but is still refused. The parsed value serves only this
        // check; the store is given the text as it was sent.
        if (!parsed || !parsed->is_object()) return Reply(Outcome::bad_input);
        Outcome o = store.Add(kind, name, text);
        LogLine(function, label(kind, name), o);
        return Reply(o);
    }
    if (function == "level/delete") {
        // Unlike level/add, this lets an empty name through to the store, whose outcome is the
        // answer.
        if (!field("n", name) || !kindOf(kind)) return Reply(Outcome::bad_input);
        Outcome o = store.Delete(kind, name);
        LogLine(function, label(kind, name), o);
        return Reply(o);
    }
    if (function == "level/rename") {
        std::string oldName;
        // Only the new name must not be empty; the old one just has to be present.
        if (!field("o", oldName) || !field("n", name) || name.empty() || !kindOf(kind))
            return Reply(Outcome::bad_input);
        Outcome o = store.Rename(kind, oldName, name);
        LogLine(function, label(kind, oldName) + " to " + Quoted(name), o);
        return Reply(o);
    }
    // An unknown function name ends here without having reached the store.
    return Reply(Outcome::bad_input);
}

}  // namespace levelstore
