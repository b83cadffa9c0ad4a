/*
 * Loads a list of named sounds from a JSON resource and plays them at a volume and pitch drawn
 * from each entry's ranges. LoadSounds passes every entry through the readers and returns sounds
 * that have no source yet, and Play does nothing until one is set. Play then picks a source,
 * applies the entry's settings to it and starts it. The draws of all sounds share one seeded
 * stream, which RestartDraws puts back to its seed.
 */
#include "foundation/Sound.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace Vantrel::GameEngine {

namespace {
// A function-local static is built on first use, so a caller running during static initialisation
// still finds the stream ready.
eng::RandomSource& Draws() {
    static eng::RandomSource draws(0x50D5u);
    return draws;
}
}  // namespace

// The seed has to match the one in Draws, or the first stream and a restarted one would differ.
void Sound::RestartDraws() { Draws().InitState(0x50D5u); }

void Sound::Play() {
    eng::AudioSource* main = audioSource.Get();
    if (!main) return;
    eng::AudioSource* chosen = nullptr;
    if (!main->IsPlaying() || singleSource) {
        chosen = main;
    } else {
        // Null references are passed over but stay in the pool, so they still count towards the
        // next name: with two entries and neither usable, the new source is "Sound 2".
        for (auto& pooled : audioSourcePool)
            if (eng::AudioSource* s = pooled.Get(); s && !s->IsPlaying()) {
                chosen = s;
                break;
            }
        if (!chosen) {
            std::string childName = "Sound " + std::to_string(audioSourcePool.size());
            eng::GameObject* go = eng::CreateGameObject(std::move(childName), &main->transform());
            chosen = go->AddComponent<eng::AudioSource>();
            audioSourcePool.emplace_back(chosen);
        }
    }
    chosen->SetClip(clip);
    chosen->SetLoop(loop);
    // Two draws per play, volume before pitch; changing the order or skipping one shifts the
    // values that later plays get.
    chosen->SetVolume(Draws().Range(audioVolume.x, audioVolume.y));
    chosen->SetPitch(Draws().Range(audioPitch.x, audioPitch.y));
    chosen->Play();
}

namespace {

// A (minimum, maximum) pair of numbers within [low, high]; false leaves `out` as it was.
bool ReadRange(const nlohmann::ordered_json& entry, const char* key, float low, float high, eng::Vector2& out,
               std::string& error) {
    auto it = entry.find(key);
    // An absent key is a success: the field keeps the default it was built with.
    if (it == entry.end()) return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        error = std::string("\"") + key + "\" is not a pair of numbers";
        return false;
    }
    float a = (*it)[0].get<float>(), b = (*it)[1].get<float>();
    // NaN compares false with everything and would pass the range tests, hence the finite check.
    // Since a <= b is required, testing a against low and b against high covers both numbers:
    // within 0 to 1, [0.5, 0.9] passes and [0.9, 0.5] fails.
    if (!std::isfinite(a) || !std::isfinite(b) || a < low || b > high || a > b) {
        error = std::string("\"") + key + "\" is not an ordered pair within " + eng::Format("{0} to {1}", low, high);
        return false;
    }
    out = {a, b};
    return true;
}

bool ReadFlag(const nlohmann::ordered_json& entry, const char* key, bool& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::vector<std::unique_ptr<Sound>> LoadSounds(std::string_view resourcePath) {
    std::vector<std::unique_ptr<Sound>> out;
    const std::string where(resourcePath);
    auto json = eng::Resources::LoadJson(resourcePath);
    if (!json) {
        eng::Log::Warning("AudioManager: Sound list not found: " + where);
        return out;
    }
    auto sounds = json->find("sounds");
    // On a value that is not an object, find gives end(), so the lookup above may come before this
    // type test.
    if (!json->is_object() || sounds == json->end() || !sounds->is_array()) {
        eng::Log::Warning("AudioManager: Sound list has no \"sounds\" array: " + where);
        return out;
    }
    auto clipsIt = json->find("clips");
    eng::AudioClipLibrary clips =
        eng::AudioClipLibrary::FromJson(clipsIt != json->end() ? *clipsIt : nlohmann::ordered_json::object(), where);

    int index = -1;
    for (auto& entry : *sounds) {
        // Counted before any check, so the logged index is the zero-based place in the file,
        // rejected entries included.
        ++index;
        std::string error;
        auto sound = std::make_unique<Sound>();
        auto nameIt = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || nameIt == entry.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
            error = "no \"name\"";
        else
            sound->name = nameIt->get<std::string>();
        // The chain stops at the first reader that fails, so the error names that field, and the
        // half-filled sound is dropped with the entry.
        if (error.empty() && ReadRange(entry, "volume", 0.0f, 1.0f, sound->audioVolume, error) &&
            ReadRange(entry, "pitch", 0.0f, eng::AudioSource::kMaxPitch, sound->audioPitch, error) &&
            ReadFlag(entry, "loop", sound->loop, error) && ReadFlag(entry, "playOnStart", sound->playOnStart, error) &&
            ReadFlag(entry, "singleSource", sound->singleSource, error)) {
            if (auto clipIt = entry.find("clip"); clipIt != entry.end()) {
                // A clip that is not a string leaves the pointer null and gets the same warning as
                // an unknown name; an entry without the key gets none.
                if (clipIt->is_string()) sound->clip = clips.Get(clipIt->get<std::string>());
                if (!sound->clip)
                    eng::Log::Warning(eng::Format("AudioManager: {0}: sound \"{1}\" names a clip the list lacks",
                                                  where, sound->name));
            }
            out.push_back(std::move(sound));
            continue;
        }
        eng::Log::Warning(eng::Format("AudioManager: {0}: entry {1} left out: {2}", where, index, error));
    }
    return out;
}

}  // namespace Vantrel::GameEngine
