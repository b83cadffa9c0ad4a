#pragma once
// The studio's queued downloader: text, bytes and pictures, uploads too. Jobs run one at a
// time in the order they were queued; each first asks the server for the size of what it will
// fetch (a HEAD request, logged), then performs the request and reports to its callback with a
// failure flag. Every transfer has a time-out, so a server that never answers fails its job
// and the queue moves on.
//
//   MWUtils::WebRequest::DownloadData("https://cdn.example/list.json",
//       [](const std::string& address, const std::string& text, bool failed) { ... });
//
// The manager makes itself on first use and survives scene loads. Callbacks run on the main
// thread, during a frame. Logged addresses leave out their query (keys travel there);
// callbacks receive the full address.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Singleton.h"
#include "platform/render/texture.h"
#include "platform/routines/routine.h"
#include "platform/web/web.h"

namespace MWUtils {

class WebRequest : public Vantrel::GameEngine::Singleton<WebRequest> {
    ENG_CLASS("MWUtils.WebRequest")

public:
    enum class RequestType { general = 0, bytes = 1, texture = 2 };

    using GeneralAction = std::function<void(const std::string& address, const std::string& text, bool failed)>;
    // The bytes are empty when the download failed.
    using ByteAction = std::function<void(const std::string& address, std::span<const uint8_t> bytes, bool failed)>;
    // The picture is none when the download failed.
    using TextureAction =
        std::function<void(const std::string& address, std::shared_ptr<eng::Texture2D> image, bool failed)>;

    // One queued job. `operation` is the transfer once the job has sent it.
    struct Request {
        eng::HttpRequest request;
        RequestType type = RequestType::general;
        GeneralAction generalAction;
        ByteAction byteAction;
        TextureAction textureAction;
        // Replies that carry personal data (the geolocation answer) are not written to the log.
        bool logReply = true;
        std::shared_ptr<eng::WebOperation> operation;
    };
    using RequestPtr = std::shared_ptr<Request>;

    // Every transfer, the size probe included, fails once it has run this long.
    static inline double TimeoutSeconds = 30;
    // Settings (environment or settings.json) naming the geolocation service and its key.
    static constexpr std::string_view kGeoUrlSetting = "GEOLOCATION_URL";
    static constexpr std::string_view kGeoKeySetting = "GEOLOCATION_API_KEY";

    // ---- queueing; each starts the downloader when it is idle
    static RequestPtr DownloadData(const std::string& address, GeneralAction action);
    static RequestPtr DownloadData(const std::string& address, ByteAction action);
    // None, with the error "Url not valid!", unless the address is an absolute http(s) one.
    static RequestPtr DownloadImage(const std::string& address, TextureAction action);
    // POST of the text as a form-encoded body.
    static RequestPtr UploadData(const std::string& address, std::string_view text, GeneralAction action);
    static RequestPtr UploadData(const std::string& address, const eng::FormFields& form, GeneralAction action);
    // PUT of the bytes.
    static RequestPtr UploadData(const std::string& address, std::span<const uint8_t> bytes, GeneralAction action);
    // A request the caller prepared.
    RequestPtr DownloadData(eng::HttpRequest request, GeneralAction action);
    RequestPtr DownloadData(eng::HttpRequest request, ByteAction action);
    RequestPtr DownloadImage(eng::HttpRequest request, TextureAction action);
    // The device's IP geolocation from the service the settings name (it must be https). None,
    // with an error line, while the service or its key is not set.
    static RequestPtr GetGeoData(GeneralAction action);
    // Downloads and writes what arrived to the path (replacing a file there); failed and empty
    // downloads write nothing. An invalid address does nothing.
    static void DownloadDataAndSaveToLocation(const std::string& address, const std::string& path);
    // The same for a picture, written as PNG.
    static void DownloadImageAndSaveToLocation(const std::string& address, const std::string& path);

    static bool ValidateURL(std::string_view address) { return eng::Web::IsWebUrl(address); }
    // The picture a finished request brought; none before it finished or when it is not one.
    static std::shared_ptr<eng::Texture2D> PullImageFromRequest(const RequestPtr& request);

    // Starts working through the queue (nothing when it is empty).
    void StartDownloader();
    // Stops the job under way without calling its callback; the queue keeps the rest until
    // something is queued again.
    void StopDownloader();
    bool IsDownloading() const { return Downloader.IsRunning(); }
    // The size probe of a job.
    eng::Routine GetFileSize(RequestPtr job);

    static size_t QueuedCount();
    // Drops every job not yet started (tests start each case from an empty queue).
    static void ClearQueue();

    // "1,024.00B", "1.00KB", ...: the size as the probe logs it.
    static std::string SizeText(long long bytes);

    eng::Coroutine Downloader;

protected:
    void Constructor() override;

private:
    static RequestPtr Enqueue(RequestPtr request);
    static RequestPtr Take();
    eng::Routine Work();
    eng::Routine RunJob(RequestPtr job);

    static inline std::mutex requestsLock;
    static inline std::deque<RequestPtr> requests;
};

}  // namespace MWUtils
