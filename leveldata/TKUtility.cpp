/*
 * Turns values into JSON text and JSON members back into values. Each pair writer appends a quoted
 * key and a colon, then the value, to the caller's string; separators between pairs are left to
 * the caller. The scalar readers go through text: Member finds the node, NodeText spells it out
 * and a parser reads that, so the number 12 and the string "12" give the same result. Bad numbers
 * read as 0, while JSONToVec3 throws on a bad vector.
 */
#include "leveldata/TKUtility.h"

#include <cmath>

#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/text/utf8.h"

namespace TKUtility {

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

void AppendKey(std::string_view key, std::string& builder) {
    builder += JSONParsing::Quote(key);
    builder += ':';
}
}  // namespace

// ------------------------------------------------------------------ writing

std::string JSONParsing::Quote(std::string_view raw) {
    static constexpr char kHex[] = "0123456789abcdef";
    // A byte that is not UTF-8 (a Latin-1 name) would make the whole file unreadable: it is
    // written as U+FFFD instead.
    std::string repaired;
    std::string_view text = raw;
    if (!eng::IsValidUtf8(raw)) {
        // repaired is declared outside this block because text is a view into it until the loop
        // below ends.
        repaired = eng::ToValidUtf8(raw);
        text = repaired;
    }
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative; compared
        // unconverted with 0x20 they would be escaped as control characters.
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string JSONParsing::FloatText(float value) {
    // no "-0"; and no "NaN" or "Infinity", which no reader takes: a value past float's range
    // (a coin run pushed out of reach) is written as 0
    if (value == 0.0f || !std::isfinite(value)) return "0";
    return eng::ToStringInvariant(value);
}

std::string JSONParsing::TwoDecimals(float value) {
    if (!std::isfinite(value)) return "0.00";  // as FloatText: never a text no reader takes
    std::string s = eng::Format("{0:F2}", value);
    // A small negative such as -0.004 rounds to -0.00; the sign is dropped so that it gives the
    // same text as zero.
    if (s == "-0.00") s = "0.00";
    return s;
}

void JSONParsing::AppendKeyValueJSONPair(std::string_view key, std::string_view value, std::string& builder) {
    AppendKey(key, builder);
    builder += Quote(value);
}

// Without this overload a string literal would choose the bool version, because the built-in
// pointer to bool conversion beats the one to string_view. The null test is needed too, as a
// string_view must not be built from a null pointer.
void JSONParsing::AppendKeyValueJSONPair(std::string_view key, const char* value, std::string& builder) {
    AppendKeyValueJSONPair(key, value ? std::string_view(value) : std::string_view(), builder);
}

void JSONParsing::AppendKeyValueJSONPair(std::string_view key, int value, std::string& builder) {
    AppendKey(key, builder);
    builder += std::to_string(value);
}

void JSONParsing::AppendKeyValueJSONPair(std::string_view key, float value, std::string& builder) {
    AppendKey(key, builder);
    builder += FloatText(value);
}

void JSONParsing::AppendKeyValueJSONPair(std::string_view key, eng::Vector3 value, std::string& builder) {
    AppendKey(key, builder);
    builder += Vec3ToJSON(value);
}

void JSONParsing::AppendKeyValueJSONPair(std::string_view key, bool value, std::string& builder) {
    AppendKey(key, builder);
    builder += '"';
    builder += BoolText(value);
    builder += '"';
}

// (1, 0.5, -0.004) becomes "1.00,0.50,0.00", so a vector read back can differ from the one written
// in the third decimal.
std::string JSONParsing::Vec3ToJSON(eng::Vector3 v) {
    return "\"" + TwoDecimals(v.x) + "," + TwoDecimals(v.y) + "," + TwoDecimals(v.z) + "\"";
}

// ------------------------------------------------------------------ reading

std::optional<eng::Vector3> JSONParsing::TryJSONToVec3(std::string_view text) {
    float parts[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        // After a trailing comma pos equals the size and substr gives an empty piece; past the
        // size substr would throw.
        if (pos > text.size()) return std::nullopt;
        size_t comma = text.find(',', pos);
        std::string_view piece = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        float value = 0;
        if (!eng::TryParseFloat(piece, value) || !std::isfinite(value)) return std::nullopt;
        parts[i] = value;
        if (comma == std::string_view::npos) {
            // The text ended too early: "1,2" stops here at i = 1. What follows a third comma is
            // not looked at, so "1,2,3,4" gives (1, 2, 3).
            if (i < 2) return std::nullopt;
            pos = text.size() + 1;
        } else {
            pos = comma + 1;
        }
    }
    return eng::Vector3(parts[0], parts[1], parts[2]);
}

eng::Vector3 JSONParsing::JSONToVec3(std::string_view text) {
    if (auto v = TryJSONToVec3(text)) return *v;
    throw FormatError("Unable to parse the vector \"" + std::string(text) + "\"");
}

bool JSONParsing::Has(const Node& object, std::string_view key) { return Member(object, key) != nullptr; }

// The pointer refers into object and is good only as long as that node lives and is not changed. A
// key whose value is null is still found, so Has says true for it.
const JSONParsing::Node* JSONParsing::Member(const Node& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string JSONParsing::NodeText(const Node& value) {
    switch (value.type()) {
        case Node::value_t::string: return value.get<std::string>();
        case Node::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Node::value_t::number_integer: return std::to_string(value.get<int64_t>());
        case Node::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
        case Node::value_t::number_float: return eng::ToStringInvariant(value.get<double>());
        default: return {};
    }
}

std::string JSONParsing::Text(const Node& object, std::string_view key) {
    const Node* m = Member(object, key);
    return m ? NodeText(*m) : std::string();
}

int JSONParsing::ToInt(std::string_view text) {
    int v = 0;
    return eng::TryParseInt(Trim(text), v) ? v : 0;
}

float JSONParsing::ToFloat(std::string_view text) {
    float v = 0;
    if (!eng::TryParseFloat(Trim(text), v) || !std::isfinite(v)) return 0;
    return v;
}

bool JSONParsing::ToBool(std::string_view text) {
    std::string_view t = Trim(text);
    if (EqualsNoCase(t, "true")) return true;
    if (EqualsNoCase(t, "false")) return false;
    // The untrimmed text decides here, so "0" and a text of blanks both count as true.
    return !text.empty();
}

bool JSONParsing::SafeParse(const Node* object, std::string_view key, bool defaultValue) {
    if (!object || !Has(*object, key)) return defaultValue;
    return ToBool(Text(*object, key));
}

// The default covers a missing object or key only; a key that is there with unreadable text, or
// with null, gives 0.
int JSONParsing::SafeParse(const Node* object, std::string_view key, int defaultValue) {
    if (!object || !Has(*object, key)) return defaultValue;
    return ToInt(Text(*object, key));
}

float JSONParsing::SafeParse(const Node* object, std::string_view key, float defaultValue) {
    if (!object || !Has(*object, key)) return defaultValue;
    return ToFloat(Text(*object, key));
}

// A key present with null has the empty text, which holds no three parts, so it throws instead of
// giving the default.
eng::Vector3 JSONParsing::SafeParse(const Node* object, std::string_view key, eng::Vector3 defaultValue) {
    if (!object || !Has(*object, key)) return defaultValue;
    return JSONToVec3(Text(*object, key));
}

}  // namespace TKUtility
