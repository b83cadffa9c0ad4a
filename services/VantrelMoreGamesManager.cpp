/*
 * Fills a screen with tiles for other games, taken from a JSON feed. A routine begun in Start
 * makes a pass every second: without a feed it tries the cached copy and then the server, and with
 * one it fetches missing pictures one at a time until gotImages is set. SetUp turns the feed into
 * records and tiles a single time, and each tile shares its record with the download code, so a
 * picture stored later reaches it. OnUpdate works out gotImages and listens only between Show and
 * Hide.
 */
#include "services/VantrelMoreGamesManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/GameConstants.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/data/json_read.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/render/image_codec.h"
#include "platform/render/texture.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/web.h"
#include "services/AdRenderer.h"
#include "services/ConsentForm.h"
#include "services/PluginInterface.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

using HouseAds = PluginInterface::HouseAdManager;

namespace {

// Reads in binary, so picture bytes pass through unchanged. It returns false when the file cannot
// be opened, and out then keeps its old value.
bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Written aside and renamed over the old file, so a failed write never leaves half a file.
bool WriteAtomically(const std::string& path, std::string_view bytes) {
    // The temporary file sits beside the target, which keeps the rename within one file system.
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Copies one value only if the key exists and has the right JSON type; otherwise out keeps its
// default. The text "5" does not fill an int, a 1 does not fill a bool, and the integer 3000000000
// is passed over because it does not fit an int.
template <class T, class J>
void Field(const J& entry, const char* key, T& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->template get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (it->is_number_integer()) {
            auto v = it->template get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
        }
    } else {
        if (it->is_number()) out = it->template get<float>();
    }
}

}  // namespace

// ---------------------------------------------------------------- feed text

std::optional<std::vector<VTHouseAd>> MGJsonHelper::FromJson(std::string_view text) {
    // No value means the text is not a feed at all, while a feed with an empty "slots" array gives
    // an empty list. Callers use this difference to decide whether a text may be cached.
    auto tree = eng::ReadJson(text);
    if (!tree || !tree->is_object()) return std::nullopt;
    auto slots = tree->find("slots");
    if (slots == tree->end() || !slots->is_array()) return std::nullopt;
    std::vector<VTHouseAd> out;
    for (const auto& entry : *slots) {
        // An entry that is not an object still adds a record with default values, so the list
        // keeps the length and order of the feed.
        VTHouseAd ad;
        if (entry.is_object()) {
            Field(entry, "hd", ad.hd);
            Field(entry, "active", ad.active);
            Field(entry, "defaultad", ad.defaultad);
            Field(entry, "updatetime", ad.updatetime);
            Field(entry, "x", ad.x);
            Field(entry, "y", ad.y);
            Field(entry, "slotid", ad.slotid);
            Field(entry, "adurl", ad.adurl);
            Field(entry, "imgurl", ad.imgurl);
        }
        out.push_back(std::move(ad));
    }
    return out;
}

// ---------------------------------------------------------------- tile

const std::vector<SiblingGame>& VantrelMoreGamesRenderer::SiblingGames() {
    // the studio's games with a title of their own on the tile; any other shows "NEW!"
    static const std::vector<SiblingGame> games = {
        {"com.vantrel.skyhopper", "SKY HOPPER", {0.35f, 0.75f, 1, 1}, 40},
        {"com.vantrel.puzzlepets", "PUZZLE PETS", {1, 0.6f, 0.8f, 1}, 0},
        {"com.vantrel.kartblast", "KART BLAST", {1, 0.45f, 0.2f, 1}, 40},
    };
    return games;
}

void VantrelMoreGamesRenderer::Start() {
    if (auto* b = adButton.Get()) b->onClick.AddListener([this] { Click(); });
}

void VantrelMoreGamesRenderer::OnEnable() {
    // The picture is taken from the shared record whenever the tile is enabled, so one that
    // arrived while the tile was disabled shows then.
    if (advert && advert->image)
        if (auto* img = adImage.Get()) img->picture = advert->image;
}

void VantrelMoreGamesRenderer::SetAdvert(HouseAdPtr record) {
    advert = std::move(record);
    auto* label = nameText.Get();
    if (!label) return;
    // Set before the search, so a record without a matching game, or no record at all, leaves this
    // text in place.
    label->text = "NEW!";
    if (!advert) return;
    for (const auto& game : SiblingGames()) {
        // For the studio's own games adURL holds a package id, which is compared whole.
        if (game.packageId != advert->adURL) continue;
        label->text = game.title;
        label->color = game.color;
        // A size of 0, as PUZZLE PETS has, keeps the label's own size.
        if (game.fontSize > 0) label->fontSize = game.fontSize;
        return;
    }
}

void VantrelMoreGamesRenderer::Click() {
    eng::Log::Info("MORE GAMES CLICKED");
    if (!advert) return;
    AnalyticsLogger::LogEvent("More_Games", "Clicked", advert->slotId);
    HouseAdInterface::OpenHouseAdUrl(advert->adURL, advert->slotId);
}

// ---------------------------------------------------------------- screen

std::string VantrelMoreGamesManager::FeedAddress() {
    auto host = eng::Settings::Get("MOREGAMES_HOST");
    // An empty result means there is no feed host; DownloadFromServer tests for it before sending
    // anything.
    if (!host || host->empty()) return {};
    std::string h = *host;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h + "/ad/71.json";
}

eng::Vector2 VantrelMoreGamesManager::TilePosition(int j) {
    static constexpr float kColumns[3] = {3, 247, 493};
    // Tiles start at the second cell, so the first cell of the grid stays free. Tile 0 is cell 1
    // at (247, -230), tile 1 is cell 2 at (493, -230), and tile 2 is cell 3, which opens the next
    // row at (3, -530).
    int cell = j + 1;
    return {kColumns[cell % 3], -230.0f - 300.0f * static_cast<float>(cell / 3)};
}

void VantrelMoreGamesManager::Awake() {
    // A name that is already set is kept; SetUp compares it with the feed to leave out this game
    // itself.
    if (packageName.empty()) packageName = PluginInterface::GetPackageName();
    SetPaths();
}

void VantrelMoreGamesManager::Start() {
    if (auto* b = backButton.Get()) b->onClick.AddListener([this] { BackButtonOnClick(); });
    feed_ = StartCoroutine(PeriodicallyTryGettingJSON());
}

void VantrelMoreGamesManager::SetPaths() {
    cachePath = (eng::Application::PersistentDataPath() / "HouseAds/").string();
    jsonCacheFilePath = cachePath + "moreGames.json";
}

void VantrelMoreGamesManager::Show() {
    IMenu::Show();
    // Showing the screen twice without a Hide must not add a second listener, since only the
    // latest token is kept for removal.
    if (!listening_) {
        updateToken_ = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
        listening_ = true;
    }
    StartCoroutine(AnimatedShow());
    AnalyticsLogger::LogScreenEvent("MoreGames");
}

void VantrelMoreGamesManager::Hide() {
    if (listening_) {
        MenuManager::onUpdate.RemoveListener(updateToken_);
        listening_ = false;
    }
    IMenu::Hide();
}

void VantrelMoreGamesManager::OnDestroy() {
    // The listener captures this object, so it has to go even when the screen is destroyed without
    // a Hide.
    if (listening_) MenuManager::onUpdate.RemoveListener(updateToken_);
    listening_ = false;
}

void VantrelMoreGamesManager::OnUpdate() {
    // With no records, gotImages is left alone; otherwise an empty list would count as complete
    // and end the periodic routine too early.
    if (adverts.empty()) return;
    bool all = true;
    for (const auto& ad : adverts) all = all && ad->image != nullptr;
    gotImages = all;
}

void VantrelMoreGamesManager::GetMoreGames(bool force) {
    // The cache comes first: when it yields a feed, cacheExists is set and the download started
    // below ends at its first test.
    LoadFromCache();
    if (force) StartCoroutine(DownloadFromServer());
}

void VantrelMoreGamesManager::LoadFromCache() {
    SetPaths();
    std::error_code ec;
    if (std::filesystem::exists(jsonCacheFilePath, ec)) {
        std::string text;
        if (ReadWhole(jsonCacheFilePath, text)) {
            // The text is parsed once just to check it, and only a readable feed replaces
            // adString.
            if (MGJsonHelper::FromJson(text)) {
                adString = std::move(text);
            } else {
                // not a feed (a portal page from an older build, a torn write): fetch a good one
                eng::Log::Warning(eng::Format("{0}: the cached feed does not read; it is fetched again", ToString()));
                std::filesystem::remove(jsonCacheFilePath, ec);
            }
        }
    }
    // Tests the member and not the file, so a feed downloaded earlier in this session also passes.
    if (adString.empty()) {
        eng::Log::InfoF("{0}: JSON Cache Not Found", ToString());
        return;
    }
    downloadedJson = true;
    cacheExists = true;
    // SetUp has to run before the loop, because it creates the records that the pictures are
    // stored in.
    SetUp();
    for (const auto& ad : adverts)
        if (auto file = PictureFile(*ad)) ad->image = GetLocalImage(*file);
}

std::optional<std::string> VantrelMoreGamesManager::PictureFile(const HouseAd& ad) const {
    // The slot id comes from the feed and becomes part of a path, so one that is not a plain file
    // stem gets no file.
    if (!HouseAds::IsSafeFileStem(ad.slotId)) return std::nullopt;
    // The update time is part of the name: slot "a" at time 12 is "a12.png" and at time 13
    // "a13.png", so a changed advert does not pick up its old picture.
    return cachePath + ad.slotId + std::to_string(ad.updateTime) + ".png";
}

std::shared_ptr<eng::Texture2D> VantrelMoreGamesManager::GetLocalImage(const std::string& path) {
    std::error_code ec;
    // A file that is not there is the normal case before the first download and returns null
    // without an error line.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string bytes;
    std::shared_ptr<eng::Texture2D> pic;
    // The size is checked before the file is read, so an oversized one never gets into memory.
    if (std::filesystem::file_size(path, ec) <= HouseAds::kMaxPictureBytes && !ec && ReadWhole(path, bytes)) {
        std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // The dimensions are read from the encoded data first, so a small file that would unpack
        // to a huge picture is not decoded.
        auto dims = eng::ImageSize(view);
        if (dims && dims->first <= HouseAds::kMaxPictureSide && dims->second <= HouseAds::kMaxPictureSide)
            pic = eng::DecodeImage(view);
    }
    // Both sides must be over 20 pixels: 21 by 21 passes, 20 by 300 is refused.
    if (!pic || pic->Width() <= 20 || pic->Height() <= 20) {
        eng::Log::Error(eng::Format("{0}: VTMGManager.GetLocalImage() - Error loading image: ", ToString()) + path);
        return nullptr;
    }
    return pic;
}

void VantrelMoreGamesManager::SetUp() {
    eng::Log::Info("AD STRING: - : " + adString);
    // Once tiles exist, later calls change nothing, so calling this after both a cache load and a
    // download cannot double them.
    if (adString.empty() || tilesMade_) return;
    auto list = MGJsonHelper::FromJson(adString);
    if (!list) return;
    m_AdList = std::move(*list);
    numberOfGames = kTileCount;
    // The limit applies before this game is taken out. If it is among the first kTileCount
    // entries, the screen has one tile fewer and no later entry moves up.
    const size_t looked = std::min(m_AdList.size(), static_cast<size_t>(numberOfGames));
    for (size_t i = 0; i < looked; ++i)
        if (m_AdList[i].adurl != packageName) _tempAdList.push_back(m_AdList[i]);
    tilesMade_ = true;
    adPosY = -230;
    eng::GameObject* holder = contentHolder.Get();
    for (size_t j = 0; j < _tempAdList.size(); ++j) {
        const VTHouseAd& e = _tempAdList[j];
        // Shared between the adverts list and the tile, so a picture downloaded later shows up in
        // both.
        auto record = std::make_shared<HouseAd>();
        record->HD = e.hd;
        record->active = e.active;
        record->defaultAd = e.defaultad;
        record->updateTime = e.updatetime;
        record->x = e.x;
        record->y = e.y;
        record->slotId = e.slotid;
        record->adURL = e.adurl;
        record->imageURL = e.imgurl;
        adverts.push_back(record);
        // The record is already in the list, so pictures are still fetched for it when there is no
        // prefab or holder to build a tile with.
        if (!houseAdPrefab || !holder) continue;
        eng::Vector2 pos = TilePosition(static_cast<int>(j));
        adPosX = pos.x;
        adPosY = pos.y;
        eng::GameObject* tile = eng::Instantiate(houseAdPrefab, &holder->transform());
        tile->SetName("Game" + std::to_string(j + 1));
        eng::RectTransform::Of(tile)->anchoredPosition = pos;
        tile->transform().SetLocalScale({4.5f, 4.5f, 4.5f});
        houseAd = tile;
        if (auto* r = tile->GetComponentInChildren<VantrelMoreGamesRenderer>(true)) r->SetAdvert(record);
    }
}

// ---------------------------------------------------------------- routines

eng::Routine VantrelMoreGamesManager::PeriodicallyTryGettingJSON() {
    for (;;) {
        if (downloadedJson) {
            // The routine ends for good here, once OnUpdate has found a picture on every record.
            if (gotImages) co_return;
            // a copy: a finished download may not change the list, but keep the walk safe
            std::vector<HouseAdPtr> records = adverts;
            // DownloadImageForAdvert tests the flag again itself, so starting several of them in
            // one pass still leads to one download at a time.
            for (const auto& record : records)
                if (!record->image && !isDownloadingImg) StartCoroutine(DownloadImageForAdvert(record));
        } else if (!gotImages && VideoRewardManager::IsOnline() && !settingUp) {
            // settingUp keeps this from running again once a fetch has begun or the feed host is
            // known to be missing.
            GetMoreGames(true);
        }
        co_await GameConstants::waitForOneSecond;
    }
}

eng::Routine VantrelMoreGamesManager::DownloadFromServer() {
    if (cacheExists) co_return;
    if (FeedAddress().empty() && !settingUp) {
        // a build without a feed host has nothing to fetch: said once, never tried again
        settingUp = true;
        eng::Log::WarningF("{0}: no feed host (MOREGAMES_HOST); the screen has no games", ToString());
        co_return;
    }
    eng::Log::InfoF("{0}: YO DOWNLOAD FROM SERVER BRO!", ToString());
    // The periodic routine calls every second while this one waits two, so calls overlap; the
    // later ones stop here.
    if (isDownloadingNew) co_return;
    isDownloadingNew = true;
    co_await GameConstants::waitForTwoSeconds;
    eng::Log::Info(eng::Format("{0}: settingUp = ", ToString()) + (settingUp ? "True" : "False"));
    if (!settingUp) {
        settingUp = true;
        // Waits for the whole fetch, because DownloadJSON only stores the text and the tiles are
        // made from it below.
        auto fetch = StartCoroutine(DownloadJSON(FeedAddress()));
        co_await fetch;
    }
    if (!adString.empty()) SetUp();
    else eng::Log::Error(eng::Format("{0}: JSON Source was empty! From link: ", ToString()) + eng::StripQuery(FeedAddress()));
    isDownloadingNew = false;
}

// The address is taken by value, so the routine owns its text across the wait after the caller's
// temporary is gone.
eng::Routine VantrelMoreGamesManager::DownloadJSON(std::string address) {
    if (address.empty()) {
        eng::Log::ErrorF("{0}: Json download string was empty", ToString());
        co_return;
    }
    eng::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = HouseAds::RequestTimeoutSeconds;
    // Limits on time and reply size keep a slow or endless answer from holding up the routine or
    // filling memory.
    request.maxReplyBytes = HouseAds::kMaxFeedBytes;
    auto op = eng::Web::Send(request);
    auto wait = eng::WaitFor(op);
    co_await wait;
    if (!op->Succeeded()) co_return;
    std::string text(op->Text());
    // only a feed is kept: a cached reply is never fetched again
    if (!MGJsonHelper::FromJson(text)) {
        eng::Log::Error(eng::Format("{0}: the reply is not a more-games feed: ", ToString()) + eng::StripQuery(address));
        co_return;
    }
    // Set only after the text has proved to be a feed; the periodic routine then turns from the
    // feed to the pictures.
    downloadedJson = true;
    adString = text;
    eng::Log::Info("JSON = " + text);
    SetPaths();
    std::error_code ec;
    // A failed write costs only the cached copy; the feed in memory still serves this session.
    std::filesystem::create_directories(cachePath, ec);
    if (ec || !WriteAtomically(jsonCacheFilePath, text))
        eng::Log::Warning(eng::Format("{0}: cannot write ", ToString()) + jsonCacheFilePath);
}

eng::Routine VantrelMoreGamesManager::DownloadImageForAdvert(HouseAdPtr record) {
    // These tests come before the flag is set, so leaving here does not disturb a download that
    // another call has under way.
    if (isDownloadingImg || !record->active || record->image) co_return;
    isDownloadingImg = true;
    auto file = PictureFile(*record);
    if (file) {
        // A picture already on disk is used without a request, and the flag is cleared on this
        // path too, or no further picture could start.
        if (auto local = GetLocalImage(*file)) {
            record->image = local;
            isDownloadingImg = false;
            co_return;
        }
    }
    eng::Log::Info(eng::Format("{0}: Download Images = ", ToString()) + record->adURL);
    // Without an acceptable file name the save path is empty: the picture is still fetched and
    // shown but not kept on disk.
    auto fetch = StartCoroutine(DownloadImageToAd(record, file.value_or(std::string{})));
    co_await fetch;
    isDownloadingImg = false;
}

// Leaves the picture on the record when it succeeds. On failure the record stays without one, so a
// later pass of the periodic routine asks again.
eng::Routine VantrelMoreGamesManager::DownloadImageToAd(HouseAdPtr record, std::string savePath) {
    std::string error;
    std::shared_ptr<eng::Texture2D> pic;
    if (!eng::Web::IsWebUrl(record->imageURL)) {
        error = "the picture address is not http or https";
    } else {
        eng::HttpRequest request;
        request.url = record->imageURL;
        request.timeoutSeconds = HouseAds::RequestTimeoutSeconds;
        request.maxReplyBytes = HouseAds::kMaxPictureBytes;
        auto op = eng::Web::Send(request);
        auto wait = eng::WaitFor(op);
        co_await wait;
        if (!op->Succeeded()) {
            error = op->Error();
        } else {
            auto bytes = op->Bytes();
            auto dims = eng::ImageSize(bytes);
            // Checked before decoding, like the files on disk, and sides of zero are refused as
            // well.
            if (dims && dims->first > 0 && dims->second > 0 && dims->first <= HouseAds::kMaxPictureSide &&
                dims->second <= HouseAds::kMaxPictureSide)
                pic = eng::DecodeImage(bytes, record->slotId);
            if (!pic) error = "the reply is not a picture we accept";
        }
    }
    if (!pic) {
        eng::Log::Info(eng::Format("{0}: imgDownloadAttempts = ", ToString()) + std::to_string(imgDownloadAttempts));
        // The count is shared by all pictures and is not reset by a success. Failures 1 to 10 only
        // leave an info line; the 11th logs the error and starts the count again at 0.
        if (++imgDownloadAttempts > 10) {
            eng::Log::Error(eng::Format("{0}: Image Download Error: ", ToString()) + error);
            imgDownloadAttempts = 0;
        }
        co_return;
    }
    // Stored before the file is written, so a full or read-only disk does not keep the picture
    // from the tile.
    record->image = pic;
    if (!savePath.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cachePath, ec);
        // The picture is encoded again as PNG whatever format arrived, which matches the ending
        // PictureFile gives the name.
        if (ec || !WriteAtomically(savePath, eng::EncodeToPNG(*pic)))
            eng::Log::Warning(eng::Format("{0}: cannot write ", ToString()) + savePath);
    }
}

eng::Routine VantrelMoreGamesManager::AnimatedShow() {
    // While this is set BackButtonOnClick ignores presses, so the screen cannot start closing
    // halfway through opening.
    _animating = true;
    float seconds = 0;
    if (auto* p = centerPanelAnimation.Get()) {
        p->Show();
        // The panel's speed is used as a length in seconds; without a panel the wait is zero
        // seconds.
        seconds = p->speed;
    }
    co_await eng::WaitForSeconds(seconds);
    _animating = false;
}

eng::Routine VantrelMoreGamesManager::AnimatedHide(std::function<void()> finish) {
    AudioManager::PlaySound("Menu Back");
    _animating = true;
    float seconds = 0;
    if (auto* p = centerPanelAnimation.Get()) {
        p->Hide();
        seconds = p->speed;
    }
    co_await eng::WaitForSeconds(seconds);
    // Cleared before finish runs, so whatever finish does finds the screen no longer animating.
    _animating = false;
    if (finish) finish();
}

void VantrelMoreGamesManager::BackButtonOnClick() {
    // A second press during the closing animation stops here, so the way back to the main menu is
    // not run twice.
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([this] {
        AnalyticsLogger::LogEvent("MoreGames", "ButtonClicked", "MainMenu");
        // Runs after the animation, when the panel is put in its hidden state before the router
        // switches to the main menu.
        if (auto* p = centerPanelAnimation.Get()) p->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* router = MenuManager::instance.Get()) {
            router->HideAllMenus();
            router->DisplayMainMenu();
        }
    }));
}

}  // namespace Vantrel::GameEngine
