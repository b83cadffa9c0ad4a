#pragma once
// One character of the edition's roster: prices, video offer, portraits, models and attachment
// groups, authored as a data asset. Its unlock state and the time of its next trial run are kept
// in the preference store under keys built from the asset's string form, e.g.
// "Bramble (Vantrel.GameEngine.Character): Bramble".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AttachmentType.h"
#include "foundation/CharacterAttachment.h"
#include "foundation/RewardType.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/time/datetime.h"

namespace Vantrel::GameEngine {

class Character final : public eng::Object {
    ENG_CLASS("Vantrel.GameEngine.Character")

    // A group of attachments of one type, in display order; entry 0 is the group's default.
    struct Attachment {
        AttachmentType attachmentType = AttachmentType::Tail;
        std::vector<std::shared_ptr<CharacterAttachment>> attachments;
    };

    // What one load has read already, so assets named twice are one asset.
    struct LoadCache {
        CharacterAttachment::MaterialCache materials;
        std::map<std::string, std::shared_ptr<CharacterAttachment>, std::less<>> attachments;
    };

    explicit Character(std::string assetName) : name_(std::move(assetName)) {}
    const std::string& Name() const override { return name_; }

    // The asset at path; none (logged with the path) when it is missing or malformed. Attachments
    // that fail to load are logged and left out of their group.
    static std::shared_ptr<Character> Load(std::string_view path, LoadCache& cache);

    bool Unlocked();
    void SetUnlocked(bool value);
    bool HasAttachments();

    // Whether a trial run is allowed now: the stored next trial time is not later than now (UTC).
    // Reading it keeps that time for TimeRemaining.
    bool CanTrial();
    // true: trials again in 5 seconds; false: starts the cooldown.
    void SetCanTrial(bool value);
    // The next trial is trialCooldown hours from now.
    void StartTrialTimer();
    // The next trial is 5 seconds from now.
    void ResetCoinTimer();
    // "hh:mm:ss" until the next trial time kept by the last CanTrial read; whole days are not
    // shown, and a time already passed shows negative parts.
    std::string TimeRemaining() const;

    // The first group of the type; none when the character has no such group.
    const Attachment* GetAttachmentGroup(AttachmentType type) const;

    std::string UnlockKey() const;  // "<string form>: <ID>"
    std::string TrialKey() const;   // "<string form>: Last Claimed Date"

    std::string ID;  // also the name shown on the character screens
    bool unlocked = false;
    bool hasAttachments = false;
    std::string description;
    bool canTrial = false;
    float trialCooldown = 0;  // hours
    RewardType priceType = RewardType::Coins;
    int price = 0;
    bool hasAds = false;
    int adPrice = 0;
    float spriteScale = 0.4f;
    float spriteWidth = 500;
    eng::Vector3 checkMarkOffset{};
    eng::Vector3 portraitOffset{};
    eng::Vector3 portraitRotation{};
    eng::Vector3 portraitScale{1, 1, 1};
    std::string portrait;          // head portrait, by resource path
    std::string fullBodyPortrait;  // by resource path
    eng::TemplatePtr characterMainMenu;
    eng::TemplatePtr characterInGame;
    std::vector<Attachment> attachments;
    eng::DateTime _oldDateTime;

private:
    void WriteNextTrial(eng::DateTime when);

    std::string name_;
};

}  // namespace Vantrel::GameEngine
