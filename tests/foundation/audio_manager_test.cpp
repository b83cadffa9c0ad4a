/*
 * Runs the audio manager against short silent clips and checks which sources play, at what pitch
 * and volume, and which are muted. The helpers build a sound list, put it on a manager before it
 * wakes, and then go through the manager's static calls by sound name. Time moves just when a test
 * runs frames, at sixty to the second, so clip ends and coin gaps can be counted exactly. Other
 * tests raise the rewarded video's events, on the main thread or another, and restart the engine
 * to see what is kept on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "foundation/AudioManager.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "services/VTRewarded.h"
#include "services/VantrelAdManager.h"
#include "support/engine_fixture.h"

using namespace Vantrel::GameEngine;
using testsupport::EngineTest;

namespace {

// Makes a silent mono clip at 1000 samples a second, so 0.5 seconds is 500 zero samples.
std::shared_ptr<const eng::AudioClip> ClipOf(double seconds) {
    return std::make_shared<const eng::AudioClip>("clip", 1000, 1,
                                                  std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

std::unique_ptr<Sound> Entry(std::string name, double seconds = 0.5, bool singleSource = false) {
    auto s = std::make_unique<Sound>();
    s->name = std::move(name);
    s->clip = ClipOf(seconds);
    s->singleSource = singleSource;
    return s;
}

// Matches the whole line, not a part of it, so a message has to be given with its exact spacing.
// Used where a report must appear once and not again.
int LogCount(const std::string& text) {
    int n = 0;
    for (auto& l : eng::Log::Recent()) n += l.text == text ? 1 : 0;
    return n;
}

// Raises the rewarded video's opening from a thread of its own during its update.
class AdServiceThread : public eng::Component {
    ENG_CLASS("Tests.AdServiceThread")
    bool fire = false;

protected:
    void Update() override {
        if (!fire) return;
        // Cleared before the event is raised, so one request gives one video.
        fire = false;
        auto& video = PluginInterface::AdsInstance()->Rewarded();
        std::thread t([&video] { video.RewardedAdOpening.Invoke(); });
        // Waits for the thread, so the event has been raised in full before this update returns.
        // It also keeps the captured reference valid.
        t.join();
    }
};

class AudioManagerTest : public EngineTest {
protected:
    // Restart opens the same folder again, which is how a stored setting can outlive the engine.
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        AudioManager::Quitting = false;  // the last test's shutdown ran the quit step
        // A fixed seed makes the random volumes and pitches the same on each run, so the checks
        // that two plays differ give a steady result.
        eng::Random::InitState(7);
    }

    // As the scene lays it out: the list is in place before the manager wakes.
    AudioManager* Make(std::vector<std::unique_ptr<Sound>> list) {
        eng::GameObject* go = eng::CreateGameObject("AudioManager");
        go->SetActive(false);
        auto* m = go->AddComponent<AudioManager>();
        // Moving the list hands over the pointers and not the sounds themselves, so a Sound
        // address taken beforehand still holds.
        m->sounds = std::move(list);
        go->SetActive(true);
        return m;
    }
    // Covers three cases: looping music that starts by itself, an entry that may overlap, and a
    // single-source entry.
    AudioManager* MakeGameList() {
        std::vector<std::unique_ptr<Sound>> list;
        auto music = Entry("Game Music", 2.0, true);
        music->loop = music->playOnStart = true;
        list.push_back(std::move(music));
        list.push_back(Entry("Menu Back"));
        list.push_back(Entry("Shield", 1.0, true));
        return Make(std::move(list));
    }
    // Shuts the engine down and starts it on the same clock and data folder. The manager has to be
    // made again afterwards, and pointers taken before the restart must not be used.
    void Restart() {
        eng::Engine::Shutdown();
        eng::EngineConfig cfg;
        cfg.clock = clock;
        cfg.dataFolder = data.Path();
        eng::Engine::Init(cfg);
        AudioManager::Quitting = false;
    }
    // Works for listed names alone, since the result of GetSound is used without a null check.
    static eng::AudioSource* Source(std::string_view name) { return AudioManager::GetSound(name)->audioSource.Get(); }
    static PluginInterface::VantrelAdManager::VTRewarded& Video() { return PluginInterface::AdsInstance()->Rewarded(); }
};

}  // namespace

TEST_F(AudioManagerTest, ThePackagedListHoldsEverySoundTheGameAsksFor) {
    std::vector<std::string> names = {"Game Music", "Menu Forward", "Menu Back", "Item Gain", "Token Collection",
                                      "Equip", "Buy IAP", "Mission", "Letter", "Power Up", "Magnet", "Shield",
                                      "Boost", "Resurrect", "Save Me Countdown", "Countdown", "Countdown Go",
                                      "Coin Collection", "Slide", "Zoom", "Crash - Pond", "Crash - Birds",
                                      "Crash - Hydrant"};
    // The two loops add 12 and 8 names to the 23 above, 43 in all; the prefixes end in a space to
    // give names such as "Jump 1".
    for (const char* prefix : {"Jump ", "Landing ", "Spring Pad ", "Change Lane "})
        for (int i = 1; i <= 3; ++i) names.push_back(prefix + std::to_string(i));
    for (const char* prefix : {"Open Gift ", "Crash - Metal ", "Crash - Wood ", "Crash - Bunting "})
        for (int i = 1; i <= 2; ++i) names.push_back(prefix + std::to_string(i));

    AudioManager* m = Make(LoadSounds("Sounds/Sounds"));
    for (const std::string& n : names) {
        Sound* s = AudioManager::GetSound(n);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_TRUE(s->clip) << n;
    }
    // Each expected name was found above, so equal sizes leave no room for an extra or repeated
    // entry in the packaged list.
    EXPECT_EQ(m->sounds.size(), names.size()) << "no entry nobody plays";
    // A stop by name silences the entry's own source alone, so an entry that spread over extra
    // sources could go on sounding after it.
    for (const char* stopped : {"Magnet", "Shield", "Boost", "Save Me Countdown", "Game Music"})
        EXPECT_TRUE(AudioManager::GetSound(stopped)->singleSource) << stopped << " is stopped by name";

    EXPECT_TRUE(AudioManager::IsPlaying("Game Music")) << "the music starts with the manager";
    EXPECT_EQ(Source("Game Music")->Name(), "Sound 0: Game Music");
    EXPECT_EQ(Source("Game Music")->transform().Parent(), &m->transform());
    EXPECT_FALSE(AudioManager::IsPlaying("Menu Back"));
    EXPECT_EQ(m->Name(), "AudioManager") << "keeps its scene name";
    EXPECT_FALSE(LogContains("Created Singleton")) << "its own creation step, not the base's";
}

TEST_F(AudioManagerTest, OverlappingPlaysSpreadOverExtraSourcesThatStopLeavesAlone) {
    std::vector<std::unique_ptr<Sound>> list;
    list.push_back(Entry("Jump 1", 0.5));
    list.push_back(Entry("Countdown", 0.5, true));
    Make(std::move(list));
    Sound* jump = AudioManager::GetSound("Jump 1");
    eng::AudioSource* main = jump->audioSource.Get();

    AudioManager::PlaySound("Jump 1");
    AudioManager::PlaySound("Jump 1");
    AudioManager::PlaySound("Jump 1");
    // The first play takes the entry's own source. The next two find it busy and each add one,
    // which makes two.
    ASSERT_EQ(jump->audioSourcePool.size(), 2u);
    EXPECT_EQ(jump->audioSourcePool[0]->Name(), "Sound 0");
    EXPECT_EQ(jump->audioSourcePool[1]->Name(), "Sound 1");
    EXPECT_EQ(jump->audioSourcePool[1]->transform().Parent(), &main->transform());
    for (auto& extra : jump->audioSourcePool) {
        EXPECT_TRUE(extra->IsPlaying());
        EXPECT_GE(extra->Volume(), 0.5f);
        EXPECT_LE(extra->Volume(), 0.9f);
    }

    // The slowest play lasts 0.5 / 0.8 = 0.625 s, and 40 frames are about 0.667 s, so the sources
    // are all idle again.
    Frames(40);  // 0.5 s of clip at the lowest pitch 0.8 is over
    AudioManager::PlaySound("Jump 1");
    // The entry's own source is busy with the play before, so this one goes to the first idle
    // extra, which is still sounding after the stop below.
    AudioManager::PlaySound("Jump 1");
    EXPECT_EQ(jump->audioSourcePool.size(), 2u) << "idle sources are reused before new ones are made";
    AudioManager::StopSound("Jump 1");
    EXPECT_FALSE(AudioManager::IsPlaying("Jump 1"));
    EXPECT_TRUE(jump->audioSourcePool[0]->IsPlaying()) << "a stop by name reaches the entry's own source only";

    AudioManager::PlaySound("Countdown");
    eng::AudioSource* single = Source("Countdown");
    // Taken before the second play, which picks a new random volume and pitch.
    float volume = single->Volume(), pitch = single->Pitch();
    // Moves playback on, so the zero time checked below has to come from a restart.
    Frames(5);
    AudioManager::PlaySound("Countdown");
    EXPECT_TRUE(AudioManager::GetSound("Countdown")->audioSourcePool.empty());
    EXPECT_EQ(single->Time(), 0.0) << "a single-source entry restarts";
    EXPECT_NE(single->Volume(), volume);
    EXPECT_NE(single->Pitch(), pitch);

    AudioManager::PauseSound("Countdown");
    EXPECT_FALSE(AudioManager::IsPlaying("Countdown"));
}

TEST_F(AudioManagerTest, CoinsInQuickSuccessionClimbTheScale) {
    std::vector<std::unique_ptr<Sound>> list;
    list.push_back(Entry("Coin Collection", 0.3));
    Make(std::move(list));
    eng::AudioSource* coin = Source("Coin Collection");
    Frames(60);  // a quiet second

    for (int k = 1; k <= 11; ++k) {
        AudioManager::PlayCoin(true);
        // Each coin goes up one semitone, to at most nine. Coin 1 plays at pitch 1, coin 4 at
        // 2^(3/12), about 1.19, and coins 10 and 11 both at 2^(9/12), about 1.68.
        const int semitones = std::min(k - 1, 9);
        EXPECT_NEAR(coin->Pitch(), std::pow(2.0, semitones / 12.0), 1e-5) << "coin " << k;
        if (k == 2) {
            EXPECT_EQ(coin->OneShotCount(), 2) << "a coin overlaps the one still sounding";
        }
        // A 0.1 s gap keeps the climb going and is shorter than the 0.3 s clip, so coins overlap.
        Frames(6);  // 0.1 s
    }
    // The loop already ran 6 frames after its last coin, so 48 more make 54, or 0.9 s. That is
    // long enough for the climb to start over.
    Frames(48);  // 0.9 s after the last coin
    AudioManager::PlayCoin(true);
    EXPECT_FLOAT_EQ(coin->Pitch(), 1.0f);
    Frames(6);
    AudioManager::PlayCoin(true);
    EXPECT_NEAR(coin->Pitch(), std::pow(2.0, 1 / 12.0), 1e-5);

    AudioManager::GetSound("Coin Collection")->clip = nullptr;
    // With its clip taken away the coin is reported by name.
    AudioManager::PlayCoin(true);
    EXPECT_TRUE(LogContains("PlaySound found a sound without a clip: Coin Collection"));
}

TEST_F(AudioManagerTest, TheMusicSettingSurvivesARestart) {
    MakeGameList();
    EXPECT_FALSE(AudioManager::MuteMusic());
    AudioManager::SetMuteMusic(true);
    EXPECT_TRUE(Source("Game Music")->Mute()) << "takes effect at once";
    EXPECT_EQ(eng::Prefs::GetInt("AudioManager: Mute Music"), 1);

    Restart();
    MakeGameList();
    EXPECT_TRUE(AudioManager::MuteMusic());
    // The stored value is known as soon as the manager exists, but it reaches the source in the
    // start step, which needs a frame.
    Frames(1);
    EXPECT_TRUE(Source("Game Music")->Mute()) << "the start step applies the stored setting";
    EXPECT_TRUE(AudioManager::IsPlaying("Game Music")) << "muted music still runs";
    EXPECT_FALSE(Source("Menu Back")->Mute());

    AudioManager::SetMuteMusic(false);
    EXPECT_FALSE(Source("Game Music")->Mute());
    EXPECT_EQ(eng::Prefs::GetInt("AudioManager: Mute Music"), 0);
}

TEST_F(AudioManagerTest, ARewardedVideoSilencesEverythingAndGivesTheMusicBackToTheSetting) {
    MakeGameList();
    Frames(1);
    // Both settings are tried because each catches a different mistake: with music off, closing
    // must not unmute it; with music on, closing must bring it back.
    for (bool musicOff : {true, false}) {
        AudioManager::SetMuteMusic(musicOff);
        // Raised on the main thread the event acts at once, so no frame is needed before the
        // check.
        Video().RewardedAdOpening.Invoke();
        for (const char* n : {"Game Music", "Menu Back", "Shield"}) EXPECT_TRUE(Source(n)->Mute()) << n;
        Video().RewardedAdClosing.Invoke();
        EXPECT_FALSE(Source("Menu Back")->Mute());
        EXPECT_FALSE(Source("Shield")->Mute());
        EXPECT_EQ(Source("Game Music")->Mute(), musicOff) << "the music follows the player's setting";
    }
}

TEST_F(AudioManagerTest, VideoEventsFromOtherThreadsLandOnTheMainThreadInOrder) {
    MakeGameList();
    Frames(1);
    auto& video = Video();
    std::thread opens([&video] { video.RewardedAdOpening.Invoke(); });
    // The join proves the event has been raised in full, so a source that is still unmuted means
    // the change is waiting for the main thread.
    opens.join();
    EXPECT_FALSE(Source("Menu Back")->Mute()) << "nothing changes off the main thread";
    Frames(1);
    EXPECT_TRUE(Source("Menu Back")->Mute());

    Video().RewardedAdClosing.Invoke();
    ASSERT_FALSE(Source("Menu Back")->Mute());
    std::thread again([&video] { video.RewardedAdOpening.Invoke(); });
    again.join();
    Video().RewardedAdClosing.Invoke();  // must not overtake the opening still queued
    // Runs the opening and then the closing, which leaves the sounds unmuted. Had the closing been
    // applied at once, the queued opening would have muted them afterwards.
    Frames(1);
    EXPECT_FALSE(Source("Menu Back")->Mute()) << "the last request wins";
}

TEST_F(AudioManagerTest, AManagerTakesItsVideoHandlersAlongWhenItGoes) {
    AudioManager* m = MakeGameList();
    EXPECT_EQ(Video().RewardedAdOpening.Count(), 1u);
    EXPECT_EQ(Video().RewardedAdClosing.Count(), 1u);

    // the ad service reports a video mid-frame, after this frame's queue has run; by the next
    // frame the manager is gone
    auto* ad = eng::CreateGameObject("Ad service")->AddComponent<AdServiceThread>();
    Frames(1);
    ad->fire = true;
    eng::Destroy(m->gameObject());
    // In the first frame the ad component raises the opening; the second reaches the queued call
    // after the manager has gone, and it must do no harm.
    Frames(2);
    EXPECT_EQ(Video().RewardedAdOpening.Count(), 0u);
    EXPECT_EQ(Video().RewardedAdClosing.Count(), 0u);
    Video().RewardedAdOpening.Invoke();

    MakeGameList();  // the next scene's manager
    // A count of one shows that the new manager signed up once and nothing of the old one was left
    // behind.
    EXPECT_EQ(Video().RewardedAdOpening.Count(), 1u);
}

TEST_F(AudioManagerTest, UnknownAndRepeatedNamesAreReportedOnce) {
    std::vector<std::unique_ptr<Sound>> list;
    list.push_back(Entry("Equip"));
    // A null entry between the two real ones must be passed over without stopping the rest of the
    // list from being read.
    list.push_back(nullptr);
    list.push_back(Entry("Equip"));
    Sound* first = list[0].get();
    Make(std::move(list));
    EXPECT_EQ(AudioManager::GetSound("Equip"), first) << "the first of a repeated name is kept";
    EXPECT_EQ(LogCount("AudioManager: Sound listed twice, later entry ignored. Equip"), 1);

    // Nine calls of three kinds ask for the same unknown name, and together they may log it once.
    for (int i = 0; i < 3; ++i) {
        AudioManager::PlaySound("Equipp");
        AudioManager::StopSound("Equipp");
        EXPECT_FALSE(AudioManager::IsPlaying("Equipp"));
    }
    EXPECT_EQ(LogCount("AudioManager: Sound not found in list.Equipp"), 1);

    size_t before = eng::Log::Recent().size();
    AudioManager::PlaySound("None");
    EXPECT_FALSE(AudioManager::IsPlaying("None"));
    EXPECT_EQ(AudioManager::GetSound("None"), nullptr);
    EXPECT_EQ(eng::Log::Recent().size(), before) << "\"None\" means no sound, quietly";

    Sound& late = AudioManager::Instance()->AddSound();
    // The entry is found under the name a new Sound starts with, so the lookup cannot be limited
    // to what was listed when the manager woke.
    EXPECT_EQ(AudioManager::GetSound("new Sound"), &late) << "entries added later are still found";
}

TEST_F(AudioManagerTest, AnEmptyListIsReportedOnce) {
    Make({});
    AudioManager::PlaySound("Menu Back");
    // Muting all goes over the list as well, so the calls here meet the empty list more than once
    // and the report still has to appear a single time.
    AudioManager::MuteAll(true);
    AudioManager::MuteAll(false);
    EXPECT_EQ(LogCount("AudioManager: Sound list is empty."), 1);
    EXPECT_EQ(LogCount("AudioManager: Sound not found in list.Menu Back"), 1);
}
