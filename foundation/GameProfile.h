#pragma once
// The edition profile: everything that differs between the two editions of the game (title,
// store page, loading picture, the roster, currency and shopping pictures, daily words, the poses
// of character models and the portraits on screens), authored as one data asset per edition
// under Profiles/. Everything reaches it through CharacterManager::GameProfile().
//
// Which edition a process plays is a setting the host makes before the first scene loads
// (--edition); "Glimmerhoof" unless told otherwise.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Character.h"
#include "foundation/RewardType.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace eng {
class Image;
}

namespace Vantrel::GameEngine {

enum class GameTitle { Trotwhistle = 0, Glimmerhoof = 1 };

std::optional<GameTitle> GameTitleFromName(std::string_view name);

class GameProfile final : public eng::Object {
    ENG_CLASS("Vantrel.GameEngine.GameProfile")

    // The pictures of one kind of reward, smallest amount first.
    struct Currency {
        RewardType rewardType = RewardType::Resurrection;
        std::vector<std::string> sprites;  // by resource path
    };
    // A full-body portrait on a screen: which character, at what scale.
    struct CharacterImage {
        eng::Vector2 size{};
        int character = 0;  // roster index
    };

    explicit GameProfile(std::string assetName) : name_(std::move(assetName)) {}
    const std::string& Name() const override { return name_; }

    // The profile at path with its roster, or none (logged with the path) when it is missing or
    // malformed. Characters that fail to load are logged and left off the roster.
    static std::shared_ptr<GameProfile> Load(std::string_view path);

    // ---- the edition of this process
    static constexpr std::string_view kDefaultEdition = "Glimmerhoof";
    static const std::string& Edition();
    // Chooses the edition by title; false (and no change) for a name that is no edition.
    static bool SetEdition(std::string_view title);
    // "Profiles/<edition>".
    static std::string EditionPath();
    static std::shared_ptr<GameProfile> LoadEdition();

    // "Trotwhistle" or "Glimmerhoof"; std::out_of_range for any other gameTitle.
    std::string GetGameTitle() const;

    // The picture list of a kind, found once and then cached; none, logged, for a kind the
    // profile has no list of.
    const std::vector<std::string>* GetCurrencyList(RewardType kind);
    // The picture at index of the kind's list; empty (logged) when there is none.
    std::string GetCurrencySprite(RewardType kind, int index);
    // The picture for an amount: coins and gems step up through their lists in bands (350
    // coins, 3 gems); other kinds show their first picture. Empty (logged) without pictures.
    std::string GetCurrencySpriteBasedOnValue(RewardType kind, int amount);

    // The character's head portrait at its native size, placed, turned and scaled as the
    // character asks.
    void SetHeadPortrait(eng::Image* image, int rosterIndex) const;
    void SetMainMenuPortrait(int index, eng::Image* image) const;
    void SetAgeVerificationPortrait(int index, eng::Image* image) const;
    void SetConsentPortraits(int index, eng::Image* image) const;
    void SetRateUsPortrait(int index, eng::Image* image) const;
    // The entry's character's full-body portrait at its native size, scaled (size.x, size.y, 1).
    void SetPortraitStyle(eng::Image* image, const CharacterImage& entry) const;

    GameTitle gameTitle = GameTitle::Trotwhistle;
    std::string URL;                  // the edition's store page
    std::string loadingScreenSprite;  // by resource path
    float aspectRatio = 0;            // of the loading picture
    std::vector<std::shared_ptr<Character>> characterProfiles;
    std::vector<Currency> currency;
    std::vector<std::string> shoppingSprites;  // by resource path; the file names name the items
    std::vector<eng::TemplatePtr> shoppingCollectibles;
    std::vector<std::string> dailyWords;
    eng::Vector3 mainMenuCharacterPosition{}, mainMenuCharacterRotation{}, mainMenuCharacterScale{};
    float mainMenuButtonFontSize = 75;
    std::string mainMenuButtonText;
    std::vector<CharacterImage> mainMenuCharacterImages;
    std::vector<CharacterImage> ageVerificationCharacterImages;
    std::vector<CharacterImage> consentFormCharacterImages;
    std::vector<CharacterImage> rateUsCharacterImages;
    eng::Vector3 inGameCharacterPosition{}, inGameCharacterRotation{}, inGameCharacterScale{};
    eng::Vector3 characterSelectionCharacterPosition{}, characterSelectionCharacterRotation{},
        characterSelectionCharacterScale{};

private:
    void SetPortraitFrom(const std::vector<CharacterImage>& list, std::string_view listName, int index,
                         eng::Image* image) const;
    const Character* PortraitCharacter(int rosterIndex) const;

    std::string name_;
    std::map<RewardType, std::vector<std::string>> currencyCache_;
};

}  // namespace Vantrel::GameEngine
