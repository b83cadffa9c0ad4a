/*
 * Builds a form or query from ordered text pairs, sends it, and turns the JSON reply into a
 * response type. PerformRequest is the coroutine that drives this: it marks the object busy, waits
 * for the transfer, copies its error text, and passes a reply to HandleReply only when
 * DidErrorOccur finds no error. After a transport error JSONData and ResponseType keep their
 * earlier values, so callers must check DidErrorOccur first.
 */
#include "foundation/studio/MWPHPRequest.h"

#include <array>
#include <stdexcept>

#include "platform/data/json_read.h"
#include "platform/log/log.h"

namespace Morrowick::Network {

namespace {
using Type = MWPHPRequest::PHPResponseType;
// Searched in both directions: a value without a row would print as "BadParse" and its name would
// be refused in a reply.
constexpr std::array<std::pair<Type, std::string_view>, 7> kNames{{
    {Type::BadParse, "BadParse"},
    {Type::dns, "dns"},
    {Type::bad_input, "bad_input"},
    {Type::name_in_use, "name_in_use"},
    {Type::not_found, "not_found"},
    {Type::failed, "failed"},
    {Type::success, "success"},
}};

// Clears the busy flag however the routine ends, stopped included.
struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
};
}  // namespace

std::string_view MWPHPRequest::ResponseTypeName(PHPResponseType type) {
    for (auto& [value, name] : kNames)
        if (value == type) return name;
    return "BadParse";
}

std::optional<MWPHPRequest::PHPResponseType> MWPHPRequest::ParseResponseType(std::string_view name) {
    for (auto& [value, n] : kNames)
        if (n == name) return value;
    return std::nullopt;
}

MWPHPRequest::MWPHPRequest(std::string baseURL, std::string functionName) : m_BaseURL(std::move(baseURL)) {
    // Added first so that "_f" leads the fields and a later attempt to add it again throws.
    AddKeyValue("_f", std::move(functionName));
}

void MWPHPRequest::AddKeyValue(std::string key, std::string value) {
    eng::Log::Info("Adding key value to php request: " + key + " / " + value);
    for (auto& [k, v] : m_KeyValues)
        if (k == key) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    m_KeyValues.emplace_back(std::move(key), std::move(value));
}

std::string MWPHPRequest::QueryAddress() const {
    // Each key and value is escaped on its own, so a '&', '=' or '#' inside a value stays part
    // of that value instead of starting another field.
    std::string query;
    for (auto& [k, v] : m_KeyValues) {
        if (!query.empty()) query += '&';
        query += eng::Web::EscapeUriComponent(k);
        query += '=';
        query += eng::Web::EscapeUriComponent(v);
    }
    // A base that already has a query is extended: "base?t=1" with the pair a=b gives
    // "base?t=1&a=b".
    char joiner = m_BaseURL.find('?') == std::string::npos ? '?' : '&';
    return m_BaseURL + joiner + query;
}

bool MWPHPRequest::DidErrorOccur() {
    if (!DownloadData) {
        m_Error = "Download data was null";
        return true;
    }
    return !m_Error.empty();
}

eng::Routine MWPHPRequest::PerformRequest(bool post) {
    // Declared before the guard, so it is destroyed after it and the flag the guard clears still
    // exists. Null when no shared_ptr owns the request.
    auto keepAlive = weak_from_this().lock();
    if (m_Downloading) co_return;
    m_Downloading = true;
    BusyGuard busy{m_Downloading};

    std::string address = post ? m_BaseURL : QueryAddress();
    std::string logged = eng::StripQuery(address);
    auto op = post ? eng::Web::PostForm(address, m_KeyValues, m_TimeoutSeconds)
                   : eng::Web::Get(address, m_TimeoutSeconds);
    DownloadData = op;
    eng::Log::Info("PHPRequest.PerformRequest: " + logged);

    auto wait = eng::WaitFor(op);
    co_await wait;

    eng::Log::Info("PHPRequest.Finished Request: " + op->Text());
    m_Downloading = false;
    // Replaces any older text, including the one DidErrorOccur sets before a first download; an
    // empty text means the transfer worked.
    m_Error = op->Error();
    if (DidErrorOccur()) {
        eng::Log::Warning("PHPRequest.PerformRequest Error: " + m_Error);
        co_return;
    }
    eng::Log::Info("PHPRequest.PerformRequest Response: " + op->Text() + " [from url: " + logged + "]");
    HandleReply(op->Text());
}

void MWPHPRequest::HandleReply(const std::string& text) {
    auto parsed = eng::ReadJson(text);
    if (!parsed) {
        ResponseType = PHPResponseType::BadParse;
        eng::Log::Error("PHPRequest.PerformRequest: the reply is not JSON");
        return;
    }
    // Moved in before the search because m points into it; it stays readable even when the reply
    // names no valid type.
    JSONData = std::move(*parsed);
    const nlohmann::ordered_json* m = nullptr;
    if (JSONData.is_object()) {
        auto fr = JSONData.find("fR");
        if (fr != JSONData.end() && fr->is_object()) {
            auto mi = fr->find("m");
            if (mi != fr->end()) m = &*mi;
        }
    }
    if (!m || !m->is_string()) {
        ResponseType = PHPResponseType::BadParse;
        eng::Log::Error("PHPRequest.PerformRequest: the reply has no text member \"m\" in \"fR\"");
        return;
    }
    // get_ref throws on a non-string, which the check above has ruled out.
    auto type = ParseResponseType(m->get_ref<const std::string&>());
    if (!type) {
        ResponseType = PHPResponseType::BadParse;
        eng::Log::Error("PHPRequest.PerformRequest: \"" + m->get<std::string>() + "\" names no response type");
        return;
    }
    ResponseType = *type;
}

}  // namespace Morrowick::Network
