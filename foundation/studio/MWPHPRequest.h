#pragma once
// One call to a web script of the studio's servers: a base address, the function name sent as
// the field "_f" (always first), further text fields, sent as a form (POST) or a query (GET).
// The script answers JSON whose member "fR" holds "m", the name of a PHPResponseType.
//
//   auto req = std::make_shared<MWPHPRequest>(baseUrl, "level/loadAll");
//   eng::Routine r = req->PerformRequest(true);
//   co_await r;
//   if (!req->DidErrorOccur() && req->ResponseType == MWPHPRequest::PHPResponseType::success) ...
//
// Own the request through a std::shared_ptr: a running request keeps its object alive then.
// Base addresses often carry an access token in their query; every address this class logs
// goes through eng::StripQuery.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/routines/routine.h"
#include "platform/web/web.h"

namespace Morrowick::Network {

class MWPHPRequest : public std::enable_shared_from_this<MWPHPRequest> {
public:
    static constexpr std::string_view kQualifiedName = "Morrowick.Network.MWPHPRequest";

    enum class PHPResponseType { BadParse = 0, dns = 1, bad_input = 2, name_in_use = 3, not_found = 4, failed = 5, success = 6 };
    static std::string_view ResponseTypeName(PHPResponseType type);
    // The value of exactly that name (letter case counts); none otherwise.
    static std::optional<PHPResponseType> ParseResponseType(std::string_view name);

    // A transfer that has not ended after this long fails as a transport error, so a server
    // that never answers cannot keep a request (and whoever waits for it) busy for ever.
    static inline double DefaultTimeoutSeconds = 30;

    MWPHPRequest(std::string baseURL, std::string functionName);

    // Logs the pair and appends it. A key that is already present throws std::invalid_argument.
    void AddKeyValue(std::string key, std::string value);
    // Sends the request and handles its reply; ends at once, sending nothing, while one is
    // under way on this object.
    eng::Routine PerformRequest(bool post);
    // True when there is no download yet (Error becomes "Download data was null") or the last
    // one ended with an error text.
    bool DidErrorOccur();
    const std::string& Error() const { return m_Error; }

    // The GET address: the base, then each key and value escaped as a query component.
    std::string QueryAddress() const;

    std::string m_BaseURL;
    std::string m_Error;
    bool m_Downloading = false;
    nlohmann::ordered_json JSONData;  // null until a reply parses
    PHPResponseType ResponseType = PHPResponseType::BadParse;
    eng::FormFields m_KeyValues;
    std::shared_ptr<eng::WebOperation> DownloadData;
    double m_TimeoutSeconds = DefaultTimeoutSeconds;

private:
    void HandleReply(const std::string& text);
};

}  // namespace Morrowick::Network
