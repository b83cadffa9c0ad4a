/*
 * Mixes voices into an SDL audio device. The main thread starts, updates and stops entries in
 * voices_ under the device lock, while SDL calls Callback on its own thread, which clears the
 * buffer and has Mix add each voice to it. OpenAudio and CloseAudio tie the output to the engine;
 * CloseAudio detaches it there before closing the device.
 */
#include "app/window/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace app {

namespace {

// Holds the audio thread off while the main thread changes the voices.
class DeviceLock {
public:
    // Device 0 means closed: the voice methods then still edit the list, with no audio thread to
    // hold off.
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    // SDL counts subsystem starts, so this one is paired with a single quit: below when the device
    // fails to open, otherwise in Close.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    // room for the voices of a busy run, so that starting one rarely reallocates under the lock
    out->voices_.reserve(64);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // Only rate and channel count may differ from the request; SDL converts the sample format
    // itself, so Mix can rely on floats.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!out->device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->rate_ = have.freq > 0 ? have.freq : want.freq;
    out->channels_ = have.channels > 0 ? have.channels : 1;
    // SDL opens devices paused, so rate_ and channels_ are set before the first callback reads
    // them.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

void SdlAudioOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the audio thread to leave the callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::StartVoice(eng::VoiceId id, std::shared_ptr<const eng::AudioClip> clip, double startSeconds,
                                const eng::VoiceParams& params) {
    if (!clip) return;
    Voice v;
    v.id = id;
    // Seconds become clip frames: 0.5 s into a 48000 Hz clip is frame 24000. This reads the clip,
    // so it comes before the move.
    v.position = std::max(startSeconds, 0.0) * clip->Frequency();
    v.clip = std::move(clip);
    v.params = params;
    DeviceLock lock(device_);
    voices_.push_back(std::move(v));
}

void SdlAudioOutput::UpdateVoice(eng::VoiceId id, const eng::VoiceParams& params) {
    DeviceLock lock(device_);
    for (auto& v : voices_)
        if (v.id == id) {
            v.params = params;
            return;
        }
}

void SdlAudioOutput::StopVoice(eng::VoiceId id) {
    std::shared_ptr<const eng::AudioClip> release;  // the clip is let go outside the lock
    // Locals die in reverse order, so the lock, declared after `release`, is dropped before the
    // clip is.
    DeviceLock lock(device_);
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) {
            release = std::move(voices_[i].clip);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A frame is one float per channel: 8192 bytes in stereo are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / std::max(out->channels_, 1);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    out->Mix(reinterpret_cast<float*>(stream), frames);
}

// Audio thread, with the device lock held by SDL: no allocation, no logging.
void SdlAudioOutput::Mix(float* out, int frames) {
    const int channels = channels_;
    for (auto& v : voices_) {
        const eng::AudioClip& clip = *v.clip;
        const int length = clip.Frames();
        if (v.ended || v.params.paused || length <= 0 || clip.Frequency() <= 0) continue;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps by
        // 0.5.
        const double step = static_cast<double>(clip.Frequency()) * v.params.pitch / rate_;
        const float gain = v.params.mute ? 0.0f : v.params.volume;
        const int clipChannels = clip.Channels();
        const float* samples = clip.Samples().data();
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.params.loop) {
                    v.ended = true;
                    break;
                }
                // The overshoot is kept so that a loop stays in time: position 1000.5 in a
                // 1000-frame clip goes on at 0.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            const int i0 = static_cast<int>(v.position);
            // The last frame blends towards the first when looping, and otherwise with itself, so
            // no read passes the end.
            const int i1 = i0 + 1 < length ? i0 + 1 : (v.params.loop ? 0 : i0);
            const float t = static_cast<float>(v.position - i0);
            // A muted voice skips the mixing but still advances, so it comes back at the right
            // place.
            if (gain > 0) {
                for (int c = 0; c < channels; ++c) {
                    // Clip channels repeat over the device's: a mono clip feeds both sides of a
                    // stereo device.
                    const int cc = c % clipChannels;
                    const float a = samples[static_cast<size_t>(i0) * clipChannels + cc];
                    const float b = samples[static_cast<size_t>(i1) * clipChannels + cc];
                    out[static_cast<size_t>(f) * channels + c] += (a + (b - a) * t) * gain;
                }
            }
            v.position += step;
        }
    }
    // Clamped once after all voices are summed: 0.8 and 0.7 make 1.5, which goes out as 1.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::shared_ptr<SdlAudioOutput> OpenAudio() {
    std::string error;
    std::shared_ptr<SdlAudioOutput> output = SdlAudioOutput::Open(error);
    if (!output) {
        eng::Log::Warning("Audio: no sound device, playing silently (" + error + ")");
        return nullptr;
    }
    eng::Audio::SetOutput(output);
    return output;
}

void CloseAudio(std::shared_ptr<SdlAudioOutput>& output) {
    if (!output) return;
    eng::Audio::SetOutput(nullptr);
    output->Close();
    output.reset();
}

}  // namespace app
