#pragma once
// Sound for the windowed program: an engine audio output that mixes the sources' voices into the
// default SDL audio device. The headless program never opens one and stays on the silent output.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio/audio_output.h"

namespace app {

class SdlAudioOutput final : public eng::AudioOutput {
public:
    // Opens the default audio device; none, with the reason in `error`, when there is no device.
    static std::shared_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    // Closes the device; the voices still told to this output are then silent. Before SDL_Quit.
    void Close();

    void StartVoice(eng::VoiceId id, std::shared_ptr<const eng::AudioClip> clip, double startSeconds,
                    const eng::VoiceParams& params) override;
    void UpdateVoice(eng::VoiceId id, const eng::VoiceParams& params) override;
    void StopVoice(eng::VoiceId id) override;

private:
    struct Voice {
        eng::VoiceId id = 0;
        std::shared_ptr<const eng::AudioClip> clip;
        double position = 0;  // in clip frames
        eng::VoiceParams params;
        bool ended = false;  // a clip played once has run out; the source will stop the voice
    };
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int bytes);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    std::vector<Voice> voices_;  // shared with the audio thread: changed under the device lock
};

// Makes the default audio device the engine's output; when it cannot be opened, logs why and
// leaves the engine silent. Returns what to hand to CloseAudio.
std::shared_ptr<SdlAudioOutput> OpenAudio();
// Puts the silent output back and closes the device.
void CloseAudio(std::shared_ptr<SdlAudioOutput>& output);

}  // namespace app
