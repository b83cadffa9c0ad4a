#pragma once
// The level store's web script: the four functions of the editor's store client, answered in
// the shape {"fR":{"m":"<outcome>", ...}}. A request whose token is missing or wrong is refused
// with HTTP 403 before anything is read or changed.
#include <string>
#include <string_view>

#include "app/levelstore/store.h"

namespace levelstore {

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The largest request the store reads: a record's text can be nearly this long.
inline constexpr size_t kMaxRequestBytes = 8u << 20;

// A token is 32 characters of letters, digits, '-' and '_'.
bool IsValidToken(std::string_view token);

// target: the request's path with its query ("/lv/api?token=..."); body: the URL-encoded form.
ApiReply HandleApi(Store& store, std::string_view expectedToken, std::string_view target, std::string_view body);

}  // namespace levelstore
