#include "foundation/AudioManager.h"

#include <atomic>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/threads/main_thread.h"
#include "services/VTRewarded.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

namespace {
constexpr std::string_view kMusic = "Game Music";
constexpr std::string_view kCoin = "Coin Collection";
constexpr std::string_view kNone = "None";
}  // namespace

// The ad service may report a video opening or closing from a thread of its own. The relay is what
// the rewarded video's hooks hold: it outlives the manager safely, lands each mute on the main
// thread, and keeps them in the order they were asked for (a direct mute never overtakes a queued one).
struct AudioManager::MuteRelay {
    eng::Ref<AudioManager> owner;  // read on the main thread only
    std::atomic<int> queued{0};

    static void Request(const std::shared_ptr<MuteRelay>& relay, bool muted) {
        if (eng::MainThread::IsMainThread() && relay->queued.load() == 0) {
            if (AudioManager* m = relay->owner.Get()) m->ApplyMuteAll(muted);
            return;
        }
        relay->queued.fetch_add(1);
        eng::MainThread::Post([relay, muted] {
            relay->queued.fetch_sub(1);
            if (AudioManager* m = relay->owner.Get()) m->ApplyMuteAll(muted);
        });
    }
};

AudioManager::~AudioManager() { Unsubscribe(); }

// ------------------------------------------------------------------ creation

void AudioManager::Awake() {
    Sound::RestartDraws();
    if (sounds.empty()) WarnOnce("AudioManager: Sound list is empty.");
    for (size_t i = 0; i < sounds.size(); ++i) {
        Sound* sound = sounds[i].get();
        if (!sound) continue;
        if (_soundDictionary.count(sound->name)) {
            // two entries of one name: callers could only ever reach the first
            WarnOnce("AudioManager: Sound listed twice, later entry ignored. " + sound->name);
            continue;
        }
        // entries read from the sounds list come without sources; each gets its own, named as the
        // list tools name it
        if (!sound->audioSource) CreateSource(static_cast<int>(i), *sound);
        if (sound->playOnStart) sound->Play();
        _soundDictionary.emplace(sound->name, sound);
    }

    PluginInterface::VantrelAdManager* ads = PluginInterface::AdsInstance();
    if (!ads) return;
    relay_ = std::make_shared<MuteRelay>();
    relay_->owner = this;
    ads_ = ads;
    auto relay = relay_;
    openingHandler_ = ads->Rewarded().RewardedAdOpening.Add([relay] { MuteRelay::Request(relay, true); });
    closingHandler_ = ads->Rewarded().RewardedAdClosing.Add([relay] { MuteRelay::Request(relay, false); });
}

void AudioManager::Start() {
    if (!MuteMusic()) return;
    if (Sound* music = Find(kMusic))
        if (eng::AudioSource* src = music->audioSource.Get()) src->SetMute(true);
}

void AudioManager::OnDestroy() { Unsubscribe(); }

void AudioManager::Unsubscribe() {
    // a reloaded scene makes a new manager; the old one must not stay on the ad's hooks
    if (PluginInterface::VantrelAdManager* ads = ads_.Get()) {
        ads->Rewarded().RewardedAdOpening.Remove(openingHandler_);
        ads->Rewarded().RewardedAdClosing.Remove(closingHandler_);
    }
    ads_.Reset();
    openingHandler_ = closingHandler_ = 0;
}

// ------------------------------------------------------------------ lookups

void AudioManager::WarnOnce(const std::string& text) {
    if (warned_.insert(text).second) eng::Log::Warning(text);
}

Sound* AudioManager::Find(std::string_view soundName) {
    if (soundName == kNone) return nullptr;
    if (auto it = _soundDictionary.find(soundName); it != _soundDictionary.end()) return it->second;
    // entries added after creation are not in the table yet
    for (auto& s : sounds)
        if (s && s->name == soundName) return s.get();
    // a name is reported the first time only; callers may ask every frame
    if (unknown_.find(soundName) == unknown_.end()) {
        unknown_.emplace(soundName);
        eng::Log::Warning("AudioManager: Sound not found in list." + std::string(soundName));
    }
    return nullptr;
}

Sound* AudioManager::GetSound(std::string_view soundName) {
    if (soundName == kNone) return nullptr;
    AudioManager* m = Instance();
    return m ? m->Find(soundName) : nullptr;
}

// ------------------------------------------------------------------ playing

void AudioManager::PlaySound(std::string_view soundName) {
    if (Sound* s = GetSound(soundName)) s->Play();
}

void AudioManager::StopSound(std::string_view soundName) {
    if (Sound* s = GetSound(soundName))
        if (eng::AudioSource* src = s->audioSource.Get()) src->Stop();
}

void AudioManager::PauseSound(std::string_view soundName) {
    if (Sound* s = GetSound(soundName))
        if (eng::AudioSource* src = s->audioSource.Get()) src->Pause();
}

bool AudioManager::IsPlaying(std::string_view soundName) {
    Sound* s = GetSound(soundName);
    eng::AudioSource* src = s ? s->audioSource.Get() : nullptr;
    return src && src->IsPlaying();
}

void AudioManager::PlayCoin(bool raisePitch) {
    Sound* coin = GetSound(kCoin);
    if (!coin) return;
    if (!raisePitch) {
        coin->Play();
        return;
    }
    if (AudioManager* m = Instance()) m->PlayCoinOn(*coin);
}

void AudioManager::PlayCoinOn(Sound& coin) {
    if (!coin.clip) {
        eng::Log::Info("AudioManager: PlaySound found a sound without a clip: " + coin.name);
        return;
    }
    eng::AudioSource* src = coin.audioSource.Get();
    if (!src) return;
    const float now = eng::Time::TimeF();
    if (now - timeSinceLastPitchIncrease > TimeBeforePitchReset) {
        src->SetPitch(1.0f);
        pitchCount = 1;
    } else {
        if (pitchCount <= 9) ++pitchCount;
        // equal-tempered: each step is one semitone above normal pitch
        src->SetPitch(static_cast<float>(std::pow(2.0, (pitchCount - 1) / 12.0)));
    }
    src->PlayOneShot(coin.clip, 1.0f);
    timeSinceLastPitchIncrease = now;
}

// ------------------------------------------------------------------ muting

bool AudioManager::MuteMusic() { return eng::Prefs::GetInt(MuteMusicKey, 0) == 1; }

void AudioManager::SetMuteMusic(bool muted) {
    if (Sound* music = GetSound(kMusic))
        if (eng::AudioSource* src = music->audioSource.Get()) src->SetMute(muted);
    eng::Prefs::SetInt(MuteMusicKey, muted ? 1 : 0);
}

void AudioManager::MuteAll(bool muted) {
    if (AudioManager* m = Instance()) m->ApplyMuteAll(muted);
}

void AudioManager::ApplyMuteAll(bool muted) {
    for (auto& s : sounds)
        if (eng::AudioSource* src = s ? s->audioSource.Get() : nullptr) src->SetMute(muted);
    if (muted) return;
    if (Sound* music = Find(kMusic))
        if (eng::AudioSource* src = music->audioSource.Get()) src->SetMute(MuteMusic());
}

// ------------------------------------------------------------------ building the list

Sound& AudioManager::AddSound() {
    sounds.push_back(std::make_unique<Sound>());
    return *sounds.back();
}

Sound& AudioManager::CopySound(const Sound& original) {
    auto copy = std::make_unique<Sound>();
    copy->name = original.name + "copy";
    copy->clip = original.clip;
    copy->audioVolume = original.audioVolume;
    copy->audioPitch = original.audioPitch;
    copy->loop = original.loop;
    sounds.push_back(std::move(copy));
    return *sounds.back();
}

void AudioManager::CreateSource(int index, Sound& sound) {
    std::string sourceName = "Sound " + std::to_string(index) + ": " + sound.name;
    if (eng::AudioSource* src = sound.audioSource.Get()) {
        src->gameObject()->SetName(std::move(sourceName));
        return;
    }
    eng::GameObject* go = eng::CreateGameObject(std::move(sourceName), &transform());
    sound.SetSource(go->AddComponent<eng::AudioSource>());
}

}  // namespace Vantrel::GameEngine
