#pragma once
// Every sound of the game is played by name through the audio manager:
//
//   AudioManager::PlaySound("Menu Back");
//   AudioManager::PlaySound("Jump " + std::to_string(eng::Random::Range(1, 4)));
//   AudioManager::PlayCoin(true);   // coins of an arc climb the scale
//
// The manager carries the scene's list of named entries, keeps the player's music setting and
// silences every entry while a rewarded video is on screen. "None" is the designers' way of saying
// "no sound" and is passed over quietly; any other name the list lacks is reported once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/Sound.h"
#include "services/PluginInterface.h"

namespace Vantrel::GameEngine {

class AudioManager : public Singleton<AudioManager> {
    ENG_CLASS("Vantrel.GameEngine.AudioManager")

    // Coins further apart than this start the scale again.
    static constexpr float TimeBeforePitchReset = 0.8f;
    static constexpr int InitialPitch = 1;
    // Preference behind MuteMusic: 1 while the player has the music off.
    static constexpr std::string_view MuteMusicKey = "AudioManager: Mute Music";

    // The entries, in list order. Set before the manager wakes: the table of names is built then.
    std::vector<std::unique_ptr<Sound>> sounds;

    ~AudioManager() override;

    // The entry of that name, or none ("None" and names the list lacks).
    static Sound* GetSound(std::string_view soundName);
    static void PlaySound(std::string_view soundName);
    // Stop, pause and the playing test act on the entry's own source; overlapping plays on extra
    // sources carry on.
    static void StopSound(std::string_view soundName);
    static void PauseSound(std::string_view soundName);
    static bool IsPlaying(std::string_view soundName);
    // "Coin Collection": with raisePitch each coin within TimeBeforePitchReset of the last one
    // sounds a semitone higher, up to nine semitones; otherwise a plain play.
    static void PlayCoin(bool raisePitch);

    // The player's music setting; writing it also mutes or unmutes "Game Music" at once.
    static bool MuteMusic();
    static void SetMuteMusic(bool muted);
    // Mutes every entry's own source; unmuting gives "Game Music" back the player's setting.
    static void MuteAll(bool muted);

    // Building the list (scene set-up and tools).
    Sound& AddSound();
    // Appends a copy named after the original plus "copy": clip, ranges and loop, no sources.
    Sound& CopySound(const Sound& original);
    // Names the entry's source "Sound <index>: <name>", making it under the manager when missing.
    void CreateSource(int index, Sound& sound);

protected:
    // Replaces the base creation step: the object keeps its scene name and is registered only
    // when Instance() finds it.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct MuteRelay;
    Sound* Find(std::string_view soundName);
    void ApplyMuteAll(bool muted);
    void PlayCoinOn(Sound& coin);
    void WarnOnce(const std::string& text);
    void Unsubscribe();

    std::map<std::string, Sound*, std::less<>> _soundDictionary;
    float timeSinceLastPitchIncrease = 0;
    int pitchCount = InitialPitch;
    std::set<std::string, std::less<>> warned_;
    std::set<std::string, std::less<>> unknown_;
    std::shared_ptr<MuteRelay> relay_;
    eng::Ref<PluginInterface::VantrelAdManager> ads_;
    int openingHandler_ = 0;
    int closingHandler_ = 0;
};

}  // namespace Vantrel::GameEngine
