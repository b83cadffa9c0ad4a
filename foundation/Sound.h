#pragma once
// One named entry of the audio manager's list: what to play and how.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace Vantrel::GameEngine {

class Sound {
public:
    bool hideSection = false;  // folds the entry when the list is laid out; nothing in play reads it
    std::string name = "new Sound";
    std::shared_ptr<const eng::AudioClip> clip;
    // The entry's own source, a child of the audio manager named "Sound <index>: <name>".
    eng::Ref<eng::AudioSource> audioSource;
    // Extra sources for overlapping plays, made when every existing one is busy and kept for reuse.
    std::vector<eng::Ref<eng::AudioSource>> audioSourcePool;
    eng::Vector2 audioVolume{0.5f, 0.9f};  // (minimum, maximum)
    eng::Vector2 audioPitch{0.8f, 1.2f};   // (minimum, maximum)
    bool loop = false;
    bool playOnStart = false;
    bool singleSource = false;  // a new play restarts the entry's own source instead of overlapping

    // Plays the clip from the start at a volume and pitch drawn from the ranges, on the entry's own
    // source when that is idle (or when the entry is single-source), else on an idle extra source.
    void Play();
    void SetSource(eng::AudioSource* source) { audioSource = source; }

    // Volumes and pitches come from a stream of their own, started afresh by each audio manager:
    // a sound played or not never shifts the game's seeded draws (the track, the pickups).
    static void RestartDraws();
};

// Reads a sounds list resource: a "clips" object of tone descriptions (see audio_clip.h) and a
// "sounds" array of entries in list order:
//   {"name": "Menu Back", "clip": "menu_back", "volume": [0.5, 0.9], "pitch": [0.8, 1.2],
//    "loop": false, "playOnStart": false, "singleSource": false}
// Every field but "name" is optional and takes the entry's default. A missing or unreadable list
// gives no entries; a bad entry is logged and left out; a clip the library lacks leaves the entry
// silent. The entries have no sources yet: the audio manager makes them.
std::vector<std::unique_ptr<Sound>> LoadSounds(std::string_view resourcePath);

}  // namespace Vantrel::GameEngine
