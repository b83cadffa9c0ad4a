// The character screen, the attachment screen and the character-by-videos offer over the whole
// main scene (run and interface) with the edition's roster: Bramble (free), Juniper (2500 coins,
// offered for 5 videos), Saffron (5000 coins), Moonpetal (25 gems), Pebble (7500 coins, 8 videos),
// Sweetie (50 gems).
#include <gtest/gtest.h>

#include "economy/CharacterAdvertisement.h"
#include "menus/UIPopup.h"
#include "economy/MenuCharacterSelect.h"
#include "economy/MenuCustomise.h"
#include "economy/PurchasesPopup.h"
#include "foundation/AttachmentManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene.h"
#include "platform/services/analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/TutorialManager.h"
#include "run/ZKSegmentManager.h"
#include "scenes/main_scene.h"
#include "services/ConsentForm.h"
#include "services/services_fixture.h"
#include "support/calendar.h"

using namespace Vantrel::GameEngine;

namespace {

constexpr int kBramble = 0, kJuniper = 1, kSaffron = 2, kMoonpetal = 3;
const std::string kSelect = "MenuManager/MenuCharacterSelect/Panel/";
const std::string kCustomise = "MenuManager/MenuCustomise/Panel/";

class CharactersTest : public testsupport::ServicesTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        ServicesTest::SetUp();
        Load();
    }
    void TearDown() override {
        MenuManager::onUpdate.RemoveAllListeners();
        ServicesTest::TearDown();
        ZKSegmentManager::EditorReset();
    }
    void Load() {
        MenuManager::onUpdate.RemoveAllListeners();
        ZKSegmentManager::EditorReset();
        Adult();
        ConsentForm::SetHasPickedConsent(true);
        TutorialManager::SetCompletedTutorial(true);  // a returning player: the title shows every button
        E().Scenes().RegisterScene("main", [](eng::Scene& s) { scenes::BuildMainScene(s); });
        E().Scenes().LoadScene("main");
        Frames(1);  // the scene is built; the router displays the title on the next frame
        testsupport::ClaimTodaysCalendar();
        Frames(39);  // the title slides in
        router = MenuManager::instance.Get();
        ASSERT_NE(router, nullptr);
    }
    // A new process on the same data folder.
    void Restart() {
        eng::Prefs::Save();
        eng::Engine::Shutdown();
        testsupport::ResetGameState();
        testsupport::ResetServices();
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.dataFolder = data.Path();
        eng::Engine::Init(cfg);
        Load();
    }
    void Press(const std::string& path) {
        std::string why = eng::PressPath(path);
        ASSERT_TRUE(why.empty()) << path << ": " << why;
    }
    MenuCharacterSelect* Select() const { return router->gameObject()->GetComponentInChildren<MenuCharacterSelect>(true); }
    MenuCustomise* Customise() const { return router->gameObject()->GetComponentInChildren<MenuCustomise>(true); }
    CharacterAdvertisement* Offer() const {
        return router->gameObject()->GetComponentInChildren<CharacterAdvertisement>(true);
    }
    void OpenSelect() {
        Press("MenuManager/MenuMain/Panel/Characters");
        Frames(60);  // the title slides out, the screen slides in
        ASSERT_EQ(router->Top(), static_cast<IMenu*>(Select()));
    }
    void Portrait(const std::string& id) { Press(kSelect + "BottomCenter/Strip/" + id); }
    bool Shown(const std::string& path) const {
        eng::GameObject* go = eng::Engine::Get().Find(path);
        return go && go->ActiveInHierarchy();
    }
    std::string Text(const std::string& path) const {
        eng::GameObject* go = eng::Engine::Get().Find(path);
        auto* l = go ? go->GetComponent<eng::Label>() : nullptr;
        return l ? l->text : "<none>";
    }
    std::string DialogText() const {
        auto* box = MessageBox::Instance();
        return box && box->mainTextLabel ? box->mainTextLabel->text : std::string();
    }
    MenuManager* router = nullptr;
};

TEST_F(CharactersTest, BuyingWithCoinsAndGemsOwnsAndSelectsAcrossARestart) {
    // exactly the price is enough, and a gem price counts towards spend-coins missions as well
    SaveData::SetCoins(2500);
    SaveData::SetGems(25);
    OpenSelect();
    ASSERT_NE(Select()->GetCharacter(), nullptr);  // the preview model
    Portrait("Juniper");
    EXPECT_EQ(Text(kSelect + "Top/Buy/Price"), "2500");
    Press(kSelect + "Top/Buy");
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(SaveData::CurrentCharacter(), kJuniper);
    EXPECT_TRUE(Shown(kSelect + "Top/Selected"));
    EXPECT_FALSE(Shown(kSelect + "Top/Buy"));
    Portrait("Moonpetal");
    Press(kSelect + "Top/Buy");
    EXPECT_EQ(SaveData::Gems(), 0);
    EXPECT_EQ(SaveData::CurrentCharacter(), kMoonpetal);
    bool logged = false;
    for (const auto& e : eng::Analytics::Events())
        for (const auto& [k, v] : e.params) logged = logged || v == "Character_3";
    EXPECT_TRUE(logged);
    // every check mark of an owned character is lit
    const auto& marks = Select()->CheckMarks();
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_TRUE(marks[kBramble]->Enabled());
    EXPECT_TRUE(marks[kJuniper]->Enabled());
    EXPECT_FALSE(marks[kSaffron]->Enabled());
    EXPECT_TRUE(marks[kMoonpetal]->Enabled());

    Restart();
    EXPECT_EQ(SaveData::CurrentCharacter(), kMoonpetal);
    EXPECT_TRUE(CharacterManager::GetCharacter(kJuniper)->Unlocked());
    EXPECT_TRUE(CharacterManager::GetCharacter(kMoonpetal)->Unlocked());
    // an owned character is selected again for nothing
    OpenSelect();
    Portrait("Juniper");
    EXPECT_EQ(Text(kSelect + "Top/Buy/Price"), "Select");
    EXPECT_FALSE(Shown(kSelect + "Top/Buy/Currency"));
    Press(kSelect + "Top/Buy");
    EXPECT_EQ(SaveData::CurrentCharacter(), kJuniper);
    EXPECT_EQ(SaveData::Coins(), 0);
}

TEST_F(CharactersTest, SpendingOnACharacterCountsForSpendCoinsMissions) {
    SaveData::SetGems(25);
    float spent = 0;
    Mission::ProgressObserver = [&spent](MissionType t, float amount) {
        if (t == MissionType::SpendCoins) spent += amount;
    };
    OpenSelect();
    Portrait("Moonpetal");
    Press(kSelect + "Top/Buy");
    Mission::ProgressObserver = nullptr;
    EXPECT_FLOAT_EQ(spent, 25);
}

TEST_F(CharactersTest, ShortOfTheCurrencyOpensTheStorePopupAndPaysNothing) {
    struct Case {
        const char* id;
        int coins, gems;
    };
    for (const Case& c : {Case{"Juniper", 2499, 1000}, Case{"Sweetie", 100000, 49}}) {
        SCOPED_TRACE(c.id);
        SaveData::SetCoins(c.coins);
        SaveData::SetGems(c.gems);
        OpenSelect();
        Portrait(c.id);
        Press(kSelect + "Top/Buy");
        Frames(40);
        EXPECT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::PurchasesPopup.Get()));
        EXPECT_EQ(Select()->GetCharacter(), nullptr);  // the model goes with the screen
        EXPECT_EQ(SaveData::Coins(), c.coins);
        EXPECT_EQ(SaveData::Gems(), c.gems);
        EXPECT_EQ(SaveData::CurrentCharacter(), kBramble);
        router->HideAllMenus();
        router->DisplayMainMenu();
        Frames(40);
    }
}

TEST_F(CharactersTest, ThePanelFollowsOwnedSelectedAndTrialState) {
    // the first character is owned whatever the store says
    CharacterManager::GetCharacter(kBramble)->SetUnlocked(false);
    OpenSelect();
    EXPECT_TRUE(CharacterManager::GetCharacter(kBramble)->Unlocked());
    // the selected one: no buy, no trial, customise (it has attachments)
    EXPECT_TRUE(Shown(kSelect + "Top/Selected"));
    EXPECT_FALSE(Shown(kSelect + "Top/Buy"));
    EXPECT_FALSE(Shown(kSelect + "Top/TrialOffer"));
    EXPECT_TRUE(Shown(kSelect + "Top/Customise"));
    // a locked one: its price with the currency, the trial offer, no customise
    Portrait("Saffron");
    EXPECT_EQ(Text(kSelect + "Top/Name"), "Saffron");
    EXPECT_EQ(Text(kSelect + "Top/Buy/Price"), "5000");
    EXPECT_TRUE(Shown(kSelect + "Top/Buy/Currency"));
    EXPECT_TRUE(Shown(kSelect + "Top/TrialOffer/Trial"));
    EXPECT_FALSE(Shown(kSelect + "Top/Customise"));
    // the trial is on cooldown: a dialog with the time left and no video
    CharacterManager::GetCharacter(kSaffron)->StartTrialTimer();
    Press(kSelect + "Top/TrialOffer/Trial");
    Frames(3);  // the box shows its queue on its next frame
    EXPECT_EQ(DialogText().rfind("You can trial this character again in 23:59:", 0), 0u) << DialogText();
    EXPECT_EQ(LogCount("Ads:"), 0);
}

TEST_F(CharactersTest, ATrialByVideoRunsTheLockedCharacterOnceAndThenGivesItBack) {
    CreateAds();
    OpenSelect();
    Portrait("Saffron");
    Press(kSelect + "Top/TrialOffer/Trial");
    Frames(200);  // the video plays, pays, the screen slides out and the run starts
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(SaveData::CurrentCharacter(), kSaffron);
    EXPECT_TRUE(CharacterManager::IsTrialRunning());
    EXPECT_FALSE(CharacterManager::GetCharacter(kSaffron)->CanTrial());
    EXPECT_FALSE(CharacterManager::GetCharacter(kSaffron)->Unlocked());
    CharacterManager::EndCharacterTrial();  // the results screen's way back to the title
    EXPECT_EQ(SaveData::CurrentCharacter(), kBramble);
}

TEST_F(CharactersTest, ATrialAskedForWhileTheScreenSlidesIsNotSpent) {
    OpenSelect();
    Portrait("Saffron");
    Press(kSelect + "Bottom/Back");  // sliding out
    ASSERT_TRUE(Select()->Animating());
    Select()->TrialThisCharacter(kSaffron);
    EXPECT_FALSE(CharacterManager::IsTrialRunning());
    EXPECT_TRUE(CharacterManager::GetCharacter(kSaffron)->CanTrial());
}

TEST_F(CharactersTest, TheTypeTabsWrapAroundAndTheArrowsSitWide) {
    OpenSelect();
    Press(kSelect + "Top/Customise");
    Frames(60);
    MenuCustomise* c = Customise();
    ASSERT_EQ(router->Top(), static_cast<IMenu*>(c));
    ASSERT_EQ(c->AttachmentTypes().size(), 3u);
    EXPECT_EQ(c->AttachmentTypeIndex(), 0);
    EXPECT_EQ(Text(kCustomise + "Top/Tabs/Tab1/Name"), "Tail");
    EXPECT_EQ(Text(kCustomise + "Top/Tabs/Tab0/Name"), "Mane");  // the neighbours wrap
    EXPECT_EQ(Text(kCustomise + "Top/Tabs/Tab2/Name"), "Saddle");
    EXPECT_NEAR(c->attachmentIndexButtons[0]->transform().LocalPosition().x, -600, 1e-3);
    EXPECT_NEAR(c->attachmentIndexButtons[1]->transform().LocalPosition().x, 600, 1e-3);
    Press(kCustomise + "Top/Tabs/Previous");
    EXPECT_EQ(c->AttachmentTypeIndex(), 2);
    EXPECT_EQ(Text(kCustomise + "Top/Tabs/Tab1/Name"), "Mane");
    Press(kCustomise + "Top/Tabs/Next");
    Press(kCustomise + "Top/Tabs/Next");
    EXPECT_EQ(c->AttachmentTypeIndex(), 1);
    EXPECT_EQ(Text(kCustomise + "Top/Tabs/Tab1/Name"), "Saddle");
    // the panel shows the stored saddle, and the row holds the saddles
    EXPECT_EQ(c->AttachmentIndex(), 0);
    EXPECT_EQ(c->AttachmentButtons().size(), 3u);
    EXPECT_TRUE(Shown(kCustomise + "Top/Selected"));
}

TEST_F(CharactersTest, TryingOnChangesOnlyThePreviewUntilBought) {
    SaveData::SetCoins(1500);
    OpenSelect();
    Press(kSelect + "Top/Customise");
    Frames(60);
    CharacterManager* m = CharacterManager::Instance();
    auto* model = Select()->GetCharacter();
    ASSERT_NE(model, nullptr);
    auto* parts = model->GetComponent<AttachmentManager>();
    ASSERT_NE(parts, nullptr);
    Press(kCustomise + "BottomCenter/Strip/Plaited Tail");
    EXPECT_EQ(Text(kCustomise + "Top/Buy/Price"), "1500");
    EXPECT_EQ(m->GetMenuAttachmentIndex(AttachmentType::Tail), 1);
    EXPECT_EQ(m->GetCurrentAttachmentIndex(AttachmentType::Tail), 0);
    EXPECT_EQ(parts->GetAttachment(AttachmentType::Tail), parts->attachments[0].attachmentVersions[1].Get());
    // leave without buying: the preview and the stored choice are the natural tail
    Press(kCustomise + "Bottom/Back");
    Frames(60);
    EXPECT_EQ(router->Top(), static_cast<IMenu*>(Select()));
    EXPECT_EQ(m->GetMenuAttachmentIndex(AttachmentType::Tail), 0);
    EXPECT_EQ(m->GetCurrentAttachmentIndex(AttachmentType::Tail), 0);
    ASSERT_EQ(Select()->GetCharacter(), model);  // the same model, dressed back
    EXPECT_EQ(parts->GetAttachment(AttachmentType::Tail), parts->attachments[0].attachmentVersions[0].Get());
    EXPECT_EQ(SaveData::Coins(), 1500);
}

TEST_F(CharactersTest, ABoughtAttachmentIsEquippedAndWornInTheRun) {
    SaveData::SetCoins(1500);
    OpenSelect();
    Press(kSelect + "Top/Customise");
    Frames(60);
    CharacterManager* m = CharacterManager::Instance();
    Press(kCustomise + "BottomCenter/Strip/Plaited Tail");
    Press(kCustomise + "Top/Buy");
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(m->GetCurrentAttachmentIndex(AttachmentType::Tail), 1);
    EXPECT_TRUE(Shown(kCustomise + "Top/Selected"));
    // an owned one is equipped for nothing
    Press(kCustomise + "BottomCenter/Strip/Natural Tail");
    EXPECT_EQ(Text(kCustomise + "Top/Buy/Price"), "Select");
    Press(kCustomise + "Top/Buy");
    EXPECT_EQ(m->GetCurrentAttachmentIndex(AttachmentType::Tail), 0);
    Press(kCustomise + "BottomCenter/Strip/Plaited Tail");
    Press(kCustomise + "Top/Buy");
    EXPECT_EQ(m->GetCurrentAttachmentIndex(AttachmentType::Tail), 1);
    // back to the character screen and play: the runner wears the plaited tail
    Press(kCustomise + "Bottom/Back");
    Frames(60);
    Press(kSelect + "Bottom/Play");
    Frames(40);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    auto all = eng::FindObjectsOfType<AttachmentManager>();
    ASSERT_EQ(all.size(), 1u);  // the menus' models are gone; this is the runner's
    EXPECT_EQ(all[0]->GetAttachment(AttachmentType::Tail), all[0]->attachments[0].attachmentVersions[1].Get());
}

// ---- the character-by-videos offer

class OfferTest : public CharactersTest {
protected:
    void Watch() {
        Press("MenuManager/CharacterAdvertisement/Info/Watch");
        Frames(200);  // the video plays out and pays
    }
};

TEST_F(OfferTest, CountedVideosUnlockTheCharacterAndANewCycleDrawsAnother) {
    CreateAds();
    CharacterAdvertisement* offer = Offer();
    ASSERT_NE(offer, nullptr);
    // the first layout drew one of the two offered characters
    const int first = offer->CharacterIndex();
    ASSERT_TRUE(first == 1 || first == 4) << first;
    EXPECT_TRUE(Shown("MenuManager/MenuMain/Panel/CharacterOffer"));
    EXPECT_EQ(Text("MenuManager/MenuMain/Panel/CharacterOffer/TimeLeft"), "3 Days");
    const int price = CharacterManager::GetCharacter(first)->adPrice;
    Press("MenuManager/MenuMain/Panel/CharacterOffer");
    Frames(30);
    EXPECT_FALSE(Shown("MenuManager/MenuMain/Panel"));
    for (int i = 1; i <= price; ++i) {
        Watch();
        EXPECT_EQ(offer->CurrentWatchCount(), i);
        EXPECT_EQ(Text("MenuManager/CharacterAdvertisement/Info/Count"), std::to_string(i) + " / " + std::to_string(price));
        EXPECT_NEAR(offer->fillForeground->fillAmount, static_cast<float>(i) / price, 1e-4);
    }
    EXPECT_TRUE(CharacterManager::GetCharacter(first)->Unlocked());
    EXPECT_EQ(SaveData::CurrentCharacter(), first);
    EXPECT_EQ(Text("MenuManager/CharacterAdvertisement/Info/Watch/Label"), "Purchased");
    EXPECT_FALSE(offer->watchButton->interactable);
    Press("MenuManager/CharacterAdvertisement/Info/Close");
    Frames(30);
    EXPECT_TRUE(Shown("MenuManager/MenuMain/Panel"));

    // four days on the window is over; a week on a new cycle offers the other character at 0
    clock->Advance(4 * 86400.0 + 60);
    Frames(70);  // the countdown writes once a second
    EXPECT_EQ(Text("MenuManager/CharacterAdvertisement/Info/TimeLeft"), "Reset");
    clock->Advance(3 * 86400.0);
    Frames(70);  // the countdown notices within a second or so
    EXPECT_EQ(offer->CharacterIndex(), first == 1 ? 4 : 1);
    EXPECT_EQ(offer->CurrentWatchCount(), 0);
    EXPECT_EQ(Text("MenuManager/CharacterAdvertisement/Info/Count"),
              "0 / " + std::to_string(CharacterManager::GetCharacter(offer->CharacterIndex())->adPrice));
    EXPECT_TRUE(offer->OfferOpen());
}

TEST_F(OfferTest, TheWindowTextCountsDownInWholeUnits) {
    CharacterAdvertisement* offer = Offer();
    const eng::DateTime now = clock->UtcNow();
    struct Case {
        double secondsLeft;
        const char* text;
    };
    for (const Case& c : {Case{(2 * 24 + 5) * 3600.0, "2 Days"}, Case{36 * 3600.0, "1 Days"},
                          Case{23 * 3600.0 + 30, "23 Hours"}, Case{59 * 60.0 + 30, "59 Mins"}, Case{42.5, "42 Secs"},
                          Case{-10, "Reset"}}) {
        offer->SetTimerEndDate(now.AddSeconds(c.secondsLeft).AddDays(3));
        eng::Label* label = offer->timeRemaining.Get();
        offer->GetTimeRemaining(label);
        EXPECT_EQ(label->text, c.text) << c.secondsLeft;
    }
}

TEST_F(OfferTest, OneCountdownHoweverOftenTheTitleLaysOut) {
    CharacterAdvertisement* offer = Offer();
    MenuMain* title = MenuManager::MenuMain.Get();
    ASSERT_TRUE(offer->CountdownRunning());
    const size_t live = E().Routines().LiveCount();
    for (int i = 0; i < 5; ++i) title->SetMenuLayout();
    EXPECT_EQ(E().Routines().LiveCount(), live);
}

TEST_F(OfferTest, PlayWhileTheOfferIsOpenTakesTheOfferAwayWithTheTitle) {
    // the title opens the offer by itself on some starts; its Play button stays in reach
    Offer()->Show();
    Frames(30);
    ASSERT_TRUE(Offer()->informationPanel->IsShowing());
    Press("MenuManager/MenuMain/Panel/Play");
    Frames(90);
    EXPECT_FALSE(Offer()->informationPanel->IsShowing());
    EXPECT_FALSE(Offer()->characterPreview->IsShowing());
    EXPECT_FALSE(Shown("MenuManager/MenuMain/Panel"));  // and the title's panel did not come back
}

TEST_F(OfferTest, NoOfferedCharacterLockedMeansNoButtonAndNoNewCycle) {
    for (int i : {1, 4}) CharacterManager::GetCharacter(i)->SetUnlocked(true);
    CharacterAdvertisement* offer = Offer();
    clock->Advance(8 * 86400.0);
    MenuManager::MenuMain->SetMenuLayout();
    EXPECT_TRUE(offer->AllCharactersAcquired());
    EXPECT_FALSE(Shown("MenuManager/MenuMain/Panel/CharacterOffer"));
    EXPECT_TRUE(offer->TimerComplete());  // no new cycle started
    // a video counted meanwhile changes nothing
    const int count = offer->CurrentWatchCount();
    offer->OnWatchComplete();
    EXPECT_EQ(offer->CurrentWatchCount(), count);
}

}  // namespace

namespace {

TEST_F(CharactersTest, TheCharacterModelDoesNotFollowTheStoreBackToTheTitle) {
    OpenSelect();
    Press(kSelect + "Top/Customise");
    Frames(60);
    ASSERT_NE(Select()->GetCharacter(), nullptr);
    Customise()->CoinClick();  // the top bar's plus: the store screen
    Frames(40);
    router->ClearToMainMenu();  // the store's way back
    Frames(40);
    EXPECT_EQ(Select()->GetCharacter(), nullptr);
    EXPECT_EQ(eng::FindObjectsOfType<AttachmentManager>().size(), 1u);  // the title's own model only
}

}  // namespace

namespace {

TEST_F(CharactersTest, FewerGroupsShowFewerTabsAndCloserArrows) {
    Character* bramble = CharacterManager::GetCharacter(kBramble);
    for (size_t groups : {size_t{2}, size_t{1}}) {
        SCOPED_TRACE(groups);
        bramble->attachments.resize(groups);
        OpenSelect();
        Press(kSelect + "Top/Customise");
        Frames(60);
        MenuCustomise* c = Customise();
        EXPECT_EQ(Shown(kCustomise + "Top/Tabs/Previous"), groups > 1);
        EXPECT_TRUE(Shown(kCustomise + "Top/Tabs/Tab1"));
        EXPECT_FALSE(Shown(kCustomise + "Top/Tabs/Tab0"));
        EXPECT_FALSE(Shown(kCustomise + "Top/Tabs/Tab2"));
        EXPECT_NEAR(c->attachmentIndexButtons[1]->transform().LocalPosition().x, 370, 1e-3);
        c->ChangeAttachmentType(-1);  // wraps to the last group
        EXPECT_EQ(c->AttachmentTypeIndex(), static_cast<int>(groups) - 1);
        router->HideAllMenus();
        router->DisplayMainMenu();
        Frames(40);
    }
}

}  // namespace
