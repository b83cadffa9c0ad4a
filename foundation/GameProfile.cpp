/*
 * Turns an edition's JSON asset into a GameProfile and answers picture and portrait requests from
 * it. The edition setting gives the path, Load reads the plain members through a DataAssetReader,
 * and the roster and shopping models are loaded once those members have passed. Currency requests
 * go through GetCurrencyList, which fills a cache on the way. Screen portraits go from an index in
 * a screen's list to a roster index and then to a character, with a check at each step. The
 * edition has to be chosen before LoadEdition is called, since the path is built from it at that
 * moment.
 */
#include "foundation/GameProfile.h"

#include <stdexcept>

#include "foundation/DataAsset.h"
#include "foundation/ModelAsset.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vantrel::GameEngine {

namespace {

constexpr std::string_view kKind = "Profile";

// A function-local static is built on first use, so the edition can be set or read even while
// other globals are still being initialised.
std::string& EditionSetting() {
    static std::string edition(GameProfile::kDefaultEdition);
    return edition;
}

// [ { "size": [x, y], "character": n }, ... ]
void ReadImages(DataAssetReader& r, std::string_view key, std::vector<GameProfile::CharacterImage>& out) {
    const auto* list = r.Member(key);
    if (!list) return;
    if (!list->is_array()) return r.Fail("'" + std::string(key) + "' must be a list");
    for (auto& e : *list) {
        if (!e.is_object()) return r.Fail("an entry of '" + std::string(key) + "' must be an object");
        DataAssetReader er(r.Path(), e);
        GameProfile::CharacterImage image;
        er.Vector2("size", image.size);
        er.Int("character", image.character);
        // The entry has its own reader, so its problem must be handed to the outer one, with the
        // key in front; one bad entry therefore fails the entire profile.
        if (!er.Ok()) return r.Fail(std::string(key) + ": " + er.Error());
        out.push_back(image);
    }
}

// [ { "rewardType": "Coins", "sprites": [ "<picture>", ... ] }, ... ]
void ReadCurrency(DataAssetReader& r, std::vector<GameProfile::Currency>& out) {
    const auto* list = r.Member("currency");
    if (!list) return;
    if (!list->is_array()) return r.Fail("'currency' must be a list");
    for (auto& e : *list) {
        if (!e.is_object()) return r.Fail("an entry of 'currency' must be an object");
        DataAssetReader er(r.Path(), e);
        GameProfile::Currency c;
        // Enum leaves an absent member at its default, which would silently file the entry under
        // Resurrection, so the key is required.
        if (!er.Member("rewardType")) return r.Fail("an entry of 'currency' has no 'rewardType'");
        er.Enum("rewardType", c.rewardType, RewardTypeFromName);
        er.TextList("sprites", c.sprites);
        if (!er.Ok()) return r.Fail("currency: " + er.Error());
        out.push_back(std::move(c));
    }
}

}  // namespace

// Case matters. Both the gameTitle member and SetEdition are matched here, so a new title has to
// be added here as well as in GetGameTitle.
std::optional<GameTitle> GameTitleFromName(std::string_view name) {
    if (name == "Trotwhistle") return GameTitle::Trotwhistle;
    if (name == "Glimmerhoof") return GameTitle::Glimmerhoof;
    return std::nullopt;
}

const std::string& GameProfile::Edition() { return EditionSetting(); }

bool GameProfile::SetEdition(std::string_view title) {
    // only the titles themselves: the name becomes part of a resource path
    if (!GameTitleFromName(title)) return false;
    // Takes effect at the next EditionPath or LoadEdition; a profile already loaded stays as it
    // is.
    EditionSetting() = std::string(title);
    return true;
}

std::string GameProfile::EditionPath() { return "Profiles/" + Edition(); }

std::shared_ptr<GameProfile> GameProfile::LoadEdition() { return Load(EditionPath()); }

std::shared_ptr<GameProfile> GameProfile::Load(std::string_view path) {
    auto json = DataAssetReader::Load(path, kKind);
    if (!json) return nullptr;
    DataAssetReader r(std::string(path), *json);
    auto p = std::make_shared<GameProfile>(DataAssetReader::AssetName(path));
    r.Enum("gameTitle", p->gameTitle, GameTitleFromName);
    r.Text("URL", p->URL);
    r.Text("loadingScreenSprite", p->loadingScreenSprite);
    r.Float("aspectRatio", p->aspectRatio);
    // These lists hold paths, so they are kept apart and resolved into objects after the check
    // below.
    std::vector<std::string> characterPaths, collectiblePaths;
    r.TextList("characterProfiles", characterPaths);
    ReadCurrency(r, p->currency);
    r.TextList("shoppingSprites", p->shoppingSprites);
    r.TextList("shoppingCollectibles", collectiblePaths);
    r.TextList("dailyWords", p->dailyWords);
    r.Vector3("mainMenuCharacterPosition", p->mainMenuCharacterPosition);
    r.Vector3("mainMenuCharacterRotation", p->mainMenuCharacterRotation);
    r.Vector3("mainMenuCharacterScale", p->mainMenuCharacterScale);
    r.Float("mainMenuButtonFontSize", p->mainMenuButtonFontSize);
    r.Text("mainMenuButtonText", p->mainMenuButtonText);
    ReadImages(r, "mainMenuCharacterImages", p->mainMenuCharacterImages);
    ReadImages(r, "ageVerificationCharacterImages", p->ageVerificationCharacterImages);
    ReadImages(r, "consentFormCharacterImages", p->consentFormCharacterImages);
    ReadImages(r, "rateUsCharacterImages", p->rateUsCharacterImages);
    r.Vector3("inGameCharacterPosition", p->inGameCharacterPosition);
    r.Vector3("inGameCharacterRotation", p->inGameCharacterRotation);
    r.Vector3("inGameCharacterScale", p->inGameCharacterScale);
    r.Vector3("characterSelectionCharacterPosition", p->characterSelectionCharacterPosition);
    r.Vector3("characterSelectionCharacterRotation", p->characterSelectionCharacterRotation);
    r.Vector3("characterSelectionCharacterScale", p->characterSelectionCharacterScale);
    // Checked before the roster and models are loaded, so a malformed profile costs no further
    // loading and the half-filled object is dropped.
    if (!r.Report(kKind)) return nullptr;

    Character::LoadCache cache;
    // a character that does not load keeps its slot (empty), so the stored current character
    // and the portrait lists, which count by roster index, still point at the same characters
    for (auto& cp : characterPaths) p->characterProfiles.push_back(Character::Load(cp, cache));
    // the run counts on one model per shopping item, so a missing one stays as an empty slot
    for (auto& mp : collectiblePaths) p->shoppingCollectibles.push_back(ModelAsset::Load(mp));
    return p;
}

std::string GameProfile::GetGameTitle() const {
    switch (gameTitle) {
        case GameTitle::Trotwhistle:
            return "Trotwhistle";
        case GameTitle::Glimmerhoof:
            return "Glimmerhoof";
    }
    // Reached when gameTitle holds a value outside the enumeration, which a cast can produce.
    throw std::out_of_range("gameTitle");
}

const std::vector<std::string>* GameProfile::GetCurrencyList(RewardType kind) {
    // The cache holds copies, so edits to currency after a kind's first lookup are not seen.
    // std::map does not move its entries, so returned pointers stay valid as other kinds are
    // added.
    if (auto it = currencyCache_.find(kind); it != currencyCache_.end()) return &it->second;
    // The first entry of a kind wins if it is listed twice. A miss is not cached, so each request
    // for it searches and logs again.
    for (auto& c : currency)
        if (c.rewardType == kind) return &currencyCache_.emplace(kind, c.sprites).first->second;
    eng::Log::Error(eng::Format("{0}: Currency sprite list has not been found.", ToString()));
    return nullptr;
}

std::string GameProfile::GetCurrencySprite(RewardType kind, int index) {
    const auto* list = GetCurrencyList(kind);
    if (!list) return {};
    if (index < 0 || index >= static_cast<int>(list->size())) {
        eng::Log::Error(eng::Format("{0}: {1} has no currency sprite {2}.", ToString(), RewardTypeName(kind), index));
        return {};
    }
    return (*list)[static_cast<size_t>(index)];
}

std::string GameProfile::GetCurrencySpriteBasedOnValue(RewardType kind, int amount) {
    const auto* list = GetCurrencyList(kind);
    if (!list) return {};
    const int n = static_cast<int>(list->size());
    // an empty list leaves nothing to pick from
    if (n == 0) {
        eng::Log::Error(eng::Format("{0}: {1} has no currency sprites.", ToString(), RewardTypeName(kind)));
        return {};
    }
    if (kind != RewardType::Coins && kind != RewardType::Gems) return list->front();
    // The width of one band; long long keeps the products below from overflowing int.
    const long long width = kind == RewardType::Coins ? 350 : 3;
    // Band i runs from width * (i - 1) to width * i and gives the picture at i + 1. With five coin
    // pictures, 400 misses 0 to 350, fits 350 to 700 at i = 2 and gives index 3. Bands share their
    // edges and the lower one is tried first, so 350 belongs to the first.
    for (int i = 1;; ++i) {
        // Ends the walk and keeps i + 1 below n for the line after it. Lists of one or two
        // pictures return here at once, and an amount that fits no band gets the last picture.
        if (i - 1 >= n - 2) return list->back();
        if (width * (i - 1) <= amount && amount <= width * i) return (*list)[static_cast<size_t>(i + 1)];
    }
}

// The roster keeps ownership, so the pointer is for use while the profile holds the character. A
// slot left empty by a failed load is treated like an index out of range.
const Character* GameProfile::PortraitCharacter(int rosterIndex) const {
    if (rosterIndex < 0 || rosterIndex >= static_cast<int>(characterProfiles.size()) ||
        !characterProfiles[static_cast<size_t>(rosterIndex)]) {
        eng::Log::Error(eng::Format("{0}: no character {1} to show a portrait of.", ToString(), rosterIndex));
        return nullptr;
    }
    return characterProfiles[static_cast<size_t>(rosterIndex)].get();
}

void GameProfile::SetHeadPortrait(eng::Image* image, int rosterIndex) const {
    // A null image ends the call without a log line; a bad roster index is logged by
    // PortraitCharacter.
    const Character* c = image ? PortraitCharacter(rosterIndex) : nullptr;
    if (!c) return;
    image->sprite = c->portrait;
    // The native size comes from the sprite, so this has to follow the assignment above.
    eng::SetNativeSize(*image);
    eng::RectTransform::Of(image->gameObject())->anchoredPosition = {c->portraitOffset.x, c->portraitOffset.y};
    image->transform().SetLocalEulerAngles(c->portraitRotation);
    image->transform().SetLocalScale(c->portraitScale);
}

void GameProfile::SetPortraitStyle(eng::Image* image, const CharacterImage& entry) const {
    const Character* c = image ? PortraitCharacter(entry.character) : nullptr;
    if (!c) return;
    image->sprite = c->fullBodyPortrait;
    eng::SetNativeSize(*image);
    // The entry's size is a scale factor, not pixels: {0.5, 0.5} shows the portrait at half its
    // native width and height.
    image->transform().SetLocalScale({entry.size.x, entry.size.y, 1});
}

// Checks the index into the screen's list; the roster index inside the entry is checked
// afterwards, by PortraitCharacter. listName serves the log line alone.
void GameProfile::SetPortraitFrom(const std::vector<CharacterImage>& list, std::string_view listName, int index,
                                  eng::Image* image) const {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        eng::Log::Error(eng::Format("{0}: {1} has no entry {2}.", ToString(), listName, index));
        return;
    }
    SetPortraitStyle(image, list[static_cast<size_t>(index)]);
}

// This setter and the three after it differ just in the list they pass; the text beside it should
// match the member's name, so that the log points to the right key in the asset.
void GameProfile::SetMainMenuPortrait(int index, eng::Image* image) const {
    SetPortraitFrom(mainMenuCharacterImages, "mainMenuCharacterImages", index, image);
}
void GameProfile::SetAgeVerificationPortrait(int index, eng::Image* image) const {
    SetPortraitFrom(ageVerificationCharacterImages, "ageVerificationCharacterImages", index, image);
}
void GameProfile::SetConsentPortraits(int index, eng::Image* image) const {
    SetPortraitFrom(consentFormCharacterImages, "consentFormCharacterImages", index, image);
}
void GameProfile::SetRateUsPortrait(int index, eng::Image* image) const {
    SetPortraitFrom(rateUsCharacterImages, "rateUsCharacterImages", index, image);
}

}  // namespace Vantrel::GameEngine
