// Both editions' packaged data: every character, attachment, picture and model they name loads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/headless_host.h"
#include "app/host_options.h"
#include "foundation/AttachmentManager.h"
#include "foundation/DataAsset.h"
#include "foundation/GameProfile.h"
#include "foundation_fixture.h"
#include "platform/core/template.h"
#include "platform/resources/picture.h"
#include "platform/resources/resources.h"

using namespace Vantrel::GameEngine;

namespace {

// Runs once per edition name; the parameter serves both as the file name under Profiles/ and as
// the title the profile must report. ExpectPicture is non-fatal, so one run can list several
// missing pictures.
class EditionTest : public testsupport::FoundationTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Every error logged so far; packaged data must load without one.
    std::vector<std::string> Errors() const {
        // Any level other than Info is collected, so a mere warning during loading fails the test
        // as well.
        std::vector<std::string> out;
        for (auto& l : eng::Log::Recent())
            if (l.level != eng::LogLevel::Info) out.push_back(l.text);
        return out;
    }
    static void ExpectPicture(const std::string& path) {
        EXPECT_TRUE(eng::PictureSize(path).has_value()) << "no picture " << path;
    }
};

TEST_P(EditionTest, LoadsEveryCharacterAttachmentPictureAndModelItNames) {
    const std::string edition = GetParam();
    const std::string path = "Profiles/" + edition;
    // The raw JSON is read next to the loaded profile so the two can be compared: an entry the
    // loader dropped would otherwise leave a shorter list and no trace here.
    auto json = eng::Resources::LoadJson(path);
    ASSERT_TRUE(json);
    auto profile = GameProfile::Load(path);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->GetGameTitle(), edition);
    EXPECT_EQ(profile->ToString(), edition + " (Vantrel.GameEngine.GameProfile)");
    EXPECT_NE(profile->URL.find("market://details?id="), std::string::npos);
    ExpectPicture(profile->loadingScreenSprite);

    // the roster is everything the profile lists, in order
    const auto& listed = (*json)["characterProfiles"];
    // Fatal, because the loop below indexes both lists with the same i, and a shorter roster would
    // be read past its end.
    ASSERT_EQ(profile->characterProfiles.size(), listed.size());
    ASSERT_GE(profile->characterProfiles.size(), 2u);
    std::set<std::string> ids;
    for (size_t i = 0; i < listed.size(); ++i) {
        Character& c = *profile->characterProfiles[i];
        SCOPED_TRACE(c.ToString());
        EXPECT_EQ(c.Name(), DataAssetReader::AssetName(listed[i].get<std::string>()));
        EXPECT_TRUE(ids.insert(c.ID).second) << "two characters share an ID";
        EXPECT_TRUE(c.priceType == RewardType::Coins || c.priceType == RewardType::Gems);
        EXPECT_GT(c.trialCooldown, 0);
        ExpectPicture(c.portrait);
        ExpectPicture(c.fullBodyPortrait);
        ASSERT_TRUE(c.characterMainMenu && c.characterInGame);

        // every attachment the character file names is in its group, and the model carries the
        // part each one shows
        auto charJson = eng::Resources::LoadJson(listed[i].get<std::string>());
        ASSERT_TRUE(charJson);
        const auto& groups = (*charJson)["attachments"];
        ASSERT_EQ(c.attachments.size(), groups.size());
        // The in-game model is instantiated because the lookup below goes through its
        // AttachmentManager component; it is destroyed again once this character's groups are
        // checked, so models do not pile up across the roster.
        eng::GameObject* model = eng::Instantiate(c.characterInGame);
        ASSERT_TRUE(model);
        auto* parts = model->GetComponent<AttachmentManager>();
        ASSERT_TRUE(parts);
        // Declared inside the roster loop, so a type may recur between characters but not within
        // one.
        std::set<AttachmentType> types;
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto& group = c.attachments[g];
            EXPECT_TRUE(types.insert(group.attachmentType).second) << "two groups of one type";
            ASSERT_EQ(group.attachments.size(), groups[g]["attachments"].size());
            ASSERT_GE(group.attachments.size(), 2u) << "wheel prizes draw from entries after the default";
            EXPECT_EQ(group.attachments.front()->price, 0) << "the default is everyone's";
            for (auto& a : group.attachments) {
                SCOPED_TRACE(a->ToString());
                EXPECT_EQ(a->attachmentType, group.attachmentType);
                EXPECT_FALSE(a->ID.empty());
                ExpectPicture(a->sprite);
                EXPECT_TRUE(a->material);
                // An attachment marked empty is excused from having a part on the model; its
                // sprite and material are still required above.
                if (!a->empty) {
                    EXPECT_TRUE(parts->HasVersion(a->attachmentType, a->version));
                }
            }
        }
        eng::Destroy(model);
    }

    // Walks the enumerators by number from 0 up to and including None, so it counts on them being
    // contiguous with None last; a new reward type placed before None is covered at once and needs
    // a non-empty picture list.
    for (int k = 0; k <= static_cast<int>(RewardType::None); ++k) {
        const auto* list = profile->GetCurrencyList(static_cast<RewardType>(k));
        ASSERT_TRUE(list && !list->empty()) << RewardTypeName(static_cast<RewardType>(k));
        for (auto& p : *list) ExpectPicture(p);
    }
    EXPECT_EQ(profile->GetCurrencyList(RewardType::Coins)->size(), 6u);
    EXPECT_EQ(profile->GetCurrencyList(RewardType::Gems)->size(), 6u);

    ASSERT_EQ(profile->shoppingSprites.size(), 4u);
    ASSERT_EQ(profile->shoppingCollectibles.size(), 4u);
    for (auto& s : profile->shoppingSprites) ExpectPicture(s);
    for (auto& t : profile->shoppingCollectibles) EXPECT_TRUE(t && eng::Instantiate(t));

    ASSERT_FALSE(profile->dailyWords.empty());
    for (auto& w : profile->dailyWords)
        for (char ch : w) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << "letter pictures exist for A to Z only: " << w;

    // An entry's character is an index into the roster, so it must stay below the roster size:
    // with two characters 0 and 1 pass and 2 fails. Shortening the roster therefore means
    // revisiting these four lists.
    for (auto* list : {&profile->mainMenuCharacterImages, &profile->ageVerificationCharacterImages,
                       &profile->consentFormCharacterImages, &profile->rateUsCharacterImages}) {
        ASSERT_FALSE(list->empty());
        for (auto& e : *list) EXPECT_LT(e.character, static_cast<int>(profile->characterProfiles.size()));
    }
    EXPECT_NE(profile->mainMenuCharacterScale, eng::Vector3{});
    EXPECT_NE(profile->inGameCharacterScale, eng::Vector3{});
    EXPECT_NE(profile->characterSelectionCharacterScale, eng::Vector3{});
    // Kept at the end so that it covers the loads and instantiations above. The streamed message
    // is evaluated only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EditionTest, ::testing::Values("Glimmerhoof", "Trotwhistle"));

using EditionNames = testsupport::FoundationTest;

TEST_F(EditionNames, AssetNamesAreUniqueAcrossEditions) {
    // the names enter the unlock keys, so an asset shared by name would share its unlock state
    std::set<std::string> keys;
    // One set spans both editions and takes characters and attachments alike, so a clash within an
    // edition, between editions or between a character and an attachment fails the insert.
    for (const char* edition : {"Glimmerhoof", "Trotwhistle"}) {
        auto profile = GameProfile::Load(std::string("Profiles/") + edition);
        ASSERT_TRUE(profile);
        for (auto& c : profile->characterProfiles) {
            EXPECT_TRUE(keys.insert(c->UnlockKey()).second) << c->UnlockKey();
            for (auto& g : c->attachments)
                for (auto& a : g.attachments) EXPECT_TRUE(keys.insert(a->UnlockKey()).second) << a->UnlockKey();
        }
    }
}

// The host's --edition reaches the profile loader; only the two titles are editions.
TEST(EditionOption, ChoosesTheProfileAndRefusesOtherNames) {
    struct Case {
        std::vector<std::string> args;
        bool boots;
        std::string edition;
    };
    // No option means the default edition. The name is matched exactly: a lower-case title is
    // refused, and so is a path, even one that would resolve to an existing profile.
    const Case cases[] = {
        {{}, true, "Glimmerhoof"},
        {{"--edition", "Trotwhistle"}, true, "Trotwhistle"},
        {{"--edition", "Glimmerhoof"}, true, "Glimmerhoof"},
        {{"--edition", "trotwhistle"}, false, ""},
        {{"--edition", "../Profiles/Trotwhistle"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        testsupport::TempDir data;
        std::vector<std::string> args = {"--headless", "--data", data.Path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        app::HostOptions o;
        std::string error;
        // Parsing must succeed for bad names too; the refusal is Boot's, which returns false and
        // fills error.
        ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
        bool booted = app::Boot(o, true, error);
        EXPECT_EQ(booted, c.boots) << error;
        if (booted) {
            EXPECT_EQ(GameProfile::Edition(), c.edition);
            EXPECT_EQ(GameProfile::EditionPath(), "Profiles/" + c.edition);
            auto profile = GameProfile::LoadEdition();
            ASSERT_TRUE(profile);
            EXPECT_EQ(profile->GetGameTitle(), c.edition);
            eng::Engine::Shutdown();
        } else {
            EXPECT_NE(error.find("unknown edition"), std::string::npos);
        }
    }
    // The edition is process-wide state that outlives the test, so it goes back to the default for
    // tests that run later in this binary.
    GameProfile::SetEdition(GameProfile::kDefaultEdition);
}

}  // namespace
