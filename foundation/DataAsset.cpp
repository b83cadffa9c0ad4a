/*
 * Loads a JSON asset and copies its members into typed fields, checking their kinds on the way.
 * Load yields the object, a reader is built over it, and each typed call finds its key through
 * Member and either writes the field or records a problem with Fail. The reader holds a reference
 * to the JSON, so that object must outlive it. A problem does not stop later calls, so callers
 * check Ok or Report before using the fields.
 */
#include "foundation/DataAsset.h"

#include <limits>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace Vantrel::GameEngine {

std::optional<DataAssetReader::Json> DataAssetReader::Load(std::string_view path, std::string_view kind) {
    // Asked first so that a missing asset and an unreadable one get different errors.
    if (!eng::Resources::Exists(path)) {
        eng::Log::Error(eng::Format("{0} '{1}' is missing.", kind, path));
        return std::nullopt;
    }
    auto json = eng::Resources::LoadJson(path);
    if (!json) {
        eng::Log::Error(eng::Format("{0} '{1}' could not be read.", kind, path));
        return std::nullopt;
    }
    if (!json->is_object()) {
        eng::Log::Error(eng::Format("{0} '{1}' is malformed and was left out: it is not a JSON object.", kind, path));
        return std::nullopt;
    }
    return json;
}

std::string DataAssetReader::AssetName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void DataAssetReader::Fail(std::string why) {
    // error_ doubles as the failed flag, so why must not be empty or Ok() would stay true.
    if (error_.empty()) error_ = std::move(why);
}

bool DataAssetReader::Report(std::string_view kind) const {
    if (Ok()) return true;
    eng::Log::Error(eng::Format("{0} '{1}' is malformed and was left out: {2}.", kind, path_, error_));
    return false;
}

const DataAssetReader::Json* DataAssetReader::Member(std::string_view key) const {
    auto it = asset_.find(key);
    return it == asset_.end() ? nullptr : &*it;
}

void DataAssetReader::Text(std::string_view key, std::string& out) {
    const Json* v = Member(key);
    if (!v) return;
    if (!v->is_string()) return Fail("'" + std::string(key) + "' must be text");
    out = v->get<std::string>();
}

void DataAssetReader::Bool(std::string_view key, bool& out) {
    const Json* v = Member(key);
    if (!v) return;
    if (!v->is_boolean()) return Fail("'" + std::string(key) + "' must be true or false");
    out = v->get<bool>();
}

void DataAssetReader::Int(std::string_view key, int& out) {
    const Json* v = Member(key);
    if (!v) return;
    // The library counts unsigned values as integers too, so they are tested first, before a read
    // as int64_t could wrap. 3000000000 comes in here, exceeds 2147483647 and falls through to
    // Fail; 2.0 is stored as floating point and fails both tests.
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(u);
            return;
        }
    } else if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(i);
            return;
        }
    }
    Fail("'" + std::string(key) + "' must be a whole number");
}

void DataAssetReader::Float(std::string_view key, float& out) {
    const Json* v = Member(key);
    if (!v) return;
    float f[1];
    // ReadNumbers would accept a one-element list such as [5], so lists are refused here.
    if (v->is_array() || !ReadNumbers(*v, f, 1, 1)) return Fail("'" + std::string(key) + "' must be a number");
    out = f[0];
}

bool DataAssetReader::ReadNumbers(const Json& v, float* out, size_t minCount, size_t maxCount) {
    auto one = [](const Json& n, float& f) {
        if (!n.is_number()) return false;
        double d = n.get<double>();
        // Written as a negated range so that NaN fails too; 1e39 fits a double but not a float and
        // is refused before the cast.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
        f = static_cast<float>(d);
        return true;
    };
    // A bare number passes only where a single value is enough.
    if (!v.is_array()) return minCount == 1 && one(v, out[0]);
    if (v.size() < minCount || v.size() > maxCount) return false;
    // A bad entry can leave earlier ones already written to out, so the member readers pass a
    // local array and copy it on success.
    for (size_t i = 0; i < v.size(); ++i)
        if (!one(v[i], out[i])) return false;
    return true;
}

void DataAssetReader::Vector2(std::string_view key, eng::Vector2& out) {
    const Json* v = Member(key);
    if (!v) return;
    float f[2];
    if (!v->is_array() || !ReadNumbers(*v, f, 2, 2)) return Fail("'" + std::string(key) + "' must be [x, y]");
    out = {f[0], f[1]};
}

void DataAssetReader::Vector3(std::string_view key, eng::Vector3& out) {
    const Json* v = Member(key);
    if (!v) return;
    float f[3];
    if (!v->is_array() || !ReadNumbers(*v, f, 3, 3)) return Fail("'" + std::string(key) + "' must be [x, y, z]");
    out = {f[0], f[1], f[2]};
}

void DataAssetReader::Colour(std::string_view key, eng::Color& out) {
    const Json* v = Member(key);
    if (!v) return;
    // ReadNumbers writes just the entries present, so [0.2, 0.4, 0.6] keeps the preset 1 as alpha.
    float f[4] = {1, 1, 1, 1};
    if (!v->is_array() || !ReadNumbers(*v, f, 3, 4))
        return Fail("'" + std::string(key) + "' must be [r, g, b] or [r, g, b, a]");
    out = {f[0], f[1], f[2], f[3]};
}

void DataAssetReader::TextList(std::string_view key, std::vector<std::string>& out) {
    const Json* v = Member(key);
    if (!v) return;
    if (!v->is_array()) return Fail("'" + std::string(key) + "' must be a list of texts");
    // Gathered aside so that a bad entry leaves out as it was; an empty list is valid and clears
    // the default.
    std::vector<std::string> list;
    for (auto& e : *v) {
        if (!e.is_string()) return Fail("'" + std::string(key) + "' must be a list of texts");
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
}

}  // namespace Vantrel::GameEngine
