#pragma once
// Where the sound of the audio sources goes. Sources keep the play state themselves (position,
// pause, end of a clip) and advance it with the frame loop; an output only hears about voices
// starting, changing and stopping, so a silent output needs no state at all and a real mixer can
// be plugged in by the windowed host without touching the sources.
#include <cstdint>
#include <memory>

namespace eng {

class AudioClip;

using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1.0f;  // 0..1, the source's volume times the one-shot's scale
    float pitch = 1.0f;   // playback speed; 1 is normal
    bool loop = false;
    bool mute = false;
    bool paused = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A voice starts playing `clip` from `startSeconds`. The clip stays alive while the voice does.
    virtual void StartVoice(VoiceId id, std::shared_ptr<const AudioClip> clip, double startSeconds,
                            const VoiceParams& params) = 0;
    virtual void UpdateVoice(VoiceId id, const VoiceParams& params) = 0;
    // The voice ended or was stopped; the id is not used again.
    virtual void StopVoice(VoiceId id) = 0;
};

// Headless and test builds: nothing is heard, the sources still keep time.
class SilentAudioOutput final : public AudioOutput {
public:
    void StartVoice(VoiceId, std::shared_ptr<const AudioClip>, double, const VoiceParams&) override {}
    void UpdateVoice(VoiceId, const VoiceParams&) override {}
    void StopVoice(VoiceId) override {}
};

class Audio {
public:
    // The output every source talks to; the silent one unless a host set another. Main thread.
    static std::shared_ptr<AudioOutput> Output();
    // Null puts the silent output back. Voices already playing keep the output they started on.
    static void SetOutput(std::shared_ptr<AudioOutput> output);
    static VoiceId NextVoiceId();
};

}  // namespace eng
