// The profile's operations and what its loader does with data that is missing or malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/SaveData.h"
#include "foundation_fixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Vantrel::GameEngine;

namespace {

// Builds names such as c0, c1 and c2, so an expected value shows which index was picked.
std::vector<std::string> Pictures(const std::string& stem, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

using ProfileTest = testsupport::FoundationTest;

TEST_F(ProfileTest, CurrencyPicturesStepUpInBandsOfCoinsAndGems) {
    GameProfile p("Test");
    // The lists differ in length on purpose: six pictures cover the bands, two allow an index just
    // past the end, and the empty one has nothing to pick.
    p.currency = {{RewardType::Coins, Pictures("c", 6)},
                  {RewardType::Gems, Pictures("g", 6)},
                  {RewardType::Shields, Pictures("s", 2)},
                  {RewardType::Boosts, {}}};
    struct Case {
        RewardType kind;
        int amount;
        const char* picture;
    };
    // The pairs sit on the band edges. Coins up to 350 give index 2, 351 gives 3, 1050 gives 4 and
    // anything above gives 5; gems leave index 2 already at 4. A negative amount lands on the last
    // picture, and shields take their first picture whatever the amount.
    const Case cases[] = {
        {RewardType::Coins, 100, "c2"},    {RewardType::Coins, 350, "c2"},  {RewardType::Coins, 351, "c3"},
        {RewardType::Coins, 1050, "c4"},   {RewardType::Coins, 1051, "c5"}, {RewardType::Coins, 100000, "c5"},
        {RewardType::Coins, 0, "c2"},      {RewardType::Coins, -1, "c5"},   {RewardType::Gems, 3, "g2"},
        {RewardType::Gems, 4, "g3"},       {RewardType::Gems, 12, "g5"},    {RewardType::Shields, 500, "s0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.GetCurrencySpriteBasedOnValue(c.kind, c.amount), c.picture)
            << RewardTypeName(c.kind) << " " << c.amount;
    EXPECT_EQ(p.GetCurrencySprite(RewardType::Shields, 0), "s0");
    EXPECT_EQ(p.GetCurrencySprite(RewardType::Shields, 1), "s1");

    // nothing to pick from: logged, and no picture rather than a read past the list
    eng::Log::ClearRecent();
    EXPECT_EQ(p.GetCurrencySpriteBasedOnValue(RewardType::Boosts, 10), "");
    EXPECT_EQ(p.GetCurrencySprite(RewardType::Shields, 2), "");
    EXPECT_EQ(p.GetCurrencySprite(RewardType::MysteryBox, 0), "");
    EXPECT_TRUE(LogContains("Test (Vantrel.GameEngine.GameProfile): Currency sprite list has not been found."));
    // One line for each way to fail: an empty list, an index equal to the list's length and a kind
    // with no list at all.
    EXPECT_EQ(LogTexts().size(), 3u);
}

TEST_F(ProfileTest, CurrencyListsAreCachedOnFirstUse) {
    GameProfile p("Test");
    // Two entries of one kind: the first is used and the second is ignored.
    p.currency = {{RewardType::Coins, Pictures("old", 1)}, {RewardType::Coins, Pictures("second", 1)}};
    EXPECT_EQ(p.GetCurrencySprite(RewardType::Coins, 0), "old0");  // the first entry of the kind
    // Has no effect, because the first lookup has already copied the lists. The currency data must
    // therefore be complete before anything asks for a picture.
    p.currency.front().sprites = Pictures("new", 1);
    EXPECT_EQ(p.GetCurrencySprite(RewardType::Coins, 0), "old0");
}

TEST_F(ProfileTest, TitleNamesTheEditionAndRefusesOtherValues) {
    GameProfile p("Test");
    p.gameTitle = GameTitle::Trotwhistle;
    EXPECT_EQ(p.GetGameTitle(), "Trotwhistle");
    p.gameTitle = GameTitle::Glimmerhoof;
    EXPECT_EQ(p.GetGameTitle(), "Glimmerhoof");
    // A value that names no title must end in an exception, not in some other edition's name.
    p.gameTitle = static_cast<GameTitle>(2);
    EXPECT_THROW(p.GetGameTitle(), std::out_of_range);
}

TEST_F(ProfileTest, PortraitsTakeTheirPictureSizeAndTheCharactersPlacement) {
    auto profile = GameProfile::Load("Profiles/Glimmerhoof");
    ASSERT_TRUE(profile);
    Character& c = *profile->characterProfiles[1];
    // Values unlike the defaults, so each one can be recognised on the image. The third part of
    // the offset plays no role, as an anchored position has two.
    c.portraitOffset = {12, -30, 5};
    c.portraitRotation = {0, 0, 15};
    c.portraitScale = {1.5f, 1.5f, 1};
    auto* image = eng::CreateGameObject("Portrait")->AddComponent<eng::Image>();

    profile->SetHeadPortrait(image, 1);
    EXPECT_EQ(image->sprite, c.portrait);
    auto* rect = image->GetComponent<eng::RectTransform>();
    ASSERT_TRUE(rect);
    // The size is that of the picture, not one set on the image beforehand.
    EXPECT_EQ(rect->sizeDelta, (eng::Vector2{128, 128}));
    EXPECT_EQ(rect->anchoredPosition, (eng::Vector2{12, -30}));
    // Compared with a tolerance, because the angle is read back from the transform and may carry
    // rounding.
    EXPECT_NEAR(image->transform().LocalEulerAngles().z, 15, 1e-3);
    EXPECT_EQ(image->transform().LocalScale(), (eng::Vector3{1.5f, 1.5f, 1}));

    // An entry holds a scale for x and y and the index of the character to show. This portrait
    // takes its scale from the entry, with z at 1, and uses the full-body picture instead of the
    // head.
    profile->ageVerificationCharacterImages = {{{0.5f, 0.75f}, 1}};
    profile->SetAgeVerificationPortrait(0, image);
    EXPECT_EQ(image->sprite, c.fullBodyPortrait);
    EXPECT_EQ(rect->sizeDelta, (eng::Vector2{192, 256}));
    EXPECT_EQ(image->transform().LocalScale(), (eng::Vector3{0.5f, 0.75f, 1}));

    // an entry or character that is not there changes nothing
    profile->SetRateUsPortrait(7, image);
    profile->SetHeadPortrait(image, 99);
    // Both calls were refused before touching the image, so it still shows the last good picture.
    EXPECT_EQ(image->sprite, c.fullBodyPortrait);
    EXPECT_TRUE(LogContains("rateUsCharacterImages has no entry 7"));
    EXPECT_TRUE(LogContains("no character 99"));
}

// A resources folder of the test's own, for data the packaged content must never hold.
class BadDataTest : public testsupport::FoundationTest {
protected:
    void SetUp() override {
        testsupport::FoundationTest::SetUp();
        // The base fixture has already started an engine with its usual resources, so that one is
        // shut down and a new one started on the test's own folder. The clock is kept.
        eng::Engine::Shutdown();
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.resourcesDir = res.Path();
        eng::Engine::Init(cfg);
    }
    // Takes the path as GameProfile::Load does, without an extension, and creates the folders on
    // the way. The stream closes at the end of its statement, so the file is complete when a load
    // follows.
    void Write(const std::string& path, const std::string& text) {
        auto file = res.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A member, so it is destroyed after TearDown and the folder outlasts the engine that reads
    // from it.
    testsupport::TempDir res;
};

TEST_F(BadDataTest, ACharacterThatFailsToLoadKeepsItsIndex) {
    Write("Profiles/Test", R"({"gameTitle": "Trotwhistle",
        "characterProfiles": ["Characters/A", "Characters/B", "Characters/C"]})");
    Write("Characters/A", R"({"ID": "A"})");
    // The text where a number belongs makes this one character fail.
    Write("Characters/B", R"({"ID": "B", "trialCooldown": "soon"})");
    Write("Characters/C", R"({"ID": "C"})");
    auto* m = eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
    m->gameProfile = GameProfile::Load("Profiles/Test");
    ASSERT_TRUE(m->gameProfile);
    // The failed character still counts. Without its empty slot, C would move to index 1, and a
    // saved index of 2 would point past the end.
    ASSERT_EQ(CharacterManager::CharacterCount(), 3);

    SaveData::SetCurrentCharacter(2);
    ASSERT_TRUE(CharacterManager::CurrentCharacter());
    EXPECT_EQ(CharacterManager::CurrentCharacter()->ID, "C");
    // the empty slot answers as no character, with a line that says why
    SaveData::SetCurrentCharacter(1);
    EXPECT_FALSE(CharacterManager::CurrentCharacter());
    EXPECT_TRUE(LogContains("Character 1 did not load."));
    // The search by ID has to step over the empty slot to reach C.
    ASSERT_TRUE(CharacterManager::GetCharacter("C"));
    EXPECT_EQ(CharacterManager::GetCharacter("C")->ID, "C");
}

TEST_F(BadDataTest, TheRosterKeepsWhatLoadedAndEveryFailureNamesItsPath) {
    Write("Profiles/Test", R"({"gameTitle": "Trotwhistle",
        "characterProfiles": ["Characters/Good", "Characters/Missing", "Characters/BadPrice", "Characters/Broken",
                              "Characters/BadGroup"],
        "shoppingCollectibles": ["Collectibles/Missing"]})");
    // A good character with faulty parts: its model is missing, and of its three attachments one
    // is sound, one missing and one malformed. The character must load all the same.
    Write("Characters/Good", R"({"ID": "Good", "price": 10, "characterInGame": "Models/None",
        "attachments": [{"attachmentType": "Tail",
                         "attachments": ["Attachments/TailA", "Attachments/Gone", "Attachments/Odd"]}]})");
    Write("Characters/BadPrice", R"({"ID": "Bad", "price": "lots"})");
    // The text breaks off in the middle, so it fails as JSON before any field is looked at.
    Write("Characters/Broken", R"({"ID": "Broken", )");
    Write("Characters/BadGroup",
          R"({"ID": "BadGroup", "attachments": [{"attachmentType": "Hat", "attachments": []}]})");
    // The colour has three numbers and no alpha, which is then taken as 1. The missing material
    // leaves an empty reference and does not reject the attachment.
    Write("Attachments/TailA", R"({"ID": "Tail A", "attachmentType": "Tail", "version": 2,
        "material": "Materials/Missing", "colorOverride": [1, 0, 0]})");
    Write("Attachments/Odd", R"({"ID": "Odd", "attachmentType": "Tail", "empty": "yes"})");

    auto p = GameProfile::Load("Profiles/Test");
    ASSERT_TRUE(p);
    // every character keeps its slot, so later indices still name the same characters
    ASSERT_EQ(p->characterProfiles.size(), 5u);
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(p->characterProfiles[i]) << i;
    Character& good = *p->characterProfiles.front();
    EXPECT_EQ(good.ToString(), "Good (Vantrel.GameEngine.Character)");
    EXPECT_EQ(good.price, 10);
    EXPECT_EQ(good.spriteScale, 0.4f);  // what an asset has at creation, where the file is silent
    EXPECT_EQ(good.portraitScale, (eng::Vector3{1, 1, 1}));
    EXPECT_FALSE(good.characterInGame);
    ASSERT_EQ(good.attachments.size(), 1u);
    // Attachments that fail are dropped from their group, unlike characters and collectibles,
    // which leave an empty slot. An attachment's index can therefore shift when one before it
    // fails.
    ASSERT_EQ(good.attachments[0].attachments.size(), 1u);
    const CharacterAttachment& tail = *good.attachments[0].attachments[0];
    EXPECT_EQ(tail.version, 2);
    EXPECT_EQ(tail.spriteScale, 0.35f);
    EXPECT_EQ(tail.colorOverride, (eng::Color{1, 0, 0, 1}));
    EXPECT_FALSE(tail.material);
    ASSERT_EQ(p->shoppingCollectibles.size(), 1u);  // the slot stays, empty
    EXPECT_FALSE(p->shoppingCollectibles[0]);

    // The wording separates three cases: a file that is not there, one that is not readable JSON,
    // and one with a wrong field, where the message names the field too.
    for (const char* expected : {
             "Character 'Characters/Missing' is missing.",
             "Character 'Characters/BadPrice' is malformed and was left out: 'price' must be a whole number.",
             "Character 'Characters/Broken' could not be read.",
             "Character 'Characters/BadGroup' is malformed and was left out: 'attachmentType' names no such kind",
             "Attachment 'Attachments/Gone' is missing.",
             "Attachment 'Attachments/Odd' is malformed and was left out: 'empty' must be true or false.",
             "Material 'Materials/Missing' is missing.",
             "Model 'Models/None' is missing.",
             "Model 'Collectibles/Missing' is missing.",
         })
        EXPECT_TRUE(LogContains(expected)) << expected;

    // A missing profile gives null, so callers have to check the result before using it.
    EXPECT_FALSE(GameProfile::Load("Profiles/Nowhere"));
    EXPECT_TRUE(LogContains("Profile 'Profiles/Nowhere' is missing."));
}

}  // namespace
