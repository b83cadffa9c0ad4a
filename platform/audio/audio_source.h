#pragma once
// A sound emitter on a scene object: one clip played with Play, plus any number of one-shots
// that overlap it.
//
// A source made by code stays silent until Play or PlayOneShot. Play time advances with the frame
// loop (real frame time, uncapped, scaled by the pitch), so a headless run knows when a clip has
// ended even though the silent output plays nothing. A disabled or inactive source stops, and
// cannot be played until it is active again.
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/component.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
    ENG_CLASS("eng.AudioSource")

    static constexpr float kMaxPitch = 3.0f;

    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Takes effect at the next Play; what is playing goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float Volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float p);   // clamped to 0..kMaxPitch; applies to the one-shots in flight too
    bool Mute() const { return mute_; }
    void SetMute(bool m);     // silences without stopping: time goes on

    // Plays the clip from the start, replacing the clip play in progress; one-shots go on.
    // Without a clip the clip play stops and nothing starts.
    void Play();
    // Plays a clip once over whatever the source plays, at the source's volume times volumeScale
    // and at its pitch as it is now and later. A null clip is ignored.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Holds everything the source plays; Play or PlayOneShot carries on from there.
    void Pause();
    // Ends the clip play and every one-shot.
    void Stop();

    // Something is sounding (or muted while it would be): the clip play or a one-shot, not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Position of the clip play in seconds (0 when there is none).
    double Time() const { return main_.active ? main_.time : 0.0; }
    int OneShotCount() const { return static_cast<int>(shots_.size()); }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioOutput> output;
        double time = 0;
        float scale = 1.0f;
        bool active = false;
        bool loop = false;
    };
    VoiceParams ParamsOf(const Voice& v) const;
    void Begin(Voice& v, std::shared_ptr<const AudioClip> clip, float scale, bool loop);
    void End(Voice& v);
    void Refresh();
    bool CanPlay();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> shots_;
};

}  // namespace eng
