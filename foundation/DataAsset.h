#pragma once
// Reading the game's authored data assets (edition profiles, characters, attachments): JSON
// objects under resources/ loaded by path. An asset's name is the last part of its path, as the
// file is named, and the name enters preference keys, so files are never renamed.
//
// A reader walks one asset's members. A member that is absent keeps the value the field has at
// creation; a member of the wrong kind spoils the asset: the loader logs the asset's path with
// the first problem and leaves the asset out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class DataAssetReader {
public:
    using Json = nlohmann::ordered_json;

    // The asset at path, or none with an error naming the path (missing, unreadable or not an
    // object). `kind` says what was asked for ("Character").
    static std::optional<Json> Load(std::string_view path, std::string_view kind);
    // "Characters/Glimmerhoof/Bramble" -> "Bramble".
    static std::string AssetName(std::string_view path);

    DataAssetReader(std::string path, const Json& asset) : path_(std::move(path)), asset_(asset) {}

    const std::string& Path() const { return path_; }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Records a problem (only the first is kept).
    void Fail(std::string why);
    // Logs "<kind> '<path>' is malformed and was left out: <problem>." when a problem was found;
    // returns Ok().
    bool Report(std::string_view kind) const;

    const Json* Member(std::string_view key) const;

    void Text(std::string_view key, std::string& out);
    void Bool(std::string_view key, bool& out);
    void Int(std::string_view key, int& out);
    void Float(std::string_view key, float& out);
    void Vector2(std::string_view key, eng::Vector2& out);
    void Vector3(std::string_view key, eng::Vector3& out);
    void Colour(std::string_view key, eng::Color& out);  // [r, g, b] or [r, g, b, a], 0 to 1
    void TextList(std::string_view key, std::vector<std::string>& out);
    // A member naming an enumeration member; parse gives none for names it does not know.
    template <class E, class Parse>
    void Enum(std::string_view key, E& out, Parse parse) {
        const Json* v = Member(key);
        if (!v) return;
        if (!v->is_string()) return Fail("'" + std::string(key) + "' must be a name");
        if (auto e = parse(v->get<std::string>())) {
            out = *e;
            return;
        }
        Fail("'" + std::string(key) + "' names no such kind: \"" + v->get<std::string>() + "\"");
    }

    // The same checks on a value that is not a member of the asset itself (an entry of a list).
    static bool ReadNumbers(const Json& v, float* out, size_t minCount, size_t maxCount);

private:
    std::string path_;
    const Json& asset_;
    std::string error_;
};

}  // namespace Vantrel::GameEngine
