/*
 * Turns play calls into voices on the current output and times them itself. Begin and End open and
 * close a voice, Refresh resends the parameters of active voices after a setting changes, and
 * Update advances positions and ends voices whose clip has run out. The clip play and the
 * one-shots share volume, pitch, mute and pause.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

AudioSource::~AudioSource() {
    // the engine stops sources on disable; this covers one torn down without its callbacks
    End(main_);
    for (auto& s : shots_) End(s);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // like a mixer's loop flag, it applies to the clip play in progress
    if (main_.active) {
        main_.loop = loop;
        Refresh();
    }
}

void AudioSource::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    Refresh();
}

void AudioSource::SetPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.0f, kMaxPitch) : 1.0f;
    Refresh();
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Refresh();
}

bool AudioSource::CanPlay() {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(ToString() + ": cannot play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    End(main_);
    paused_ = false;
    if (clip_) Begin(main_, clip_, 1.0f, loop_);
    Refresh();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    // Unpausing before Begin lets the new voice start unpaused; Refresh also resumes the clip play
    // and older one-shots held by Pause.
    paused_ = false;
    Refresh();
    Voice v;
    Begin(v, std::move(clip), std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f, false);
    shots_.push_back(std::move(v));
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    paused_ = true;
    Refresh();
}

void AudioSource::Stop() {
    End(main_);
    for (auto& s : shots_) End(s);
    shots_.clear();
    paused_ = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && (main_.active || !shots_.empty()); }

VoiceParams AudioSource::ParamsOf(const Voice& v) const {
    VoiceParams p;
    // A one-shot's scale may exceed 1, so the product is capped: volume 0.5 with scale 3 gives
    // 1.5, sent as 1.
    p.volume = std::min(volume_ * v.scale, 1.0f);
    p.pitch = pitch_;
    p.loop = v.loop;
    p.mute = mute_;
    p.paused = paused_;
    return p;
}

void AudioSource::Begin(Voice& v, std::shared_ptr<const AudioClip> clip, float scale, bool loop) {
    v.id = Audio::NextVoiceId();
    v.clip = std::move(clip);
    v.output = Audio::Output();
    v.time = 0;
    v.scale = scale;
    v.loop = loop;
    v.active = true;
    v.output->StartVoice(v.id, v.clip, 0.0, ParamsOf(v));
}

void AudioSource::End(Voice& v) {
    // OnDisable, OnDestroy and the destructor can all end the same voice, yet the output hears one
    // StopVoice for it.
    if (!v.active) return;
    v.active = false;
    if (v.output) v.output->StopVoice(v.id);
    v.output.reset();
    v.clip.reset();
    v.time = 0;
}

void AudioSource::Refresh() {
    if (main_.active) main_.output->UpdateVoice(main_.id, ParamsOf(main_));
    for (auto& s : shots_)
        if (s.active) s.output->UpdateVoice(s.id, ParamsOf(s));
}

void AudioSource::Update() {
    if (paused_) return;
    // sound runs on the wall clock, so the frame cap that protects game timers does not apply
    const double step = ::eng::Time::UnscaledDeltaTime() * static_cast<double>(pitch_);
    if (main_.active) {
        const double length = main_.clip->Length();
        main_.time += step;
        if (main_.time >= length) {
            // Keeps the overshoot so a loop does not drift: 2.3 s into a 2 s clip goes on from
            // 0.3. A zero-length clip ends even when looping, as fmod by 0 gives NaN.
            if (main_.loop && length > 0)
                main_.time = std::fmod(main_.time, length);
            else
                End(main_);
        }
    }
    for (auto& s : shots_) {
        s.time += step;
        if (s.time >= s.clip->Length()) End(s);
    }
    // Ended one-shots go only after the loop, so the vector is not changed while it is walked.
    // IsPlaying relies on this removal, as it checks only whether shots_ is empty.
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [](const Voice& v) { return !v.active; }), shots_.end());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
