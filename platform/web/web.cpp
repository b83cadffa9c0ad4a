/*
 * Sends HTTP requests without blocking the caller and delivers each result as a WebOperation
 * completed on the main thread or while it is polled. Web::Send refuses a bad address, or asks the
 * route table if one is set, or else hands a Job to a single libcurl thread. That thread builds
 * the reply in the Job and passes it to PostCompletion, which posts it to the main thread or,
 * while transfers are locked to frames, keeps it until FinishInFlight releases the batch in
 * sending order. The rest encodes and decodes addresses and forms.
 */
#include "platform/web/web.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <thread>

#include "platform/log/log.h"
#include "platform/threads/main_thread.h"
#include "platform/time/clock.h"

namespace eng {

const char* HttpMethodName(HttpMethod m) {
    switch (m) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Head: return "HEAD";
    }
    return "GET";
}

namespace {

constexpr double kDefaultTimeout = 30;

// Folds ASCII letters only and ignores the locale, which is enough for header names and address
// schemes.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// A time-out of zero or less means the default, so a request always has a limit.
double TimeoutOf(const HttpRequest& r) { return r.timeoutSeconds > 0 ? r.timeoutSeconds : kDefaultTimeout; }

std::string TooLargeText(size_t cap) { return "Reply larger than " + std::to_string(cap) + " bytes"; }

// Turns a status into an error text: 404 gives "HTTP error 404", while anything below 400 gives an
// empty string, meaning no error.
std::string StatusError(long status) { return status >= 400 ? "HTTP error " + std::to_string(status) : std::string(); }

// Transfers held to the frame loop (Web::LockToFrames): how many are still under way, and the
// completions of those done, by the order their requests were sent.
struct HeldTransfers {
    // Guards all the fields below, which both the sending threads and the libcurl thread touch.
    std::mutex mutex;
    std::condition_variable changed;
    bool locked = false;
    uint64_t nextSerial = 0;
    // Counts only transfers that were given a non-zero serial, so those sent while unlocked are
    // not waited for.
    int underWay = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> done;
};
HeldTransfers& Held() {
    static HeldTransfers h;
    return h;
}

// 0 when completions go straight to the main thread, else the transfer's place in the order
uint64_t HoldSerial() {
    // The transfer is counted here, before it is submitted, so FinishInFlight cannot miss one that
    // the worker has yet to pick up. The serial is incremented before it is returned, so the first
    // is 1 and 0 stays free to mean "not held".
    HeldTransfers& h = Held();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (!h.locked) return 0;
    ++h.underWay;
    return ++h.nextSerial;
}

// Wraps a result in a closure and routes it by serial, so the operation's fields are written when
// the closure runs and not on the thread that calls this. Serial 0 goes straight to the main
// thread, which covers refusals and route table replies as well as transfers sent while unlocked.
void PostCompletion(std::shared_ptr<WebOperation> op, long status, std::string body, std::vector<HttpHeader> headers,
                    std::string error, uint64_t heldSerial = 0) {
    std::function<void()> complete = [op = std::move(op), status, body = std::move(body),
                                      headers = std::move(headers), error = std::move(error)]() mutable {
        op->Complete(status, std::move(body), std::move(headers), std::move(error));
    };
    if (heldSerial == 0) {
        MainThread::Post(std::move(complete));
        return;
    }
    HeldTransfers& h = Held();
    bool held;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        // The count drops and the completion is stored under one lock, so a waiter that sees
        // underWay at 0 also finds this completion in done.
        --h.underWay;
        held = h.locked;
        if (held) h.done.emplace_back(heldSerial, std::move(complete));
    }
    h.changed.notify_all();
    if (!held) MainThread::Post(std::move(complete));  // unlocked meanwhile: nothing holds it
}

// ------------------------------------------------------------------ the libcurl worker

struct Job {
    // Everything one transfer needs, owned in one place. libcurl holds raw pointers to this object
    // and to its body and error buffers, so it is kept behind a unique_ptr: moving that between
    // containers leaves the address unchanged. The destructor frees the handle and the header
    // list, so the handle must be out of the multi handle by then.
    std::shared_ptr<WebOperation> op;  // handed back to the main thread untouched
    uint64_t heldSerial = 0;           // see HoldSerial
    HttpRequest request;               // the worker's own copy
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::vector<HttpHeader> replyHeaders;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Job() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

// Gathers reply bytes as they arrive. A reply of exactly maxReplyBytes is accepted; the piece that
// would pass the limit is not stored. Returning fewer bytes than were offered makes libcurl fail
// the transfer, and tooLarge lets Finish give the real cause.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    if (job->body.size() + n > job->request.maxReplyBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer
    }
    job->body.append(data, n);
    return n;
}

// Called by libcurl once per header line, with the line end included and no terminating null,
// hence the view with an explicit length. A line such as "Content-Type: text/html" is split at its
// first colon into name and value; the blank line that ends the headers has no colon and is
// skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // Without this, the headers of a redirect would be mixed with those of the final reply.
        job->replyHeaders.clear();  // a new reply (after a redirect or an interim 100)
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        job->replyHeaders.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }
    return n;
}

class CurlWorker {
public:
    // The thread and libcurl start at the first use, which is the first request that goes past the
    // address check and the route table.
    static CurlWorker& Get() {
        static CurlWorker worker;
        return worker;
    }

    void Submit(std::unique_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        // Ends the worker's poll early; otherwise a new job could wait up to 250 ms for the next
        // pass.
        curl_multi_wakeup(multi_);
    }

    // Shutdown order matters: the thread is joined before running_ is touched, since that map has
    // no lock. Handles then leave the multi handle before their jobs are destroyed, and the multi
    // handle goes before the global cleanup. Transfers still running at this point are dropped
    // without a completion.
    ~CurlWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
        for (auto& [easy, job] : running_) curl_multi_remove_handle(multi_, easy);
        running_.clear();
        incoming_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

private:
    CurlWorker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started last, because Loop uses multi_ from its first pass.
        thread_ = std::thread([this] { Loop(); });
    }

    // Translates the request into libcurl options on a new easy handle. Returns false only when no
    // handle could be made, in which case the caller must post the failure itself.
    bool Configure(Job& job) {
        CURL* e = curl_easy_init();
        if (!e) return false;
        job.easy = e;
        const HttpRequest& r = job.request;
        long timeoutMs = static_cast<long>(TimeoutOf(r) * 1000.0);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Keeps libcurl from using signals for time-outs, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same schemes as the first address, so a reply cannot lead the
        // transfer to another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops a reply whose announced length is over the limit before its body is read; OnBody
        // covers replies that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "lanerunner");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
        switch (r.method) {
            case HttpMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
            case HttpMethod::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
            case HttpMethod::Post:
            case HttpMethod::Put:
                // PUT is sent as a POST body with the method name replaced, so both share the code
                // below.
                if (r.method == HttpMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
                // libcurl keeps this pointer and does not copy the bytes, so the job's request
                // must stay unchanged until the transfer ends. The size is set explicitly because
                // a body may contain null bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                // no 100-continue round trip before larger bodies
                job.headerList = curl_slist_append(job.headerList, "Expect:");
                break;
        }
        for (const HttpHeader& h : r.headers) {
            std::string line = h.name + ": " + h.value;
            // curl_slist_append copies the text, so the local string may go at the end of each
            // turn.
            job.headerList = curl_slist_append(job.headerList, line.c_str());
        }
        if (job.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headerList);
        return true;
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = running_.find(easy);
        if (it == running_.end()) return;
        // Taking the job out of the map keeps it alive to the end of this function, after the
        // handle has been removed from the multi handle.
        std::unique_ptr<Job> job = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (result != CURLE_OK) {
            // Both ways of passing the limit give the same text: the abort from OnBody and
            // libcurl's own check of the announced length.
            if (job->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                error = TooLargeText(job->request.maxReplyBytes);
            else
                error = job->errorText[0] ? std::string(job->errorText) : std::string(curl_easy_strerror(result));
            if (error.empty()) error = "Transfer failed";
        } else {
            error = StatusError(status);
        }
        // A cut-off body is not handed on when the limit was passed; after other failures the
        // bytes received so far are kept.
        if (!error.empty() && job->tooLarge) job->body.clear();
        PostCompletion(job->op, status, std::move(job->body), std::move(job->replyHeaders), std::move(error),
                       job->heldSerial);
    }

    // Each pass takes over the new jobs, lets libcurl do what it can without waiting, collects
    // finished transfers, then sleeps until there is socket activity, a wakeup or 250 ms have
    // passed.
    void Loop() {
        while (true) {
            std::vector<std::unique_ptr<Job>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                // Swapping holds the lock only for a moment, so Submit is not delayed while jobs
                // are configured.
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) {
                if (!Configure(*job)) {
                    // The serial is passed on here too; without it underWay would never return to
                    // 0 and FinishInFlight would wait for ever.
                    PostCompletion(job->op, 0, {}, {}, "Could not start the transfer", job->heldSerial);
                    continue;
                }
                CURL* easy = job->easy;
                running_[easy] = std::move(job);
                curl_multi_add_handle(multi_, easy);
            }
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            curl_multi_poll(multi_, nullptr, 0, 250, nullptr);
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;
    bool stop_ = false;
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Job>> running_;  // worker thread only
    std::thread thread_;
};

std::mutex g_tableMutex;
std::shared_ptr<WebRouteTable> g_table;

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
bool IsReserved(unsigned char c) {
    static constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=";
    return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// Writes one byte as a percent sign and two upper-case digits: '&' is 0x26, so its halves 2 and 6
// give "%26".
void AppendPercent(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ------------------------------------------------------------------ WebOperation

bool WebOperation::IsDone() const {
    // Delayed and unanswered table replies have no thread or timer behind them: they are completed
    // here, when someone asks after the due time. That is why a const query changes the object.
    if (!done_ && pendingReply_ && Clock::Current().RealSeconds() >= replyAt_) {
        auto* self = const_cast<WebOperation*>(this);
        // Moving the reply out leaves pendingReply_ null, so this branch cannot run twice for one
        // operation.
        std::unique_ptr<HttpReply> r = std::move(self->pendingReply_);
        std::string error = r->transportError.empty() ? StatusError(r->status) : r->transportError;
        self->Complete(r->transportError.empty() ? r->status : 0, std::move(r->body), std::move(r->headers),
                       std::move(error));
    }
    // A negative deadline means none is set.
    if (!done_ && hangDeadline_ >= 0 && Clock::Current().RealSeconds() >= hangDeadline_) {
        auto ms = static_cast<long long>(TimeoutOf(request_) * 1000.0);
        const_cast<WebOperation*>(this)->Complete(
            0, {}, {}, "Operation timed out after " + std::to_string(ms) + " milliseconds with 0 bytes received");
    }
    return done_;
}

std::string WebOperation::Header(std::string_view name) const {
    for (const HttpHeader& h : headers_)
        if (SameLetters(h.name, name)) return h.value;
    return {};
}

void WebOperation::Complete(long status, std::string body, std::vector<HttpHeader> headers,
                            std::string transportError) {
    // The first result stands; a later one is ignored.
    if (done_) return;
    status_ = status;
    body_ = std::move(body);
    headers_ = std::move(headers);
    error_ = std::move(transportError);
    done_ = true;
}

// ------------------------------------------------------------------ route table

void WebRouteTable::On(HttpMethod method, std::string addressWithoutQuery, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.push_back({method, std::move(addressWithoutQuery), std::move(handler)});
}

std::vector<HttpRequest> WebRouteTable::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

// Records the request, then finds its handler by method and by address without the query. The loop
// does not stop at a match, so the route added last wins when two are the same.
HttpReply WebRouteTable::Answer(const HttpRequest& request) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(request);
        std::string address = StripQuery(request.url);
        for (const Route& r : routes_)
            if (r.method == request.method && r.address == address) handler = r.handler;
    }
    if (!handler) return HttpReply::Fail("Could not resolve host (no route in the table)");
    // Called with the mutex released, so a handler may itself use On or Requests without locking
    // up.
    return handler(request);
}

// ------------------------------------------------------------------ Web

std::shared_ptr<WebOperation> Web::Send(HttpRequest request) {
    if (request.timeoutSeconds <= 0) request.timeoutSeconds = kDefaultTimeout;
    auto op = std::make_shared<WebOperation>(std::move(request));
    // Refers to the operation's own copy, since the parameter has been moved from.
    const HttpRequest& r = op->Request();
    if (!IsWebUrl(r.url)) {
        // Even a refusal is posted, so the caller gets its operation back first and handles every
        // outcome the same way.
        PostCompletion(op, 0, {}, {}, "Unsupported address: only absolute http and https addresses are allowed");
        return op;
    }
    if (auto table = RouteTable()) {
        HttpReply reply = table->Answer(r);
        if (reply.neverAnswers) {
            op->hangDeadline_ = Clock::Current().RealSeconds() + TimeoutOf(r);
            return op;
        }
        std::string error = reply.transportError;
        if (error.empty() && reply.body.size() > r.maxReplyBytes) {
            error = TooLargeText(r.maxReplyBytes);
            reply.body.clear();
        }
        // With a time-out of 30, a delay of 5 is kept for IsDone to deliver, while a delay of
        // exactly 30 counts as too late and takes the next branch.
        if (reply.delaySeconds > 0 && reply.delaySeconds < TimeoutOf(r)) {
            if (!error.empty()) reply.transportError = error;
            op->replyAt_ = Clock::Current().RealSeconds() + reply.delaySeconds;
            op->pendingReply_ = std::make_unique<HttpReply>(std::move(reply));
            return op;
        }
        if (reply.delaySeconds > 0) {  // later than the time-out: it never arrives
            op->hangDeadline_ = Clock::Current().RealSeconds() + TimeoutOf(r);
            return op;
        }
        if (error.empty()) error = StatusError(reply.status);
        long status = reply.transportError.empty() ? reply.status : 0;
        PostCompletion(op, status, std::move(reply.body), std::move(reply.headers), std::move(error));
        return op;
    }
    auto job = std::make_unique<Job>();
    job->op = op;
    job->request = r;
    job->heldSerial = HoldSerial();
    CurlWorker::Get().Submit(std::move(job));
    return op;
}

void Web::LockToFrames(bool on) {
    HeldTransfers& h = Held();
    std::vector<std::pair<uint64_t, std::function<void()>>> done;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        // Changed under the lock, so a transfer finishing now either lands in done before the swap
        // or sees the unlocked state and posts itself.
        h.locked = on;
        if (!on) done.swap(h.done);
    }
    // what was held goes on to the main thread as it would have
    for (auto& [serial, complete] : done) MainThread::Post(std::move(complete));
}

// Blocks until the held transfers have ended, then posts their completions. Returns false if not
// locked or if there was nothing to post.
bool Web::FinishInFlight() {
    HeldTransfers& h = Held();
    std::vector<std::pair<uint64_t, std::function<void()>>> done;
    {
        std::unique_lock<std::mutex> lock(h.mutex);
        if (!h.locked) return false;
        // every transfer ends: answered, refused, or at its own time-out
        h.changed.wait(lock, [&h] { return h.underWay == 0; });
        done.swap(h.done);
    }
    // Transfers finish in whatever order the network allows; sorting by serial restores the
    // sending order, so runs do not depend on network timing.
    std::sort(done.begin(), done.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [serial, complete] : done) MainThread::Post(std::move(complete));
    return !done.empty();
}

std::shared_ptr<WebOperation> Web::Get(std::string url, double timeoutSeconds) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

std::shared_ptr<WebOperation> Web::PostForm(std::string url, const FormFields& fields, double timeoutSeconds) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = EncodeForm(fields);
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"});
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

std::shared_ptr<WebOperation> Web::Put(std::string url, std::string bytes, std::string contentType,
                                       double timeoutSeconds) {
    HttpRequest r;
    r.method = HttpMethod::Put;
    r.url = std::move(url);
    r.body = std::move(bytes);
    r.headers.push_back({"Content-Type", std::move(contentType)});
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

std::shared_ptr<WebOperation> Web::Head(std::string url, double timeoutSeconds) {
    HttpRequest r;
    r.method = HttpMethod::Head;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

void Web::SetRouteTable(std::shared_ptr<WebRouteTable> table) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_table = std::move(table);
}

std::shared_ptr<WebRouteTable> Web::RouteTable() {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    // Returns a shared copy, so a table replaced during a request stays alive until that request
    // has its answer.
    return g_table;
}

bool Web::IsWebUrl(std::string_view url) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, schemeEnd);
    if (!SameLetters(scheme, "http") && !SameLetters(scheme, "https")) return false;
    std::string_view rest = url.substr(schemeEnd + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#' || rest.front() == ':')
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

namespace {
// Percent-escapes everything outside the unreserved set (and the reserved set when asked);
// forms write a blank as '+'.
std::string Escape(std::string_view text, bool keepReserved, bool blankAsPlus) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Works byte by byte, so a UTF-8 letter becomes one escape per byte. '%' is in neither
        // set, so text that is already escaped is escaped again: "%20" becomes "%2520".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || (keepReserved && IsReserved(c)))
            out += ch;
        else if (blankAsPlus && c == ' ')
            out += '+';
        else
            AppendPercent(out, c);
    }
    return out;
}
}  // namespace

std::string Web::EscapeFormComponent(std::string_view text) { return Escape(text, false, true); }

// Joins the pairs in the order given and keeps duplicate keys: {"a b", "1&2"} becomes "a+b=1%262".
std::string Web::EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += EscapeFormComponent(key);
        out += '=';
        out += EscapeFormComponent(value);
    }
    return out;
}

std::optional<std::string> Web::UnescapeComponent(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsBlank) {
            out += ' ';
        } else if (c == '%') {
            // Two digits must follow the '%': "%41" gives 4 * 16 + 1 = 65, the letter A, while
            // "%4" or "%zz" fails the whole text.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at '&' and then at the first '=', before unescaping, so escaped separators stay part of
// the text. Empty pieces are skipped and a piece without '=' gets an empty value: "a=1&&b" gives a
// with "1" and b with "". One bad escape rejects the whole body.
std::optional<FormFields> Web::DecodeForm(std::string_view body) {
    FormFields fields;
    size_t pos = 0;
    // pos may equal the size after a trailing '&'; the piece is then empty and the loop ends.
    while (pos <= body.size()) {
        size_t amp = body.find('&', pos);
        std::string_view piece = body.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            auto key = UnescapeComponent(piece.substr(0, eq), true);
            auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                                      : UnescapeComponent(piece.substr(eq + 1), true);
            if (!key || !value) return std::nullopt;
            fields.emplace_back(std::move(*key), std::move(*value));
        }
        if (amp == std::string_view::npos) break;
        pos = amp + 1;
    }
    return fields;
}

// For a whole address: separators such as '/', '?' and '&' stay as they are, and a blank becomes
// "%20".
std::string Web::EscapeUriString(std::string_view text) { return Escape(text, true, false); }

// For a single part of an address: separators are escaped too, so "a/b" becomes "a%2Fb".
std::string Web::EscapeUriComponent(std::string_view text) { return Escape(text, false, false); }

}  // namespace eng
