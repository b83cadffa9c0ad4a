/*
 * Holds the one shared output and the counter that numbers voices.
 */
#include "platform/audio/audio_output.h"

namespace eng {

namespace {
std::shared_ptr<AudioOutput>& Current() {
    static std::shared_ptr<AudioOutput> output = std::make_shared<SilentAudioOutput>();
    return output;
}
VoiceId g_nextVoice = 1;
}  // namespace

std::shared_ptr<AudioOutput> Audio::Output() { return Current(); }

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
    // Null becomes a silent output, so callers can use Output() without a null check.
    Current() = output ? std::move(output) : std::make_shared<SilentAudioOutput>();
}

VoiceId Audio::NextVoiceId() { return g_nextVoice++; }

}  // namespace eng
