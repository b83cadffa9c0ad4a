#pragma once
// Text helpers with which every level record writes and reads its JSON object.
//
// The writers build the text piece by piece with no white space; keys keep the order the level
// files define. A text value is written as a JSON string: a plain name comes out byte for byte,
// while a quote, backslash or control character is escaped, so no name can break a file; a
// byte that is not UTF-8 is replaced by U+FFFD. A number that is not finite is written as 0.
// Numbers always use '.', whatever the machine's language.
//
// TKUtility is a namespace: the editor adds its own shared routines to it.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace TKUtility {

class JSONParsing {
public:
    using Node = nlohmann::ordered_json;

    // A level text that cannot be read where the format requires it (a malformed vector).
    struct FormatError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // "key":"value"; a null value gives the empty string.
    static void AppendKeyValueJSONPair(std::string_view key, std::string_view value, std::string& builder);
    static void AppendKeyValueJSONPair(std::string_view key, const char* value, std::string& builder);
    static void AppendKeyValueJSONPair(std::string_view key, const std::string& value, std::string& builder) {
        AppendKeyValueJSONPair(key, std::string_view(value), builder);
    }
    // "key":12
    static void AppendKeyValueJSONPair(std::string_view key, int value, std::string& builder);
    // "key":12.5 (general form: a whole value without a point)
    static void AppendKeyValueJSONPair(std::string_view key, float value, std::string& builder);
    // "key":"0.00,0.50,39.99"
    static void AppendKeyValueJSONPair(std::string_view key, eng::Vector3 value, std::string& builder);
    // "key":"True"
    static void AppendKeyValueJSONPair(std::string_view key, bool value, std::string& builder);

    // The level vector text, quotes included: "x,y,z", each with exactly two decimals.
    static std::string Vec3ToJSON(eng::Vector3 v);
    // Splits at commas and reads parts 1 to 3 as decimal numbers; throws FormatError when a
    // part is missing or is not a number.
    static eng::Vector3 JSONToVec3(std::string_view text);
    static std::optional<eng::Vector3> TryJSONToVec3(std::string_view text);

    // The member's value converted as the readers do, when the object exists and has the key;
    // otherwise the default.
    static bool SafeParse(const Node* object, std::string_view key, bool defaultValue);
    static int SafeParse(const Node* object, std::string_view key, int defaultValue);
    static float SafeParse(const Node* object, std::string_view key, float defaultValue);
    // JSONToVec3 of the member's text; a present but malformed text throws FormatError.
    static eng::Vector3 SafeParse(const Node* object, std::string_view key, eng::Vector3 defaultValue);

    // ---- reading: members are looked up by key; a missing member reads as the empty text.
    static bool Has(const Node& object, std::string_view key);
    static const Node* Member(const Node& object, std::string_view key);
    // A member's text: a string's content, a number's decimal text, "true"/"false"; "" for a
    // missing member, null, an object or an array.
    static std::string Text(const Node& object, std::string_view key);
    static std::string NodeText(const Node& value);
    // The number the text spells, or 0 when it spells none.
    static int ToInt(std::string_view text);
    static float ToFloat(std::string_view text);
    // "True"/"False" in any letter case give that value; other non-empty text is true, "" false.
    static bool ToBool(std::string_view text);

    // ---- writing pieces
    static std::string Quote(std::string_view text);  // a JSON string, escaped as needed
    static std::string FloatText(float value);        // the general form: 1, 0, 25, 12.5, 0.3
    static std::string TwoDecimals(float value);      // 0.00, 0.50, -1.50
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
};

// Two level vectors count as the same when closer than 0.00001: setters given such a vector
// change nothing.
inline bool SameVector(eng::Vector3 a, eng::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

}  // namespace TKUtility
