/*
 * Turns an XML advert feed into adverts with pictures and deals them out per slot.
 * GetXMLFromServer first reloads the cached feed, then starts a download when one is due; either
 * way the text lands in m_XmlSrc and ParseXmlFile merges it into m_AdvertList. Update then fills
 * in missing pictures one at a time, from the picture cache or the network. GetAdFromSlot draws on
 * rotations built on request and kept in m_AdSlots until a feed download clears them. The
 * downloads are coroutines that span frames, so m_IsDownloadingNewXML and m_IsDownloadingImage
 * keep a second one of the same kind from starting.
 */
#include "services/HouseAdManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/data/xml_read.h"
#include "platform/device/device_info.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/image_codec.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "platform/time/clock.h"
#include "platform/web/web.h"
#include "foundation/GameConstants.h"

namespace Vantrel::GameEngine {

using Manager = PluginInterface::HouseAdManager;

namespace {

constexpr const char* kTimeKey = "TimeOfLastAdvertUpdate";

bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    // An empty file sets the fail bit on s, not on in, so it still counts as read and gives an
    // empty string.
    return static_cast<bool>(in) || in.eof();
}

// Written aside and renamed over the old file, so a failed write never leaves half a cache.
bool WriteFileAtomically(const std::filesystem::path& p, std::string_view bytes) {
    auto tmp = p;
    // The temporary file sits beside its target, so the rename stays within one folder.
    tmp += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, p, ec);
    return !ec;
}

std::string AsciiDecode(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative values, which a plain
               // char above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Anything but a well-formed document (a captive portal's HTML page, an empty body, half a
// feed) is a failed download: it must not replace the good feed we have.
bool LooksLikeFeed(const std::string& text) {
    std::string root;
    // A page written as strict XHTML is well-formed too, so the root name has to be checked as
    // well.
    return eng::XmlPullReader::WellFormed(text, &root) && !EqualsNoCase(root, "html");
}

}  // namespace

// ---------------------------------------------------------------- slots

void HouseAdSlot::Reverse() { std::reverse(m_AdList.begin(), m_AdList.end()); }

// The cursor belongs to the kind, not to this slot, so asking one slot for an advert also moves
// the position the next slot starts from. Inactive (2) lies outside the two cursors and gets null.
HouseAdPtr HouseAdSlot::GetNextAdvert(AdvertType kind) {
    int k = static_cast<int>(kind);
    if (k < 0 || k >= static_cast<int>(currentAdIndex.size()) || m_AdList.empty()) {
        // a view that has no kind yet has no cursor to turn
        eng::Log::Error("MWHouseAdSlot: Advert list was empty");
        return nullptr;
    }
    if (!isFirstAdSet[k]) {
        currentAdIndex[k] = 0;
        isFirstAdSet[k] = true;
    }
    // The cursor may stand past the end, either after the last advert or because another slot's
    // list is longer. With the cursor at 3 and two adverts here, it returns to 0, advert 0 is
    // handed out and 1 is left for the next call.
    if (currentAdIndex[k] >= static_cast<int>(m_AdList.size()) || currentAdIndex[k] < 0) currentAdIndex[k] = 0;
    return m_AdList[static_cast<size_t>(currentAdIndex[k]++)];
}

// ---------------------------------------------------------------- manager

std::string Manager::HouseAdUrls::GetUrlForCurrentPlatform() {
    // a machine's own feed server (a test's, a staging one) goes in the setting; the build's
    // address is the "Keys" value
    if (auto setting = eng::Settings::Get("HOUSEADS_URL")) return *setting;
    return PluginInterface::GetKey("HouseAds/AndroidLink");
}

// Callers pass the advert's adURL, so an advert counts as installed only when that text is itself
// a package id.
bool Manager::VTCheckInstalledPackages::CheckInstalledPackage(std::string_view packageId) {
    return !packageId.empty() && eng::DeviceInfo::IsPackageInstalled(packageId);
}

void Manager::Awake() {
    SetPaths();
    // The owner must be set before the feed is published, because the methods of Feed use it
    // without a null check.
    feed_.owner = this;
    GameManager::houseAdFeed = &feed_;
}

void Manager::OnDestroy() {
    // Another manager may have registered its feed since; only our own pointer is withdrawn.
    if (GameManager::houseAdFeed == &feed_) GameManager::houseAdFeed = nullptr;
}

// Also called before each use of the cache file, so loading and saving do not depend on Awake
// having run.
void Manager::SetPaths() {
    cachePath = eng::Application::PersistentDataPath() / "HouseAds/";
    xmlCacheFilePath = cachePath / "advertCache.xml";
}

// "top_1.a" passes; "", "a/b" and "a..b" do not. Separators are refused, so the name cannot lead
// out of the cache folder.
bool Manager::IsSafeFileStem(std::string_view slotId) {
    if (slotId.empty() || slotId.find("..") != std::string_view::npos) return false;
    return std::all_of(slotId.begin(), slotId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// The version is part of the name: slot "top" at update time 12 is "top12.png", and at 13 it is
// "top13.png", so a new version does not pick up the old picture.
std::optional<std::filesystem::path> Manager::PictureFile(const HouseAd& ad) const {
    if (!IsSafeFileStem(ad.slotId)) return std::nullopt;
    return cachePath / (ad.slotId + std::to_string(ad.updateTime) + ".png");
}

// The cache is loaded on every call, before any network decision, so adverts are available while
// the download runs or if it fails. Force skips only the age test, not the need for an address.
void Manager::GetXMLFromServer(bool force) {
    LoadXmlFromCache();
    if (HouseAdUrls::GetUrlForCurrentPlatform().empty()) {
        // nothing to ask without an address: said once, and the cache still serves its adverts
        if (!m_WarnedNoAddress) {
            m_WarnedNoAddress = true;
            eng::Log::Warning("HouseAdManager: no feed address (HOUSEADS_URL); no house adverts are fetched");
        }
        return;
    }
    if (force || RequiresXmlUpdate()) StartCoroutine(DownloadXmlFromServer());
}

// The stored time is written only when a feed has been accepted, so after a failed download the
// update stays due. A feed 59 minutes old is kept; at 60 it is fetched again.
bool Manager::RequiresXmlUpdate() const {
    std::string stored = eng::Prefs::GetString(kTimeKey, "");
    if (stored.empty()) return true;
    eng::DateTime last;
    // a stored time we cannot read is as good as none
    if (!eng::TryParseDateTime(stored, last, eng::DateTimeKind::Utc)) return true;
    eng::DateTime now = eng::Clock::Current().UtcNow();
    return (now - last).TotalMinutes() >= MINUTES_BEFORE_XML_REFRESH;
}

void Manager::LoadXmlFromCache() {
    try {
        SetPaths();
        std::error_code ec;
        if (std::filesystem::exists(xmlCacheFilePath, ec)) {
            std::string text;
            if (!ReadFile(xmlCacheFilePath, text)) throw std::runtime_error("cache unreadable");
            m_XmlSrc = std::move(text);
        }
        // With no cache file, text already in memory from an earlier load or download is parsed
        // again; Merge keeps the adverts whose version has not changed.
        if (m_XmlSrc.empty()) {
            eng::Log::Info("HouseAdManager: XML Cache Not Found");
            return;
        }
        eng::Log::Info("XML = \n" + m_XmlSrc);
        ParseXmlFile();
        AdvertDataUpdated();
        if (!m_AdvertList) return;
        // by index: a listener may not change the list, but copies keep us safe if one does
        std::vector<HouseAdPtr> ads = *m_AdvertList;
        for (const HouseAdPtr& ad : ads) {
            // An advert without a usable file name skips the assignment and so keeps a picture it
            // holds in memory. Listeners are told either way, so they must expect an advert whose
            // image is still null.
            if (auto file = PictureFile(*ad)) ad->image = GetLocalImage(*file);
            AdvertImageDownloaded(ad->slotId);
        }
    } catch (const std::exception&) {
        eng::Log::Info("ADS UNAVAILABLE");
    }
}

bool Manager::PictureSizeAcceptable(std::span<const uint8_t> bytes) {
    auto dims = eng::ImageSize(bytes);
    if (!dims || dims->first <= 0 || dims->second <= 0 || dims->first > kMaxPictureSide || dims->second > kMaxPictureSide)
        return false;
    // The product is limited by the reply's length: 4096 x 4096 is 16,777,216 pixels and needs at
    // least 16,384 bytes.
    return static_cast<long long>(dims->first) * dims->second <= kMaxPixelsPerByte * static_cast<long long>(bytes.size());
}

// What the picture cache holds for a file: the picture decoded before when the file has not
// changed since, or its bytes when they declare a picture we take.
Manager::LocalPicture Manager::ReadLocalPicture(const std::filesystem::path& path) {
    LocalPicture local;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return local;
    local.exists = true;
    local.size = std::filesystem::file_size(path, ec);
    local.time = std::filesystem::last_write_time(path, ec);
    // Without a readable write time the file can be neither matched against decoded_ nor stored in
    // it, so it is decoded anew each time.
    local.stamped = !ec;
    if (auto it = decoded_.find(path.string());
        it != decoded_.end() && local.stamped && it->second.size == local.size && it->second.time == local.time) {
        local.picture = it->second.picture;
        return local;
    }
    std::string bytes;
    // The size is tested before reading, so an oversized file is never loaded. Bytes left empty
    // tell the callers that there is nothing to decode.
    if (local.size <= kMaxPictureBytes && ReadFile(path, bytes) &&
        PictureSizeAcceptable({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
        local.bytes = std::move(bytes);
    return local;
}

// Last step of both the blocking and the worker decode. A picture needs more than 20 pixels on
// both sides: 21 x 21 is kept, 300 x 20 is refused, and a refused file also loses its older entry
// in decoded_.
std::shared_ptr<eng::Texture2D> Manager::KeepLocalPicture(const std::filesystem::path& path, const LocalPicture& local,
                                                          std::shared_ptr<eng::Texture2D> pic) {
    if (!local.exists) return nullptr;
    if (!pic || pic->Width() <= 20 || pic->Height() <= 20) {
        decoded_.erase(path.string());
        eng::Log::Error("HouseAdManager.GetLocalImage() - Error loading image: " + path.string());
        return nullptr;
    }
    // Size and time are those taken before the decode, so a file rewritten meanwhile fails the
    // comparison next time and is read again.
    if (local.stamped) decoded_[path.string()] = CachedPicture{local.size, local.time, pic};
    return pic;
}

// Decodes before returning, so the caller waits for it; DownloadImageForAdvert does the same work
// through a worker.
std::shared_ptr<eng::Texture2D> Manager::GetLocalImage(const std::filesystem::path& path) {
    LocalPicture local = ReadLocalPicture(path);
    if (local.picture) return local.picture;
    std::shared_ptr<eng::Texture2D> pic;
    if (!local.bytes.empty())
        pic = eng::DecodeImage({reinterpret_cast<const uint8_t*>(local.bytes.data()), local.bytes.size()});
    return KeepLocalPicture(path, local, std::move(pic));
}

// updatetime, hd, x, y and active must be present, though the first, x and y may be empty. A
// missing slotid, adurl or imgurl just becomes an empty string.
std::optional<HouseAdPtr> Manager::GetAdFromCurrentNode(const eng::XmlPullReader& reader) {
    auto ad = std::make_shared<HouseAd>();
    auto updatetime = reader.Attribute("updatetime");
    auto hd = reader.Attribute("hd");
    auto x = reader.Attribute("x");
    auto y = reader.Attribute("y");
    auto active = reader.Attribute("active");
    ad->slotId = reader.Attribute("slotid").value_or("");
    ad->adURL = reader.Attribute("adurl").value_or("");
    ad->imageURL = reader.Attribute("imgurl").value_or("");
    // the device is asked for every element read, also for one the merge then drops
    ad->gameInstalled = VTCheckInstalledPackages::CheckInstalledPackage(ad->adURL);
    if (!updatetime || !hd || !x || !y || !active) return std::nullopt;
    // An empty number keeps the default: updatetime="" means version 0, while updatetime="abc"
    // rejects the element.
    if (!updatetime->empty() && !eng::TryParseInt(*updatetime, ad->updateTime)) return std::nullopt;
    if (!x->empty() && !eng::TryParseFloat(*x, ad->x)) return std::nullopt;
    if (!y->empty() && !eng::TryParseFloat(*y, ad->y)) return std::nullopt;
    // Both flags compare exact text: "True" is not HD, and active="true" is not active.
    ad->HD = *hd == "true";
    ad->active = *active == "1";
    return ad;
}

// Versions are compared for equality, not order. With "top" at 5 in the list, another "top" at 5
// is dropped and the old advert keeps its picture; "top" at 6 takes its place without a picture,
// which Update then fetches.
void Manager::Merge(HouseAdPtr ad) {
    auto& list = *m_AdvertList;
    bool sameSlot = false;
    for (auto& existing : list) {
        if (existing->slotId != ad->slotId) continue;
        sameSlot = true;
        if (existing->updateTime == ad->updateTime) continue;  // we have this version, picture and all
        existing = std::move(ad);
        // The advert has been moved from, so the loop must not go on to read it.
        return;
    }
    if (!sameSlot) list.push_back(std::move(ad));
}

void Manager::ParseXmlFile() {
    if (m_XmlSrc.empty()) {
        eng::Log::Error(eng::Format("{0}: Unable to parse xml file.", ToString()));
        return;
    }
    // An unset list means that no feed has been parsed yet; Update and GetAdvertAtSlot test for
    // that.
    if (!m_AdvertList) m_AdvertList.emplace();
    eng::XmlPullReader reader(m_XmlSrc);
    while (reader.Read()) {
        if (!reader.IsStartElement() || reader.Name() != "ad") continue;
        auto ad = GetAdFromCurrentNode(reader);
        if (!ad) {
            eng::Log::Error(eng::Format("{0}: Unable to parse xml file.", ToString()));
            // One bad element ends the parse, but the adverts merged before it stay in the list.
            return;
        }
        Merge(std::move(*ad));
    }
    if (reader.Failed()) eng::Log::Error(eng::Format("{0}: Unable to parse xml file.", ToString()));
}

// The flag is raised before the first wait, so a call made during the pause or the download ends
// at once.
eng::Routine Manager::DownloadXmlFromServer() {
    if (m_IsDownloadingNewXML) co_return;
    m_IsDownloadingNewXML = true;
    co_await GameConstants::waitForTwoSeconds;
    std::string address = HouseAdUrls::GetUrlForCurrentPlatform();
    // The query part of the address is kept out of the log.
    eng::Log::Info("HouseAdUrls.GetUrlForCurrentPlatform() = " + eng::StripQuery(address));
    auto fetch = StartCoroutine(DownloadXML(address + "/true"));
    co_await fetch;
    eng::Log::Info("XML = " + m_XmlSrc);
    // A failed download leaves the earlier text in m_XmlSrc, so this may parse the old feed again;
    // the error is logged only when there has never been any text.
    if (!m_XmlSrc.empty()) ParseXmlFile();
    else eng::Log::Error("Advert XML source was empty! From link: " + eng::StripQuery(address) + "/true");
    // every slot is rebuilt from the new list at its next request
    if (!m_AdSlots) m_AdSlots.emplace();
    m_AdSlots->clear();
    m_IsDownloadingNewXML = false;
    // Called after failures too. By now the list is merged, the slots are cleared and the flag is
    // down, so the handler may ask for adverts or start another fetch.
    if (OnAdsFetched) OnAdsFetched();
}

eng::Routine Manager::DownloadXML(std::string address) {
    // The caller appends "/true", so an empty base address arrives here as "/true".
    if (address.empty() || address == "/true") {
        eng::Log::Error("HouseAdManager: Xml download string was empty");
        co_return;
    }
    eng::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = RequestTimeoutSeconds;
    request.maxReplyBytes = kMaxFeedBytes;
    auto op = eng::Web::Send(request);
    auto wait = eng::WaitFor(op);
    co_await wait;
    std::string logged = eng::StripQuery(address);
    // the country is the server's word on where we are, whatever the body turned out to be
    if (std::string country = op->Header("IP_COUNTRY"); !country.empty()) m_CountryCode = country;
    if (!op->Succeeded()) {
        eng::Log::Error("Xml Download Error(" + logged + "): " + op->Error());
        co_return;
    }
    // Converted before the check, so the text that is checked, parsed and cached is the same.
    std::string text = AsciiDecode(op->Text());
    if (!LooksLikeFeed(text)) {
        eng::Log::Error("Xml Download Error(" + logged + "): the reply is not an advert feed");
        co_return;
    }
    // Nothing is replaced until the reply has passed each check above; an early return leaves the
    // old text, the cache file and the stored time as they were.
    m_XmlSrc = text;
    downloaded = true;
    eng::Prefs::SetString(kTimeKey, eng::DateTimeToString(eng::Clock::Current().UtcNow()));
    eng::Prefs::Save();
    eng::Log::Info("HouseAdManager xml = " + text);
    SetPaths();
    std::error_code ec;
    std::filesystem::create_directories(cachePath, ec);
    // A failed write costs only the cache: the feed in memory is still used.
    if (ec || !WriteFileAtomically(xmlCacheFilePath, text))
        eng::Log::Warning("HouseAdManager: cannot write " + xmlCacheFilePath.string());
    AdvertDataUpdated();
}

// Adverts are tried in list order, and one waiting for its retry time is passed over so that it
// does not hold up those behind it. Nothing starts while a feed or another picture is being
// fetched.
void Manager::Update() {
    if (m_IsDownloadingNewXML || m_IsDownloadingImage || !m_AdvertList) return;
    double now = eng::Time::GameTime();
    for (const HouseAdPtr& ad : *m_AdvertList) {
        if (!ad->active || ad->image || ad->retryAt > now) continue;
        StartCoroutine(DownloadImageForAdvert(ad));
        return;
    }
}

// The pauses run 10, 20, 40, 80, 160, 320 and then 600 seconds, since 640 is capped. The time is
// on the same game clock that Update compares with.
void Manager::PictureFailed(HouseAd& ad) {
    ad.retryDelay = ad.retryDelay <= 0 ? kFirstRetrySeconds : std::min(ad.retryDelay * 2, kLongestRetrySeconds);
    ad.retryAt = eng::Time::GameTime() + ad.retryDelay;
}

// Holds its own pointer to the advert, which therefore survives the waits even if Merge replaces
// it in the list. Each exit after the flag is raised must lower it again, or Update would start no
// more pictures.
eng::Routine Manager::DownloadImageForAdvert(HouseAdPtr ad) {
    if (m_IsDownloadingImage || !ad->active || ad->image) co_return;
    m_IsDownloadingImage = true;
    auto file = PictureFile(*ad);
    if (file) {
        // the cached file is decoded on a worker too, off the frame
        LocalPicture local = ReadLocalPicture(*file);
        std::shared_ptr<eng::Texture2D> pic = local.picture;
        if (!pic && !local.bytes.empty()) {
            auto decode = eng::DecodeImageAsync(std::move(local.bytes));
            auto decoded = eng::WaitFor(decode);
            co_await decoded;
            pic = decode->Picture();
        }
        // The bytes may have been moved out by now; KeepLocalPicture reads only the existence,
        // size and time. If it returns null, the picture is fetched from the network below.
        if (!local.picture) pic = KeepLocalPicture(*file, local, std::move(pic));
        if (pic) {
            ad->image = pic;
            m_IsDownloadingImage = false;
            co_return;
        }
    } else if (refusedSlotIds_.insert(ad->slotId).second) {
        eng::Log::Warning("HouseAdManager: slot id '" + ad->slotId +
                          "' is not a plain file name; its picture is kept in memory only");
    }
    // An empty path tells the download not to save the picture.
    auto fetch = StartCoroutine(DownloadImageToAdvert(ad, file.value_or(std::filesystem::path{})));
    co_await fetch;
    m_IsDownloadingImage = false;
}

// Each failure goes through PictureFailed and leaves the image null, which is what makes Update
// try again later.
eng::Routine Manager::DownloadImageToAdvert(HouseAdPtr ad, std::filesystem::path savePath) {
    if (!eng::Web::IsWebUrl(ad->imageURL)) {
        eng::Log::Error("Image Download error: the picture address is not http or https");
        PictureFailed(*ad);
        co_return;
    }
    eng::HttpRequest request;
    request.url = ad->imageURL;
    request.timeoutSeconds = RequestTimeoutSeconds;
    request.maxReplyBytes = kMaxPictureBytes;
    auto op = eng::Web::Send(request);
    auto wait = eng::WaitFor(op);
    co_await wait;
    if (!op->Succeeded()) {
        eng::Log::Error("Image Download error: " + op->Error());
        PictureFailed(*ad);
        co_return;
    }
    std::shared_ptr<eng::Texture2D> pic;
    if (PictureSizeAcceptable(op->Bytes())) {
        // decoded on a worker: a large picture would otherwise stall the frame it lands in
        auto decode = eng::DecodeImageAsync(op->Text(), ad->slotId);
        auto decoded = eng::WaitFor(decode);
        co_await decoded;
        pic = decode->Picture();
    }
    if (!pic) {
        eng::Log::Error("Image Download error: the reply is not a picture we accept");
        PictureFailed(*ad);
        co_return;
    }
    // Set before the file is written, so a failed write does not lose the picture.
    ad->image = pic;
    ad->retryDelay = 0;
    if (!savePath.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cachePath, ec);
        // Stored as PNG whatever format arrived, in keeping with the ".png" name.
        if (ec || !WriteFileAtomically(savePath, eng::EncodeToPNG(*pic)))
            eng::Log::Warning("HouseAdManager: cannot write " + savePath.string());
    }
    AdvertImageDownloaded(ad->slotId);
}

HouseAdPtr Manager::GetAdFromSlot(const std::string& slotName, AdvertType kind) {
    // GetAdsWithSlotID gives a slot on every path, possibly an empty one, for which GetNextAdvert
    // returns null.
    return GetAdsWithSlotID(slotName)->GetNextAdvert(kind);
}

std::shared_ptr<HouseAdSlot> Manager::GetAdsWithSlotID(const std::string& slotName) {
    if (!m_AdSlots) {
        m_AdSlots.emplace();
        return std::make_shared<HouseAdSlot>(slotName);
    }
    // Built slots are found by exact name, whereas adverts below match when their slot id contains
    // the name: "top" takes both "top_1" and "desktop".
    for (const auto& slot : *m_AdSlots)
        if (slot->Name == slotName) return slot;
    auto slot = std::make_shared<HouseAdSlot>(slotName);
    if (m_AdvertList) {
        std::vector<HouseAdPtr> candidates, all;
        for (const HouseAdPtr& ad : *m_AdvertList) {
            if (ad->slotId.find(slotName) == std::string::npos) continue;
            all.push_back(ad);
            if (!ad->gameInstalled) candidates.push_back(ad);
        }
        // only when every advert of the slot is for an installed game do we show those
        const auto& taken = candidates.empty() ? all : candidates;
        for (const HouseAdPtr& ad : taken) {
            if (ad->defaultAd) slot->DefaultAdvert = ad;
            else slot->AddAdvert(ad);
        }
    }
    // Adverts were added in list order, so A, B, C is dealt out as C, B, A.
    slot->Reverse();
    // Kept as built: a game installed later changes the choice only after DownloadXmlFromServer
    // has cleared the slots.
    m_AdSlots->push_back(slot);
    return slot;
}

// Looks at the list directly and moves no cursor. The first match decides: if its picture is
// missing and null images are not allowed, the result is null even when a later match has one.
HouseAdPtr Manager::GetAdvertAtSlot(const std::string& slotName, bool allowNullImage) {
    if (!m_AdvertList) return nullptr;
    for (const HouseAdPtr& ad : *m_AdvertList) {
        if (ad->slotId.find(slotName) == std::string::npos) continue;
        if (!ad->image && !allowNullImage) {
            eng::Log::Info("HouseAdManager: HouseAd slot found for id '" + slotName +
                           "' but no image has downloaded yet.");
            return nullptr;
        }
        return ad;
    }
    eng::Log::Info("MWHouseManager: Failed to find a matching HouseAd slot for Id '" + slotName + "'.");
    return nullptr;
}

void Manager::AdvertDataUpdated() {
    // Works on a copy, so a listener may add or remove listeners while it runs; the change counts
    // from the next notification.
    auto listeners = advertDataUpdated;
    for (auto& f : listeners)
        if (f) f();
}

void Manager::AdvertImageDownloaded(const std::string& slotId) {
    // Copied for the same reason. The slot id is a reference into the advert, which callers must
    // keep alive until this returns.
    auto listeners = advertImageDownloaded;
    for (auto& f : listeners)
        if (f) f(slotId);
}

}  // namespace Vantrel::GameEngine
