#pragma once
// Sampled sounds. Until recorded clips exist, clips are short tones generated from a data
// description, so the sounds list stays readable text and the repository carries no audio files.
//
// A clip library is the "clips" object of a JSON resource, one tone per clip name:
//   "clips": {
//     "coin": {"wave": "square", "notes": [1318.5, 1760], "noteSeconds": 0.05, "gain": 0.4},
//     "crash": {"wave": "noise", "notes": [0], "noteSeconds": 0.3}
//   }
// wave: "sine", "square", "triangle", "saw" or "noise"; notes: frequencies in Hz played one after
// the other, each noteSeconds long (0 Hz is a rest; noise ignores the frequency); gain 0..1
// (default 0.5); fade: seconds of fade-out at the end of each note (default a quarter of the
// note, at most 0.02 s); sampleRate (default 22050).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class AudioClip {
public:
    // samples: interleaved frames of `channels` values in -1..1.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    int Frames() const { return frames_; }
    double Length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    const std::vector<float>& Samples() const { return samples_; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> samples_;
};

enum class ToneWave { Sine, Square, Triangle, Saw, Noise };

struct ToneShape {
    ToneWave wave = ToneWave::Sine;
    std::vector<float> notes{440.0f};  // Hz, one after the other
    float noteSeconds = 0.2f;
    float gain = 0.5f;
    float fade = -1.0f;  // below 0: a quarter of the note, at most 0.02 s
    int sampleRate = 22050;
};

// Limits that keep a mistyped description from allocating minutes of audio.
constexpr double kMaxToneSeconds = 30.0;
constexpr int kMinToneRate = 8000;
constexpr int kMaxToneRate = 48000;

// Reads a tone description; on a bad field returns none and says why in `error`.
std::optional<ToneShape> ParseToneShape(const nlohmann::ordered_json& desc, std::string& error);
// Renders a mono clip. Noise is seeded from the clip's name, so a clip sounds the same every run.
std::shared_ptr<const AudioClip> GenerateTone(std::string name, const ToneShape& shape);

class AudioClipLibrary {
public:
    // Reads the "clips" object of a JSON resource. A missing resource or a missing "clips" object
    // gives none; a clip with a bad description is logged and left out, the others still load.
    static std::optional<AudioClipLibrary> Load(std::string_view resourcePath);
    static AudioClipLibrary FromJson(const nlohmann::ordered_json& clips, std::string_view where);

    // None for a name the library does not hold.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    size_t Size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace eng
