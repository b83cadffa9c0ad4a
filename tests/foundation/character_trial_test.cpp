// Unlock flags and trial runs of the roster, on the packaged Glimmerhoof edition.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "foundation_fixture.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"

using namespace Vantrel::GameEngine;

namespace {

// Each test starts with the packaged roster loaded and a manager in the scene, so the static
// CharacterManager calls have an instance to answer them. Tests reach characters through Get and
// read the raw saved text behind a timer through Stored, which lets them compare the object's
// answer with what was really written.
class CharacterTest : public testsupport::FoundationDataTest {
protected:
    void SetUp() override {
        testsupport::FoundationDataTest::SetUp();
        MakeManager();
    }
    // The profile is assigned after AddComponent returns, so nothing the component does while it
    // is being added can rely on having one.
    CharacterManager* MakeManager() {
        auto* m = eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
        m->gameProfile = GameProfile::Load("Profiles/Glimmerhoof");
        return m;
    }
    // As a new process finds things: only what was saved to disk comes back.
    void Restart() {
        // The new engine gets the same clock and data folder as the old one, so time carries on
        // and the saved files are found. MakeManager loads the profile again, so tests look
        // characters up afresh after a restart instead of keeping earlier references.
        eng::Engine::Shutdown();
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.dataFolder = data.Path();
        eng::Engine::Init(cfg);
        MakeManager();
    }
    // Dereferences without a check, so the index must name a character that loaded; GetCharacter
    // answers null for an index it cannot find.
    static Character& Get(int i) { return *CharacterManager::GetCharacter(i); }
    // The fallback text makes a key that was never written show up as "(none)" in a failed
    // comparison.
    static std::string Stored(const std::string& key) { return eng::Prefs::GetString(key, "(none)"); }
};

TEST_F(CharacterTest, UnlockFlagsLiveUnderTheAssetsStringFormAndSurviveARestart) {
    Character& juniper = Get(1);
    EXPECT_EQ(juniper.UnlockKey(), "Juniper (Vantrel.GameEngine.Character): Juniper");
    juniper.unlocked = true;  // the asset's field is only a cache of the stored flag
    // Unlocked() reads the stored flag and writes it back into the field, so the true set by hand
    // is gone after this call.
    EXPECT_FALSE(juniper.Unlocked());
    EXPECT_FALSE(juniper.unlocked);

    juniper.SetUnlocked(true);
    EXPECT_TRUE(SaveData::GetBoolSecure("Juniper (Vantrel.GameEngine.Character): Juniper"));
    CharacterAttachment& plaited = *juniper.attachments[0].attachments[1];
    EXPECT_EQ(plaited.UnlockKey(), "JuniperTailPlaited (Vantrel.GameEngine.CharacterAttachment): Plaited Tail");
    plaited.SetUnlocked(true);
    // Writes the flags out before the restart; without it the new engine would have nothing on
    // disk to read them from.
    SaveData::SaveAll();

    Restart();
    EXPECT_TRUE(Get(1).Unlocked());
    EXPECT_TRUE(Get(1).attachments[0].attachments[1]->Unlocked());
    // Another character and another attachment in the same group stay locked, which shows that
    // each flag belongs to one asset's key.
    EXPECT_FALSE(Get(2).Unlocked());
    EXPECT_FALSE(Get(1).attachments[0].attachments[2]->Unlocked());
}

TEST_F(CharacterTest, ATrialStartsItsCooldownInUtcAndShowsWhatIsLeft) {
    Character& juniper = Get(1);  // 24 hours between trials
    EXPECT_TRUE(juniper.CanTrial()) << "never trialled";

    CharacterManager::BeginCharacterTrial(1);
    // Whatever the key's name suggests, the value is the moment the next trial opens: the clock
    // stands at noon on 26 December and the 24 hours are already added.
    EXPECT_EQ(Stored("Juniper (Vantrel.GameEngine.Character): Last Claimed Date"), "27/12/2026 12:00:00");
    EXPECT_FALSE(juniper.canTrial);
    clock->Advance(1);
    EXPECT_FALSE(juniper.CanTrial());
    EXPECT_EQ(juniper.TimeRemaining(), "23:59:59");

    juniper.trialCooldown = 25;  // a day and an hour: the day is not shown
    // Restarts the cooldown from the current time with the new length, replacing the stored
    // moment. The 25 hours left are one day and one hour, and the text carries the hour alone.
    juniper.StartTrialTimer();
    EXPECT_EQ(juniper.TimeRemaining(), "01:00:00");
    clock->Advance(1);
    EXPECT_EQ(juniper.TimeRemaining(), "00:59:59");

    // One second of the 25 hours has passed already, so this stops one second short of the end.
    // The next second lands exactly on the stored moment, and that moment itself counts as
    // available.
    clock->Advance(25 * 3600.0 - 2);
    EXPECT_FALSE(juniper.CanTrial());
    clock->Advance(1);
    EXPECT_TRUE(juniper.CanTrial());
    clock->Advance(300);
    EXPECT_EQ(juniper.TimeRemaining(), "00:-05:00");  // only asked while no trial is available
}

TEST_F(CharacterTest, TrialTimesCrossTheEndOfTheYearInUtc) {
    clock->SetUtcNow(eng::DateTime(2026, 12, 31, 23, 30, 0, eng::DateTimeKind::Utc));
    // Local time is 18:30 on 31 December. Had the cooldown been worked out from it, the stored
    // text would read 31/12/2026 19:30:00 instead of a time in the new year.
    clock->SetLocalOffsetMinutes(-300);  // the local clock is still in the old year: it plays no part
    Character& saffron = Get(2);
    saffron.trialCooldown = 1;
    // Passing false starts the full cooldown, here one hour from 23:30 UTC, which carries the date
    // over into 2027.
    saffron.SetCanTrial(false);
    EXPECT_EQ(Stored(saffron.TrialKey()), "01/01/2027 00:30:00");
    clock->Advance(3599);
    EXPECT_FALSE(saffron.CanTrial());
    EXPECT_EQ(saffron.TimeRemaining(), "00:00:01");
    clock->Advance(1);
    EXPECT_TRUE(saffron.CanTrial());

    // after a video the next trial comes 5 seconds later
    saffron.SetCanTrial(true);
    // The field and the method disagree here on purpose: the field holds what was just set, while
    // CanTrial() compares the clock with the stored time, which is still 5 seconds away.
    EXPECT_TRUE(saffron.canTrial);
    EXPECT_FALSE(saffron.CanTrial());
    clock->Advance(5);
    EXPECT_TRUE(saffron.CanTrial());
}

TEST_F(CharacterTest, AStoredTrialTimeThatIsNoDateReadsAsAvailable) {
    Character& pebble = Get(4);
    // These include words, a day February does not have, a date in another layout and an hour past
    // 23. Each must leave the trial open, so that damaged data cannot lock a player out of it.
    for (const char* text : {"soon", "", "31/02/2026 10:00:00", "2026-12-27T12:00:00", "27/12/2026 25:00:00"}) {
        SCOPED_TRACE(text);
        // Empties the log on each round, so the line checked below can come from this text alone.
        eng::Log::ClearRecent();
        eng::Prefs::SetString(pebble.TrialKey(), text);
        EXPECT_TRUE(pebble.CanTrial());
        EXPECT_TRUE(LogContains("Pebble (Vantrel.GameEngine.Character): Last Claimed Date: \"" + std::string(text) +
                                "\" is not a date"));
    }
    // a later trial writes a proper date again
    pebble.StartTrialTimer();
    EXPECT_FALSE(pebble.CanTrial());
}

TEST_F(CharacterTest, EndingATrialGivesBackThePlayersCharacter) {
    // Character 2 is the player's own choice throughout this test; each trial changes the current
    // character on top of it.
    SaveData::SetCurrentCharacter(2);
    CharacterManager::EndCharacterTrial();  // no trial: nothing happens
    EXPECT_EQ(SaveData::CurrentCharacter(), 2);

    CharacterManager::BeginCharacterTrial(4);
    EXPECT_EQ(SaveData::CurrentCharacter(), 4);
    EXPECT_EQ(CharacterManager::CurrentCharacter()->ID, "Pebble");
    // a second trial before the first ended still returns to the player's own character
    CharacterManager::BeginCharacterTrial(5);
    // Goes straight back to 2 and not to 4, because the second trial kept the character remembered
    // by the first. The extra call after it finds no trial running and changes nothing.
    CharacterManager::EndCharacterTrial();
    EXPECT_EQ(SaveData::CurrentCharacter(), 2);
    CharacterManager::EndCharacterTrial();
    EXPECT_EQ(SaveData::CurrentCharacter(), 2);

    // an unknown character starts no trial
    CharacterManager::BeginCharacterTrial(6);
    // The roster has six characters, so index 6 is one past the last. The request is logged and no
    // trial state is left behind that a later end would act on.
    EXPECT_FALSE(CharacterManager::IsTrialRunning());
    EXPECT_TRUE(LogContains(
        "CharacterManager (Vantrel.GameEngine.CharacterManager): Could not find requested character. Index: 6."));
}

TEST_F(CharacterTest, QuittingDuringATrialRestoresTheSavedCharacter) {
    SaveData::SetCurrentCharacter(1);
    CharacterManager::BeginCharacterTrial(3);
    // Quitting has to put the player's character back by itself, since EndCharacterTrial is not
    // called here. The value is checked both before and after the restart, so it must be right in
    // memory and on disk.
    E().QuitNow();
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);
    Restart();
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);
}

TEST_F(CharacterTest, TheFirstManagerStaysAndLaterOnesDestroyThemselves) {
    CharacterManager* first = CharacterManager::Instance();
    ASSERT_TRUE(first);
    // Held as a Ref because the object destroys itself: the Ref turns false once that has
    // happened, where a raw pointer would dangle. The frame that follows gives the destruction
    // time to take place.
    eng::Ref<CharacterManager> second = MakeManager();
    Frames(1);
    EXPECT_EQ(CharacterManager::Instance(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(CharacterManager::CharacterCount(), 6);

    // it survives a change of scene
    E().Scenes().RegisterScene("next", [](eng::Scene&) {});
    E().Scenes().LoadScene("next");
    Frames(1);
    EXPECT_EQ(CharacterManager::Instance(), first);
}

TEST_F(CharacterTest, LookupsByIndexAndIdLogWhatTheyCouldNotFind) {
    // Lookups by index and by ID hand out the same object, so comparing addresses is enough.
    EXPECT_EQ(CharacterManager::GetCharacter("Moonpetal"), &Get(3));
    EXPECT_EQ(CharacterManager::GetCharacterIdle("Moonpetal"), Get(3).characterMainMenu);
    EXPECT_EQ(CharacterManager::GetCharacterObject(3), Get(3).characterInGame);
    EXPECT_FALSE(CharacterManager::GetCharacter(-1));
    EXPECT_FALSE(CharacterManager::GetCharacter("Nobody"));
    EXPECT_TRUE(LogContains("CharacterManager (Vantrel.GameEngine.CharacterManager): Could not find requested "
                            "character. ID: Nobody."));
    EXPECT_TRUE(LogContains("Index: -1."));
}

}  // namespace
