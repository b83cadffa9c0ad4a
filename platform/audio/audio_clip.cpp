/*
 * Turns JSON tone descriptions into sampled clips and keeps them by name. ParseToneShape checks a
 * description and fills in a ToneShape, GenerateTone renders that shape to mono samples, and
 * AudioClipLibrary runs both for each entry of a "clips" object. Parsing reports a problem through
 * its error text, which the library logs before going on to the next clip. Finished clips are
 * immutable and shared, so one handed out stays valid after its library is gone.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace eng {

// The frame count is taken from `samples` before the vector is moved, which relies on frames_
// being declared ahead of samples_. An incomplete last frame is not counted: 7 values in 2
// channels make 3 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(std::max(frequency, 0)),
      channels_(std::max(channels, 1)),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(std::max(channels, 1)))),
      samples_(std::move(samples)) {}

// ------------------------------------------------------------------ tone descriptions

namespace {

std::optional<ToneWave> WaveByName(std::string_view n) {
    if (n == "sine") return ToneWave::Sine;
    if (n == "square") return ToneWave::Square;
    if (n == "triangle") return ToneWave::Triangle;
    if (n == "saw") return ToneWave::Saw;
    if (n == "noise") return ToneWave::Noise;
    return std::nullopt;
}

bool ReadNumber(const nlohmann::ordered_json& desc, const char* key, float& out, std::string& error) {
    auto it = desc.find(key);
    // A missing key is no error: `out` keeps the default the caller put there.
    if (it == desc.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    if (!std::isfinite(out)) {
        error = std::string("\"") + key + "\" is not finite";
        return false;
    }
    return true;
}

// The 32-bit FNV-1a hash of the name. Zero is replaced by 1 because the xorshift noise generator
// it seeds would stay at zero for ever.
uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h ? h : 1u;
}

}  // namespace

std::optional<ToneShape> ParseToneShape(const nlohmann::ordered_json& desc, std::string& error) {
    if (!desc.is_object()) {
        error = "a tone is described by an object";
        return std::nullopt;
    }
    ToneShape shape;
    if (auto it = desc.find("wave"); it != desc.end()) {
        auto w = it->is_string() ? WaveByName(it->get<std::string>()) : std::nullopt;
        if (!w) {
            error = "unknown \"wave\"";
            return std::nullopt;
        }
        shape.wave = *w;
    }
    if (auto it = desc.find("notes"); it != desc.end()) {
        if (!it->is_array() || it->empty()) {
            error = "\"notes\" is not a list of frequencies";
            return std::nullopt;
        }
        // Removes the default note, which would otherwise play ahead of the listed ones.
        shape.notes.clear();
        for (auto& n : *it) {
            // Anything that is not a number becomes -1 and so fails the same range check.
            float f = n.is_number() ? n.get<float>() : -1.0f;
            if (!std::isfinite(f) || f < 0 || f > 20000) {
                error = "a note is not a frequency from 0 to 20000 Hz";
                return std::nullopt;
            }
            shape.notes.push_back(f);
        }
    }
    // Read through a float like the other fields, checked against the limits, and only then cut to
    // a whole number.
    float rate = static_cast<float>(shape.sampleRate);
    if (!ReadNumber(desc, "noteSeconds", shape.noteSeconds, error) || !ReadNumber(desc, "gain", shape.gain, error) ||
        !ReadNumber(desc, "fade", shape.fade, error) || !ReadNumber(desc, "sampleRate", rate, error))
        return std::nullopt;
    if (rate < kMinToneRate || rate > kMaxToneRate) {
        error = "\"sampleRate\" is outside 8000 to 48000";
        return std::nullopt;
    }
    shape.sampleRate = static_cast<int>(rate);
    // The limit is on all notes together: 60 notes of 0.5 s are exactly 30 s and pass, 61 do not.
    if (shape.noteSeconds <= 0 || shape.noteSeconds * shape.notes.size() > kMaxToneSeconds) {
        error = "the tone is empty or longer than 30 seconds";
        return std::nullopt;
    }
    if (shape.gain < 0 || shape.gain > 1) {
        error = "\"gain\" is outside 0 to 1";
        return std::nullopt;
    }
    return shape;
}

std::shared_ptr<const AudioClip> GenerateTone(std::string name, const ToneShape& shape) {
    // The limits are applied again because a ToneShape can also be filled in by hand, without the
    // parser.
    const int rate = std::clamp(shape.sampleRate, kMinToneRate, kMaxToneRate);
    const double noteSeconds = std::clamp(static_cast<double>(shape.noteSeconds), 0.0, kMaxToneSeconds);
    const size_t noteFrames = static_cast<size_t>(noteSeconds * rate);
    size_t notes = shape.notes.size();
    // Drops notes that would run past the longest tone. At 22050 Hz that is 661500 frames, so of
    // 40 one-second notes 30 are kept.
    if (noteFrames > 0) notes = std::min(notes, static_cast<size_t>(kMaxToneSeconds * rate) / noteFrames);
    // A note of 0.05 s gets the smaller of 0.0125 and 0.02, so it fades over 0.0125 s, or 275
    // frames at 22050 Hz. A given fade longer than the note is cut to the note on the next line.
    const double fadeSeconds = shape.fade >= 0 ? shape.fade : std::min(noteSeconds / 4, 0.02);
    const size_t fadeFrames = std::min(noteFrames, static_cast<size_t>(fadeSeconds * rate));
    const float gain = std::clamp(shape.gain, 0.0f, 1.0f);

    std::vector<float> samples(noteFrames * notes);
    // Seeded once for the whole clip, so successive noise notes continue the sequence instead of
    // repeating it.
    uint32_t noise = HashName(name);
    for (size_t n = 0; n < notes; ++n) {
        const double freq = shape.notes[n];
        double phase = 0;  // in cycles
        for (size_t i = 0; i < noteFrames; ++i) {
            double v = 0;
            // a note of 0 Hz is a rest, except in noise, which has no pitch
            if (freq <= 0 && shape.wave != ToneWave::Noise) {
                samples[n * noteFrames + i] = 0.0f;
                continue;
            }
            switch (shape.wave) {
                case ToneWave::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
                case ToneWave::Square: v = phase < 0.5 ? 1.0 : -1.0; break;
                case ToneWave::Triangle: v = 1.0 - 4.0 * std::abs(phase - 0.5); break;
                case ToneWave::Saw: v = 2.0 * phase - 1.0; break;
                // One xorshift step per sample; the division maps the 32-bit state onto -1 to 1.
                case ToneWave::Noise:
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    v = (noise / 4294967295.0) * 2.0 - 1.0;
                    break;
            }
            phase += freq / rate;
            // Keeps the phase from 0 up to but not including 1, the range the square, triangle and
            // saw formulas depend on.
            phase -= std::floor(phase);
            // a short fade at the end of each note keeps the joins from clicking
            double env = 1.0;
            size_t left = noteFrames - i;
            // `left` runs down to 1 at the note's last sample, which therefore is exactly 0. With
            // 275 fade frames the factor goes from 274/275 to 0.
            if (fadeFrames > 0 && left <= fadeFrames) env = static_cast<double>(left - 1) / fadeFrames;
            samples[n * noteFrames + i] = static_cast<float>(v * env * gain);
        }
    }
    return std::make_shared<const AudioClip>(std::move(name), rate, 1, std::move(samples));
}

// ------------------------------------------------------------------ libraries

AudioClipLibrary AudioClipLibrary::FromJson(const nlohmann::ordered_json& clips, std::string_view where) {
    AudioClipLibrary lib;
    if (!clips.is_object()) return lib;
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        std::string error;
        auto shape = ParseToneShape(it.value(), error);
        if (!shape) {
            Log::Warning(std::string(where) + ": clip \"" + it.key() + "\" left out: " + error);
            continue;
        }
        // The key is both the lookup name and the noise seed, so renaming a noise clip changes how
        // it sounds.
        lib.clips_[it.key()] = GenerateTone(it.key(), *shape);
    }
    return lib;
}

std::optional<AudioClipLibrary> AudioClipLibrary::Load(std::string_view resourcePath) {
    auto json = Resources::LoadJson(resourcePath);
    if (!json) return std::nullopt;
    auto it = json->find("clips");
    // Only a missing object gives none; an object whose clips were all rejected still gives a
    // library, an empty one.
    if (it == json->end() || !it->is_object()) {
        Log::Warning(std::string(resourcePath) + ": no \"clips\" object");
        return std::nullopt;
    }
    return FromJson(*it, resourcePath);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace eng
