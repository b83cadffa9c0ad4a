/*
 * Turns every request into a shared job, puts the jobs on one static queue and lets a single
 * coroutine carry them out in order. The entry points that take an address build the HTTP request,
 * and the job then goes through Enqueue, which starts the loop if it is idle. Work takes the jobs
 * off one by one, and RunJob probes the size, sends the transfer, decodes a picture where one is
 * expected and reports to the callback. The queue and its lock belong to the class, while the
 * running coroutine belongs to the instance. The pointer a caller gets back is the queued job
 * itself, so its operation can be read from there later.
 */
#include "foundation/studio/WebRequest.h"

#include <array>
#include <charconv>
#include <exception>

#include "foundation/studio/EditorDebug.h"
#include "foundation/studio/IOUtilities.h"
#include "platform/core/engine.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/render/image_codec.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"

namespace MWUtils {

namespace {

// The time-out is copied when the request is built, so a later change of TimeoutSeconds leaves
// jobs already queued as they were.
eng::HttpRequest Prepared(eng::HttpMethod method, const std::string& address) {
    eng::HttpRequest r;
    r.method = method;
    r.url = address;
    r.timeoutSeconds = WebRequest::TimeoutSeconds;
    return r;
}

long long ContentLength(const eng::WebOperation& op) {
    std::string text = op.Header("Content-Length");
    long long size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    // from_chars stops without an error at the first character that is no digit, so "12abc" would
    // read as 12; the check of the end pointer turns that into 0. Empty text and numbers too large
    // for the type also give 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return size;
}

// A caller's callback that throws must not stop the queue behind it.
template <class F, class... Args>
void Notify(const F& action, const std::string& address, Args&&... args) {
    // The callback is optional; calling an empty std::function would throw and log a failure that
    // is none.
    if (!action) return;
    try {
        action(address, std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        EditorDebug::LogError("WebRequest: the callback for @\"{0}\" failed: {1}", eng::StripQuery(address),
                              std::string(e.what()));
    }
}

}  // namespace

// ------------------------------------------------------------------ queue

WebRequest::RequestPtr WebRequest::Enqueue(RequestPtr request) {
    // A request the caller prepared may come with no time-out set; without this its transfer would
    // have no usable limit.
    if (request->request.timeoutSeconds <= 0) request->request.timeoutSeconds = TimeoutSeconds;
    {
        // The lock is released before the downloader is started, because StartDownloader calls
        // QueuedCount, which takes the same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(requestsLock);
        requests.push_back(request);
    }
    // The job has to be in the queue by now, since StartDownloader does nothing when the queue is
    // empty. A running loop is left alone: it will reach the new job itself, and StartDownloader
    // would first stop the job under way.
    if (WebRequest* self = Instance(); self && !self->Downloader.IsRunning()) self->StartDownloader();
    return request;
}

// Removes the job before it runs, so QueuedCount and ClearQueue no longer see the one under way.
// The null for an empty queue is what ends the loop in Work.
WebRequest::RequestPtr WebRequest::Take() {
    std::lock_guard<std::mutex> lock(requestsLock);
    if (requests.empty()) return nullptr;
    RequestPtr job = std::move(requests.front());
    requests.pop_front();
    return job;
}

size_t WebRequest::QueuedCount() {
    std::lock_guard<std::mutex> lock(requestsLock);
    return requests.size();
}

// The callbacks of the dropped jobs are not called.
void WebRequest::ClearQueue() {
    std::lock_guard<std::mutex> lock(requestsLock);
    requests.clear();
}

WebRequest::RequestPtr WebRequest::DownloadData(const std::string& address, GeneralAction action) {
    // The HttpRequest argument selects the member overload, which does the queueing. Without an
    // instance nothing is queued and the caller gets null.
    return Instance() ? Instance()->DownloadData(Prepared(eng::HttpMethod::Get, address), std::move(action)) : nullptr;
}

WebRequest::RequestPtr WebRequest::DownloadData(const std::string& address, ByteAction action) {
    return Instance() ? Instance()->DownloadData(Prepared(eng::HttpMethod::Get, address), std::move(action)) : nullptr;
}

WebRequest::RequestPtr WebRequest::DownloadImage(const std::string& address, TextureAction action) {
    if (!ValidateURL(address)) {
        EditorDebug::LogError("Url not valid!");
        return nullptr;
    }
    return Instance() ? Instance()->DownloadImage(Prepared(eng::HttpMethod::Get, address), std::move(action))
                      : nullptr;
}

// This overload does not check the address; the job goes into the queue as the caller prepared it.
WebRequest::RequestPtr WebRequest::DownloadData(eng::HttpRequest request, GeneralAction action) {
    auto job = std::make_shared<Request>();
    job->request = std::move(request);
    // The type must match the callback that is set: RunJob picks the callback by type, and Notify
    // silently skips an empty one.
    job->type = RequestType::general;
    job->generalAction = std::move(action);
    return Enqueue(job);
}

WebRequest::RequestPtr WebRequest::DownloadData(eng::HttpRequest request, ByteAction action) {
    auto job = std::make_shared<Request>();
    job->request = std::move(request);
    job->type = RequestType::bytes;
    job->byteAction = std::move(action);
    return Enqueue(job);
}

WebRequest::RequestPtr WebRequest::DownloadImage(eng::HttpRequest request, TextureAction action) {
    auto job = std::make_shared<Request>();
    job->request = std::move(request);
    job->type = RequestType::texture;
    job->textureAction = std::move(action);
    return Enqueue(job);
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& address, std::string_view text,
                                              GeneralAction action) {
    eng::HttpRequest r = Prepared(eng::HttpMethod::Post, address);
    r.body = eng::Web::EscapeFormComponent(text);
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    return Instance() ? Instance()->DownloadData(std::move(r), std::move(action)) : nullptr;
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& address, const eng::FormFields& form,
                                              GeneralAction action) {
    eng::HttpRequest r = Prepared(eng::HttpMethod::Post, address);
    r.body = eng::Web::EncodeForm(form);
    r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"});
    return Instance() ? Instance()->DownloadData(std::move(r), std::move(action)) : nullptr;
}

WebRequest::RequestPtr WebRequest::UploadData(const std::string& address, std::span<const uint8_t> bytes,
                                              GeneralAction action) {
    eng::HttpRequest r = Prepared(eng::HttpMethod::Put, address);
    // The bytes are copied into the body here, so the caller may release its buffer as soon as
    // this returns, long before the job is sent.
    r.body.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    r.headers.push_back({"Content-Type", "application/octet-stream"});
    return Instance() ? Instance()->DownloadData(std::move(r), std::move(action)) : nullptr;
}

WebRequest::RequestPtr WebRequest::GetGeoData(GeneralAction action) {
    std::optional<std::string> base = eng::Settings::Get(kGeoUrlSetting);
    std::optional<std::string> key = eng::Settings::Get(kGeoKeySetting);
    if (!base || !key) {
        EditorDebug::LogError("WebRequest.GetGeoData: the geolocation service is not set up (settings {0} and {1})",
                              kGeoUrlSetting, kGeoKeySetting);
        return nullptr;
    }
    // the key travels in the query: never over plain http
    if (!ValidateURL(*base) || !base->starts_with("https://")) {
        EditorDebug::LogError("WebRequest.GetGeoData: the setting {0} is not an https address", kGeoUrlSetting);
        return nullptr;
    }
    std::string address = eng::StripQuery(*base);
    while (!address.empty() && address.back() == '/') address.pop_back();
    address += "/?api-key=" + eng::Web::EscapeUriComponent(*key);
    eng::HttpRequest r = Prepared(eng::HttpMethod::Get, address);
    r.headers.push_back({"Cookie", ""});
    // The job is filled in by hand because logReply must be off before it is queued, and the
    // DownloadData overloads leave it on. The type stays at its default, general, which matches
    // the callback set here.
    auto job = std::make_shared<Request>();
    job->request = std::move(r);
    job->generalAction = std::move(action);
    job->logReply = false;  // the reply says where the player is
    // Enqueue pushes the job even when there is no instance, so the instance is tested first.
    return Instance() ? Enqueue(job) : nullptr;
}

void WebRequest::DownloadDataAndSaveToLocation(const std::string& address, const std::string& path) {
    if (!ValidateURL(address)) return;
    // The path is captured by value, since the callback runs in a later frame when the caller's
    // string may be gone.
    DownloadData(address, ByteAction([path](const std::string&, std::span<const uint8_t> bytes, bool failed) {
                     if (!failed && !bytes.empty()) IOUtilities::CreateDataAtPath(path, bytes, true);
                 }));
}

void WebRequest::DownloadImageAndSaveToLocation(const std::string& address, const std::string& path) {
    if (!ValidateURL(address)) return;
    DownloadImage(address, [path](const std::string&, std::shared_ptr<eng::Texture2D> image, bool failed) {
        if (failed || !image) return;
        // The picture is encoded anew, so the file is a PNG whatever format the server sent. An
        // encoding that yields nothing leaves the file at the path untouched.
        std::string png = eng::EncodeToPNG(*image);
        if (!png.empty()) IOUtilities::CreateDataAtPath(path, png, true);
    });
}

// Works from the job's stored transfer, which is null until RunJob has sent it. Each call decodes
// the bytes again and does not reuse the picture given to the callback.
std::shared_ptr<eng::Texture2D> WebRequest::PullImageFromRequest(const RequestPtr& request) {
    if (!request || !request->operation || !request->operation->Succeeded()) return nullptr;
    return eng::DecodeImage(request->operation->Bytes());
}

// ------------------------------------------------------------------ the downloader

void WebRequest::Constructor() { eng::DontDestroyOnLoad(gameObject()); }

void WebRequest::StartDownloader() {
    // Stopping first ensures that two loops never share the queue. A job under way at that moment
    // is lost, as Take has already removed it.
    StopDownloader();
    if (QueuedCount() == 0) return;
    Downloader = StartCoroutine(Work());
}

void WebRequest::StopDownloader() {
    if (Downloader) StopCoroutine(Downloader);
    Downloader = {};
}

// One loop through the queue: each finished job hands over to the next one, and the loop
// ends when the queue is empty. Stopping the loop stops the job under way with it.
eng::Routine WebRequest::Work() {
    while (true) {
        // The queue is read afresh each time round, so a job queued from within a callback is
        // picked up by this same loop.
        RequestPtr job = Take();
        if (!job) break;
        eng::Routine run = RunJob(job);
        co_await run;
    }
}

// The pointer is taken by value, so the coroutine keeps the job alive even if the caller has
// dropped its own copy.
eng::Routine WebRequest::RunJob(RequestPtr job) {
    // A failed probe is only logged and the transfer is sent all the same. Probe and transfer have
    // a time-out each, so with 30 seconds a job can hold the queue for about 60.
    eng::Routine probe = GetFileSize(job);
    co_await probe;

    const std::string address = job->request.url;
    const std::string logged = eng::StripQuery(address);
    // The clock starts after the probe, so the logged time covers the transfer alone.
    const double started = eng::Clock::Current().RealSeconds();
    auto op = eng::Web::Send(job->request);
    job->operation = op;
    auto wait = eng::WaitFor(op);
    co_await wait;
    const double elapsed = eng::Clock::Current().RealSeconds() - started;

    std::shared_ptr<eng::Texture2D> image;
    std::string error = op->Error();
    if (error.empty() && job->type == RequestType::texture) {
        // Decoding comes before the outcome is decided, so a reply that is not a picture takes the
        // same failure path as a broken transfer.
        image = eng::DecodeImage(op->Bytes(), logged);
        if (!image) error = "The reply is not a picture";
    }

    if (!error.empty()) {
        EditorDebug::LogError("Web request failed @\"{0}\"\n{1}", logged, error);
        // The callback learns only that the job failed; the reason goes to the log.
        switch (job->type) {
            case RequestType::general: Notify(job->generalAction, address, std::string(), true); break;
            case RequestType::bytes: Notify(job->byteAction, address, std::span<const uint8_t>(), true); break;
            case RequestType::texture: Notify(job->textureAction, address, nullptr, true); break;
        }
    } else {
        switch (job->type) {
            case RequestType::general: {
                // logReply changes just the log line; the callback still receives the whole text.
                std::string shown = job->logReply
                                        ? op->Text()
                                        : eng::Format("({0} characters, not logged)", op->Text().size());
                EditorDebug::Log("Downloaded string from @\"{0}\" Time passed: {1:0.00}s\n[TEXT]\n{2}", logged,
                                 elapsed, shown);
                Notify(job->generalAction, address, op->Text(), false);
                break;
            }
            case RequestType::bytes:
                EditorDebug::Log("Downloaded Bytes from @\"{0}\" Time passed: {1:0.00}s", logged, elapsed);
                // A span does not own its bytes, so a callback that needs them later has to copy
                // them.
                Notify(job->byteAction, address, op->Bytes(), false);
                break;
            case RequestType::texture:
                EditorDebug::Log("Downloaded Image from @\"{0}\" Time passed: {1:0.00}s", logged, elapsed);
                Notify(job->textureAction, address, image, false);
                break;
        }
    }
}

eng::Routine WebRequest::GetFileSize(RequestPtr job) {
    const std::string logged = eng::StripQuery(job->request.url);
    auto head = eng::Web::Head(job->request.url, job->request.timeoutSeconds);
    auto wait = eng::WaitFor(head);
    co_await wait;
    if (!head->Error().empty()) {
        EditorDebug::LogError("Error retrieving size of data @\"{0}\"\n{1}", logged, head->Error());
        co_return;
    }
    long long size = ContentLength(*head);
    // A missing, unreadable or negative length ends up here too.
    if (size <= 0) {
        EditorDebug::Log("data @\"{0}\" size: 0", logged);
        co_return;
    }
    EditorDebug::Log("data @\"{0}\" size: " + SizeText(size), logged);
}

std::string WebRequest::SizeText(long long bytes) {
    static constexpr std::array<const char*, 7> kUnits{"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    double x = static_cast<double>(bytes);
    size_t unit = 0;
    // The comparison is strict, so an exact 1024 stays in the smaller unit: 1024 gives
    // "1,024.00B", 1536 gives "1.50KB" and 1048576 gives "1,024.00KB".
    while (x > 1024.0 && unit + 1 < kUnits.size()) {
        x /= 1024.0;
        ++unit;
    }
    return eng::Format("{0:N2}{1}", x, kUnits[unit]);
}

}  // namespace MWUtils
