#pragma once
// House adverts: our own adverts for the studio's other games, shown in the game's own views.
// The manager downloads the XML feed, keeps the last good one in "HouseAds/advertCache.xml" in
// the data folder, merges it into one advert list, fetches each advert's picture into the same
// folder (one at a time, at most one new start per frame) and hands out the next advert of a
// slot and kind from per-slot rotations with one round-robin cursor per kind.
//
// Feed data never chooses a path: a slot id that is not a plain file name (letters, digits,
// '_', '-', '.', never "..") keeps its advert in memory only. Pictures come only over http or
// https, with size and dimension caps; a reply that is not a well-formed feed never replaces
// the cache; a picture that fails is tried again after a growing pause while the adverts behind
// it go ahead.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/texture.h"
#include "platform/routines/routine.h"
#include "run/GameManager.h"
#include "services/PluginInterface.h"

namespace eng {
class XmlPullReader;
}

namespace Vantrel::GameEngine {

enum class AdvertType { Small = 0, FullScreen = 1, Inactive = 2 };

// One house advert.
struct HouseAd {
    bool HD = false;
    bool active = false;
    bool defaultAd = false;
    bool gameInstalled = false;
    int updateTime = 0;
    float x = 0, y = 0;
    std::string slotId;
    std::string adURL;
    std::string imageURL;
    std::shared_ptr<eng::Texture2D> image;

    // picture retries: not before this game time; the next pause doubles
    double retryAt = 0;
    double retryDelay = 0;

    // Opens the advertised game's store page (services/AdRenderer.cpp).
    void AdvertPressed() const;
};
using HouseAdPtr = std::shared_ptr<HouseAd>;

// The rotation of one slot name.
class HouseAdSlot {
public:
    explicit HouseAdSlot(std::string name) : Name(std::move(name)) {}

    std::string Name;
    HouseAdPtr DefaultAdvert;
    std::vector<HouseAdPtr> m_AdList;

    // one cursor per kind (Small, FullScreen), shared by every slot
    static inline std::array<int, 2> currentAdIndex{0, 0};
    static inline std::array<bool, 2> isFirstAdSet{false, false};
    static void ResetCursors() {
        currentAdIndex = {0, 0};
        isFirstAdSet = {false, false};
    }

    void AddAdvert(HouseAdPtr ad) { m_AdList.push_back(std::move(ad)); }
    void Reverse();
    // None (logged) for an empty rotation, and for a kind without a cursor (Inactive).
    HouseAdPtr GetNextAdvert(AdvertType kind);
};

class PluginInterface::HouseAdManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PluginInterface+HouseAdManager")

public:
    struct HouseAdUrls {
        // The feed's base address, the "Keys" value "HouseAds/AndroidLink".
        static std::string GetUrlForCurrentPlatform();
    };
    struct VTCheckInstalledPackages {
        static bool CheckInstalledPackage(std::string_view packageId);
    };

    static constexpr int MINUTES_BEFORE_XML_REFRESH = 60;
    // Limits on what the network may hand us. Settable for tests that need a short time-out.
    static inline double RequestTimeoutSeconds = 20;
    static constexpr size_t kMaxFeedBytes = 1u << 20;
    static constexpr size_t kMaxPictureBytes = 4u << 20;
    static constexpr int kMaxPictureSide = 4096;
    // A picture's bytes against the size it declares: compressed picture data packs at most
    // about a thousand pixels into a byte, so a reply that declares more is refused before any
    // memory is spent on its pixels.
    static constexpr long long kMaxPixelsPerByte = 1024;
    // Whether bytes declare a picture of a size we take (above, within the side cap and in
    // proportion to the bytes); checked from the header alone, before decoding.
    static bool PictureSizeAcceptable(std::span<const uint8_t> bytes);
    static constexpr double kFirstRetrySeconds = 10;
    static constexpr double kLongestRetrySeconds = 600;

    std::function<void()> OnAdsFetched;
    std::vector<std::function<void()>> advertDataUpdated;
    std::vector<std::function<void(const std::string&)>> advertImageDownloaded;

    std::optional<std::vector<HouseAdPtr>> m_AdvertList;
    std::string m_XmlSrc;
    bool m_IsDownloadingNewXML = false;
    bool m_IsDownloadingImage = false;
    std::filesystem::path cachePath;
    std::optional<std::vector<std::shared_ptr<HouseAdSlot>>> m_AdSlots;
    std::filesystem::path xmlCacheFilePath;
    bool downloaded = false;
    std::string m_CountryCode = "XX";
    bool m_WarnedNoAddress = false;

    void GetXMLFromServer(bool force);
    bool RequiresXmlUpdate() const;
    void LoadXmlFromCache();
    void ParseXmlFile();
    std::shared_ptr<eng::Texture2D> GetLocalImage(const std::filesystem::path& path);

    eng::Routine DownloadXmlFromServer();
    eng::Routine DownloadXML(std::string address);
    eng::Routine DownloadImageForAdvert(HouseAdPtr ad);
    eng::Routine DownloadImageToAdvert(HouseAdPtr ad, std::filesystem::path savePath);

    HouseAdPtr GetAdFromSlot(const std::string& slotName, AdvertType kind);
    std::shared_ptr<HouseAdSlot> GetAdsWithSlotID(const std::string& slotName);
    HouseAdPtr GetAdvertAtSlot(const std::string& slotName, bool allowNullImage = false);

    virtual void AdvertDataUpdated();
    virtual void AdvertImageDownloaded(const std::string& slotId);

    // Whether a slot id can name a cache file: letters, digits, '_', '-' and '.', never "..".
    static bool IsSafeFileStem(std::string_view slotId);
    // The advert's picture file in the cache folder; none for a slot id that is not a safe name.
    std::optional<std::filesystem::path> PictureFile(const HouseAd& ad) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Next "ad" element of the reader as an advert; none when an attribute is missing or bad.
    std::optional<HouseAdPtr> GetAdFromCurrentNode(const eng::XmlPullReader& reader);
    void Merge(HouseAdPtr ad);
    void SetPaths();
    void PictureFailed(HouseAd& ad);

    // the run controller's view of the feed (its retry routine)
    struct Feed final : GameManager::HouseAdFeed {
        HouseAdManager* owner = nullptr;
        bool downloaded() const override { return owner->downloaded; }
        bool requestInFlight() const override { return owner->m_IsDownloadingNewXML; }
        bool hasAddress() const override { return !HouseAdUrls::GetUrlForCurrentPlatform().empty(); }
        void GetXMLFromServer(bool force) override { owner->GetXMLFromServer(force); }
    } feed_;

    // decoded cache files by path, reused while the file's size and time stay the same: the
    // run controller's retry reloads the cache once a second while the feed is failing
    struct CachedPicture {
        uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::shared_ptr<eng::Texture2D> picture;
    };
    std::map<std::string, CachedPicture> decoded_;
    struct LocalPicture {
        bool exists = false, stamped = false;
        uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::shared_ptr<eng::Texture2D> picture;  // decoded before, file unchanged
        std::string bytes;                        // else the file's bytes, when they are worth decoding
    };
    LocalPicture ReadLocalPicture(const std::filesystem::path& path);
    std::shared_ptr<eng::Texture2D> KeepLocalPicture(const std::filesystem::path& path, const LocalPicture& local,
                                                     std::shared_ptr<eng::Texture2D> pic);
    std::set<std::string> refusedSlotIds_;
};

}  // namespace Vantrel::GameEngine
