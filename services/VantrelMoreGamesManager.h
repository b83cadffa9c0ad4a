#pragma once
// The more-games screen: a grid of up to six tiles for the studio's other games, read from a
// JSON feed ("/ad/71.json" on the host in the setting MOREGAMES_HOST) that is fetched once and
// then kept in "HouseAds/moreGames.json" for good; the pictures are fetched one at a time into
// the same picture cache the house adverts use. The screen also holds the free-coins tile.
//
// A reply is cached only when it reads as an object with a "slots" array, and a cache file that
// does not read so counts as absent: one captive-portal page must not break the screen for
// good. Slot ids name cache files only when they are plain file names, pictures come only over
// http or https under the house adverts' caps, and package ids are checked before they go into
// a store link.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/IMenu.h"
#include "platform/core/template.h"
#include "platform/routines/routine.h"
#include "platform/ui/UiEvent.h"
#include "services/HouseAdManager.h"

class UIPopup;
namespace eng {
class Button;
class Image;
class Label;
class Texture2D;
}  // namespace eng

namespace Vantrel::GameEngine {

// One feed entry as read; keys match the field names.
struct VTHouseAd {
    bool hd = false;
    bool active = false;
    bool defaultad = false;
    int updatetime = 0;
    float x = 0, y = 0;
    std::string slotid, adurl, imgurl;
    std::shared_ptr<eng::Texture2D> image;
};

struct MGJsonHelper {
    // The "slots" array of a JSON object; a missing key or a value of the wrong type keeps the
    // field's default, unknown keys are ignored. None when the text is not such an object.
    static std::optional<std::vector<VTHouseAd>> FromJson(std::string_view text);
};

// A sibling game's tile title, by store package id.
struct SiblingGame {
    std::string packageId;
    std::string title;
    eng::Color color;
    float fontSize = 0;  // 0: the label keeps its size
};

class VantrelMoreGamesRenderer : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.VantrelMoreGamesRenderer")

    HouseAdPtr advert;
    eng::Ref<eng::Button> adButton;
    eng::Ref<eng::Image> adImage;
    eng::Ref<eng::Label> nameText;

    static const std::vector<SiblingGame>& SiblingGames();

    void SetAdvert(HouseAdPtr record);
    void Click();

protected:
    void Start() override;
    void OnEnable() override;
};

class VantrelMoreGamesManager : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.VantrelMoreGamesManager")

    // The feed's address: the setting MOREGAMES_HOST + "/ad/71.json"; empty without the setting.
    static std::string FeedAddress();
    static constexpr int kTileCount = 6;
    // The grid cell of tile j (cell j + 1 of three columns; cell 0 holds the free coins).
    static eng::Vector2 TilePosition(int j);

    // Set in the scene.
    eng::Ref<UIPopup> centerPanelAnimation;
    std::string packageName;  // empty: the game's own package id
    eng::TemplatePtr houseAdPrefab;
    eng::Ref<eng::GameObject> contentHolder;
    eng::Ref<eng::Button> backButton;

    std::vector<HouseAdPtr> adverts;
    std::vector<VTHouseAd> _tempAdList;
    std::vector<VTHouseAd> m_AdList;
    int numberOfGames = kTileCount;
    eng::Ref<eng::GameObject> houseAd;
    float adPosX = 0, adPosY = 0;
    bool downloadedJson = false;
    bool cacheExists = false;
    std::string cachePath, jsonCacheFilePath;
    std::string adString;
    bool isDownloadingNew = false;
    bool isDownloadingImg = false;
    int imgDownloadAttempts = 0;
    bool settingUp = false;
    bool gotImages = false;
    bool _animating = false;

    void Show() override;
    void Hide() override;
    void OnUpdate();
    void BackButtonOnClick();
    void GetMoreGames(bool force);
    void LoadFromCache();
    void SetUp();
    std::shared_ptr<eng::Texture2D> GetLocalImage(const std::string& path);
    bool FeedRoutineRunning() const { return feed_.IsRunning(); }

protected:
    void Awake() override;
    void Start() override;
    // the router's per-frame list outlives the scene
    void OnDestroy() override;

private:
    eng::Routine PeriodicallyTryGettingJSON();
    eng::Routine DownloadFromServer();
    eng::Routine DownloadJSON(std::string address);
    eng::Routine DownloadImageForAdvert(HouseAdPtr record);
    eng::Routine DownloadImageToAd(HouseAdPtr record, std::string savePath);
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finish);
    std::optional<std::string> PictureFile(const HouseAd& ad) const;
    void SetPaths();

    eng::Coroutine feed_;
    eng::UiEvent<>::Token updateToken_{};
    bool listening_ = false;
    bool tilesMade_ = false;
};

}  // namespace Vantrel::GameEngine
