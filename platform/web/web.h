#pragma once
// Web requests: GET, form POST, PUT and HEAD over http and https.
//
//   auto op = eng::Web::PostForm(address, {{"_f", "level/loadAll"}});
//   auto wait = eng::WaitFor(op);
//   co_await wait;
//   if (op->Error().empty()) Use(op->Text());
//
// The transfer runs on a background thread (libcurl); its result is handed back through the
// main-thread queue, so an operation changes only on the main thread and is never done within
// the call that started it. Every request has a time-out and a reply size cap, TLS certificates
// are verified, and only http and https are followed (redirects included). Nothing here logs
// an address; callers that do log one pass it through eng::StripQuery, since keys and tokens
// travel in queries.
//
// Tests put a WebRouteTable in place of the network (Web::SetRouteTable).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/routines/routine.h"

namespace eng {

enum class HttpMethod { Get, Post, Put, Head };
const char* HttpMethodName(HttpMethod m);

struct HttpHeader {
    std::string name;
    std::string value;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;  // sent with POST and PUT
    double timeoutSeconds = 30;  // the whole transfer, connecting included
    size_t maxReplyBytes = 32u << 20;
};

// What a route of the stand-in answers.
struct HttpReply {
    long status = 200;
    std::string body;
    std::vector<HttpHeader> headers;
    std::string transportError;  // non-empty: the transfer fails with this text
    bool neverAnswers = false;   // the request waits until its time-out (real time of the clock)
    double delaySeconds = 0;     // the reply arrives this much later (real time of the clock)

    static HttpReply Json(std::string body, long status = 200) {
        HttpReply r;
        r.status = status;
        r.body = std::move(body);
        r.headers.push_back({"Content-Type", "application/json"});
        return r;
    }
    static HttpReply Fail(std::string error) {
        HttpReply r;
        r.status = 0;
        r.transportError = std::move(error);
        return r;
    }
    static HttpReply Hang() {
        HttpReply r;
        r.neverAnswers = true;
        return r;
    }
    HttpReply After(double seconds) && {
        delaySeconds = seconds;
        return std::move(*this);
    }
};

// One request under way or finished.
class WebOperation final : public AsyncOperation {
public:
    explicit WebOperation(HttpRequest request) : request_(std::move(request)) {}

    bool IsDone() const override;
    const HttpRequest& Request() const { return request_; }
    const std::string& Url() const { return request_.url; }

    // Read once IsDone(). Error is empty exactly when the transfer worked and the status is
    // below 400; it holds the transport failure ("Operation timed out ...") or "HTTP error 403".
    const std::string& Error() const { return error_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    long Status() const { return status_; }  // 0 when no reply arrived
    const std::string& Text() const { return body_; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    const std::vector<HttpHeader>& Headers() const { return headers_; }
    // First reply header of that name, compared without letter case; empty when absent.
    std::string Header(std::string_view name) const;

    // Main thread: records the outcome. A second call is ignored.
    void Complete(long status, std::string body, std::vector<HttpHeader> headers, std::string transportError);

private:
    friend class Web;
    HttpRequest request_;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::vector<HttpHeader> headers_;
    std::string error_;
    // Stand-in requests answered later: at the reply's delay, or failing at the time-out.
    double hangDeadline_ = -1;
    double replyAt_ = -1;
    std::unique_ptr<HttpReply> pendingReply_;
};

// Answers requests in place of the network. Routes match the method and the address without
// its query; the handler runs on the main thread when the request is sent. A request without
// a route fails like an unknown host.
class WebRouteTable {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    void On(HttpMethod method, std::string addressWithoutQuery, Handler handler);
    std::vector<HttpRequest> Requests() const;  // every request seen, in order
    HttpReply Answer(const HttpRequest& request);

private:
    struct Route {
        HttpMethod method;
        std::string address;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::vector<Route> routes_;
    std::vector<HttpRequest> seen_;
};

class Web {
public:
    static std::shared_ptr<WebOperation> Send(HttpRequest request);
    static std::shared_ptr<WebOperation> Get(std::string url, double timeoutSeconds = 30);
    // application/x-www-form-urlencoded, UTF-8, fields in the given order.
    static std::shared_ptr<WebOperation> PostForm(std::string url, const FormFields& fields,
                                                  double timeoutSeconds = 30);
    static std::shared_ptr<WebOperation> Put(std::string url, std::string bytes,
                                             std::string contentType = "application/octet-stream",
                                             double timeoutSeconds = 30);
    static std::shared_ptr<WebOperation> Head(std::string url, double timeoutSeconds = 30);

    // Replay: while locked, a transfer's completion is held back until FinishInFlight, which
    // waits for every transfer under way to end (answered, failed, or at its own time-out) and
    // hands their completions to the main thread in the order the requests were sent. The
    // headless host calls it between frames, so a reply lands on the frame after its request
    // whatever the network's speed. Unlocked (the window), replies land when they arrive.
    static void LockToFrames(bool on);
    // True when it handed any completion over.
    static bool FinishInFlight();

    // nullptr puts the network back.
    static void SetRouteTable(std::shared_ptr<WebRouteTable> table);
    static std::shared_ptr<WebRouteTable> RouteTable();

    // An absolute address whose scheme is http or https, with a host.
    static bool IsWebUrl(std::string_view url);

    // Form encoding: letters, digits and "-._~" stay, a blank becomes '+', every other byte %XX.
    static std::string EscapeFormComponent(std::string_view text);
    static std::string EncodeForm(const FormFields& fields);
    // The reverse; none when a '%' is not followed by two hex digits.
    static std::optional<FormFields> DecodeForm(std::string_view body);
    static std::optional<std::string> UnescapeComponent(std::string_view text, bool plusIsBlank);
    // RFC 3986 for a whole address: unreserved and reserved characters stay, every other byte
    // becomes %XX (a '%' included).
    static std::string EscapeUriString(std::string_view text);
    // RFC 3986 for one query key or value: only unreserved characters stay.
    static std::string EscapeUriComponent(std::string_view text);
};

}  // namespace eng
