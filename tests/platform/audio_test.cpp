/*
 * Checks how an audio source keeps time and what it tells the output, then how tones described in
 * JSON are parsed and rendered. The source tests give a fresh AudioSource a silent clip of known
 * length and step the engine by whole frames, so expected times are frame counts times kDt.
 * RecordingOutput stands in for a mixer and keeps the latest parameters of each voice. It is
 * installed globally through Audio, so TearDown has to clear it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

// The time one frame is expected to add at pitch 1; 12 frames make 0.2 s.
constexpr double kDt = 1.0 / 60.0;

// Builds a clip of zeros at 1000 samples a second, so the sample count is the length in
// milliseconds: 0.25 s becomes 250 samples.
std::shared_ptr<const AudioClip> ClipOf(double seconds) {
    return std::make_shared<const AudioClip>("clip", 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

// What a real mixer would be told, voice by voice.
class RecordingOutput : public AudioOutput {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        VoiceParams params;
        bool stopped = false;
    };
    // Starting an id again replaces its whole entry, so stopped goes back to false. The unnamed
    // double is not recorded.
    void StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, double, const VoiceParams& p) override {
        voices[id] = {clip.get(), p, false};
    }
    // An id that was never started would get a new entry here with a null clip, and Sounding would
    // count it.
    void UpdateVoice(VoiceId id, const VoiceParams& p) override { voices[id].params = p; }
    // The entry stays in the map, so its last parameters can still be read; Sounding leaves it out
    // by the flag.
    void StopVoice(VoiceId id) override { voices[id].stopped = true; }
    int Sounding() const {
        int n = 0;
        for (auto& [id, v] : voices) n += v.stopped ? 0 : 1;
        return n;
    }
    // Ordered by id, which lets a test take the first and the last voice with begin and rbegin.
    std::map<VoiceId, Voice> voices;
};

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        source = CreateGameObject("Speaker")->AddComponent<AudioSource>();
    }
    // The base goes first, so a test's output is still installed while the engine is taken down.
    // Clearing it afterwards keeps it from reaching the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Audio::SetOutput(nullptr);
    }
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, StaysSilentUntilPlayedThenKeepsTimeWithTheFrames) {
    source->SetClip(ClipOf(0.5));
    Frames(3);
    EXPECT_FALSE(source->IsPlaying()) << "a source made by code does not start on its own";

    source->Play();
    Frames(12);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 12 * kDt, 1e-6);

    // The 0.2 s already played stay as they are. Six frames at double speed add 12 * kDt, which
    // gives 24 * kDt, or 0.4 s.
    source->SetPitch(2.0f);
    Frames(6);
    EXPECT_NEAR(source->Time(), 24 * kDt, 1e-6) << "time runs at the pitch's speed";
    // At pitch 2 these frames would take the time to 38/60, about 0.63 s, well past the 0.5 s
    // clip.
    Frames(7);
    EXPECT_FALSE(source->IsPlaying()) << "a clip that is not looped ends";
    EXPECT_EQ(source->Time(), 0.0);
}

TEST_F(AudioSourceTest, LoopsPausesAndRestarts) {
    source->SetClip(ClipOf(0.25));
    source->SetLoop(true);
    source->Play();
    // 20 frames are 0.333 s, so the clip wraps once and the time reads 0.083 s. The excess is
    // carried over the loop point, not dropped.
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 20 * kDt - 0.25, 1e-6);

    source->Pause();
    double held = source->Time();
    Frames(10);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_DOUBLE_EQ(source->Time(), held);

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0) << "Play starts from the beginning";
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndFollowThePitch) {
    auto shot = ClipOf(0.2);
    source->SetClip(ClipOf(0.1));
    source->Play();
    source->PlayOneShot(shot);
    source->PlayOneShot(shot);
    EXPECT_EQ(source->OneShotCount(), 2);
    EXPECT_EQ(source->Time(), 0.0) << "a one-shot leaves the clip play alone";

    Frames(7);  // the clip play ends after 0.1 s, the one-shots go on
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 2);

    // At pitch 1 three more frames would bring the one-shots only to 10/60, about 0.167 s, and
    // both would still sound. At pitch 3 they reach 16/60, about 0.267 s.
    source->SetPitch(3.0f);
    Frames(3);  // 7/60 + 3*3/60 > 0.2
    EXPECT_EQ(source->OneShotCount(), 0) << "one-shots in flight speed up with the source";
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(shot);
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, TheOutputHearsVolumeMuteAndPitchOfEveryVoice) {
    auto out = std::make_shared<RecordingOutput>();
    Audio::SetOutput(out);
    auto clip = ClipOf(1.0);
    source->SetClip(clip);
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(clip, 0.5f);
    ASSERT_EQ(out->Sounding(), 2);

    // Both voices are already running, so each setter has to pass its new value on to them.
    source->SetMute(true);
    source->SetPitch(1.5f);
    source->SetVolume(7.0f);  // clamped
    for (auto& [id, v] : out->voices) {
        EXPECT_TRUE(v.params.mute);
        EXPECT_FLOAT_EQ(v.params.pitch, 1.5f);
    }
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    // Relies on the clip's voice having the lower id, as it started first. The one-shot gets the
    // clamped volume times its scale, 1.0 * 0.5.
    EXPECT_FLOAT_EQ(out->voices.begin()->second.params.volume, 1.0f);
    EXPECT_FLOAT_EQ(out->voices.rbegin()->second.params.volume, 0.5f) << "a one-shot plays at its volume scale";

    Frames(2);
    EXPECT_TRUE(source->IsPlaying()) << "a muted source keeps playing";
    source->gameObject()->SetActive(false);
    EXPECT_EQ(out->Sounding(), 0) << "switching the object off stops its sound";
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
    source->SetClip(ClipOf(1.0));
    source->gameObject()->SetActive(false);
    source->Play();
    source->PlayOneShot(ClipOf(1.0));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(LogContains("cannot play a disabled audio source"));

    source->gameObject()->SetActive(true);
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing to play";
}

// ------------------------------------------------------------------ tones

TEST(AudioTone, RejectsDescriptionsThatAreNotTones) {
    // The error must contain the text in why, so a description rejected for some other reason
    // still fails the test.
    struct Case {
        const char* json;
        const char* why;
    };
    // The 30 second limit holds for the whole tone: one note of 31 s is over it, and so are two
    // notes of 16 s, 32 s together.
    const Case cases[] = {
        {R"({"wave": "hum"})", "wave"},
        {R"({"notes": []})", "notes"},
        {R"({"notes": [440, -1]})", "note"},
        {R"({"notes": [440], "noteSeconds": 31})", "30 seconds"},
        {R"({"notes": [440, 440], "noteSeconds": 16})", "30 seconds"},
        {R"({"noteSeconds": 0})", "empty"},
        {R"({"gain": 2})", "gain"},
        {R"({"sampleRate": 100})", "sampleRate"},
        {R"({"noteSeconds": "long"})", "noteSeconds"},
        {R"([440])", "object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseToneShape(nlohmann::ordered_json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AudioTone, RendersItsNotesOneAfterTheOther) {
    std::string error;
    auto shape = ParseToneShape(
        nlohmann::ordered_json::parse(R"({"wave": "square", "notes": [500, 0, 250], "noteSeconds": 0.1,
                                          "gain": 0.25, "sampleRate": 8000})"),
        error);
    ASSERT_TRUE(shape) << error;
    auto clip = GenerateTone("beep", *shape);
    EXPECT_EQ(clip->Frequency(), 8000);
    // At 8000 samples a second a 0.1 s note takes 800 samples, so the notes fill 0 to 799, 800 to
    // 1599 and 1600 to 2399.
    EXPECT_EQ(clip->Frames(), 2400);
    EXPECT_NEAR(clip->Length(), 0.3, 1e-9);
    float peak = 0, rest = 0;
    for (int i = 0; i < 800; ++i) peak = std::max(peak, std::abs(clip->Samples()[i]));
    for (int i = 800; i < 1600; ++i) rest = std::max(rest, std::abs(clip->Samples()[i]));
    EXPECT_FLOAT_EQ(peak, 0.25f);
    EXPECT_EQ(rest, 0.0f) << "a 0 Hz note is a rest";
    EXPECT_NEAR(clip->Samples()[799], 0.0f, 1e-6) << "each note fades out, so joins do not click";

    // The same shape is rendered twice, so the noise has to start from the same state each time
    // for the samples to match.
    shape->wave = ToneWave::Noise;
    EXPECT_EQ(GenerateTone("hiss", *shape)->Samples(), GenerateTone("hiss", *shape)->Samples())
        << "noise is the same on every run";
}

// The bad entry gives a number where the wave's name belongs. It is logged by name and left out,
// and the entry before it is still loaded.
TEST_F(AudioSourceTest, ALibraryKeepsTheGoodClipsOfABadList) {
    auto lib = AudioClipLibrary::FromJson(
        nlohmann::ordered_json::parse(R"({"ok": {"notes": [440], "noteSeconds": 0.05}, "bad": {"wave": 3}})"), "test");
    EXPECT_EQ(lib.Size(), 1u);
    ASSERT_TRUE(lib.Get("ok"));
    EXPECT_EQ(lib.Get("ok")->Name(), "ok");
    EXPECT_FALSE(lib.Get("bad"));
    EXPECT_TRUE(LogContains("clip \"bad\" left out"));
}
