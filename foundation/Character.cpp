/*
 * Builds a character from its data asset and keeps its unlock flag and next trial time in step
 * with storage. Loading reads the plain fields first, then the attachment groups, then the two
 * models, so a malformed asset is dropped before anything it refers to is loaded. The unlock flag
 * goes through SaveData and the trial time through Prefs, both under keys made from the string
 * form. The public flags are copies that their getters refresh. _oldDateTime links the trial
 * methods: CanTrial and the timer writers set it, and TimeRemaining counts down to it.
 */
#include "foundation/Character.h"

#include "foundation/DataAsset.h"
#include "foundation/ModelAsset.h"
#include "foundation/SaveData.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"

namespace Vantrel::GameEngine {

namespace {

constexpr std::string_view kKind = "Character";

eng::DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

// Groups: [ { "attachmentType": "Tail", "attachments": [ "<attachment path>", ... ] }, ... ]
void ReadGroups(DataAssetReader& r, Character& c, Character::LoadCache& cache) {
    const auto* groups = r.Member("attachments");
    if (!groups) return;
    if (!groups->is_array()) return r.Fail("'attachments' must be a list of groups");
    for (auto& g : *groups) {
        if (!g.is_object()) return r.Fail("an attachment group must be an object");
        // The nested reader sees just this group's object but carries the same path. It collects
        // its own errors, so they must be handed to the outer reader below or Load would not learn
        // of them.
        DataAssetReader gr(r.Path(), g);
        Character::Attachment group;
        // Attachment starts out as Tail, so the presence of the type is tested on its own rather
        // than left to that default.
        if (!gr.Member("attachmentType")) return r.Fail("an attachment group has no 'attachmentType'");
        gr.Enum("attachmentType", group.attachmentType, AttachmentTypeFromName);
        std::vector<std::string> paths;
        gr.TextList("attachments", paths);
        if (!gr.Ok()) return r.Fail(gr.Error());
        for (auto& p : paths) {
            std::shared_ptr<CharacterAttachment> a;
            // A failed load is cached as null too, so a bad attachment named by several characters
            // is read once per cache.
            if (auto it = cache.attachments.find(p); it != cache.attachments.end()) {
                a = it->second;
            } else {
                a = CharacterAttachment::Load(p, cache.materials);
                cache.attachments.emplace(p, a);
            }
            // Skipping closes the gap, which shifts indexes: if A, B, C are listed and A fails, B
            // becomes entry 0 and so the group's default.
            if (!a) continue;  // logged by its loader; the group keeps what loaded
            if (a->attachmentType != group.attachmentType)
                eng::Log::Warning(eng::Format("{0} '{1}': attachment '{2}' is a {3} in the {4} group.", kKind,
                                              r.Path(), p, AttachmentTypeName(a->attachmentType),
                                              AttachmentTypeName(group.attachmentType)));
            // The group's type wins over the asset's own, since a mismatch is logged but the entry
            // still joins this group. The move leaves the cache's pointer intact.
            group.attachments.push_back(std::move(a));
        }
        // A group is kept even when none of its entries loaded, so readers must expect an empty
        // list.
        c.attachments.push_back(std::move(group));
    }
}

}  // namespace

std::shared_ptr<Character> Character::Load(std::string_view path, LoadCache& cache) {
    auto json = DataAssetReader::Load(path, kKind);
    if (!json) return nullptr;
    DataAssetReader r(std::string(path), *json);
    auto c = std::make_shared<Character>(DataAssetReader::AssetName(path));
    r.Text("ID", c->ID);
    r.Text("description", c->description);
    // The range test below is a negated conjunction so that NaN, which fails both comparisons, is
    // rejected as well. The upper limit of 87600 hours is 3650 days.
    r.Float("trialCooldown", c->trialCooldown);
    // ten years at most: the next trial time must stay a date
    if (!(c->trialCooldown >= 0 && c->trialCooldown <= 87600))
        r.Fail("'trialCooldown' must be between 0 and 87600 hours");
    r.Enum("priceType", c->priceType, RewardTypeFromName);
    r.Int("price", c->price);
    r.Bool("hasAds", c->hasAds);
    r.Int("adPrice", c->adPrice);
    r.Float("spriteScale", c->spriteScale);
    r.Float("spriteWidth", c->spriteWidth);
    r.Vector3("checkMarkOffset", c->checkMarkOffset);
    r.Vector3("portraitOffset", c->portraitOffset);
    r.Vector3("portraitRotation", c->portraitRotation);
    r.Vector3("portraitScale", c->portraitScale);
    r.Text("portrait", c->portrait);
    r.Text("fullBodyPortrait", c->fullBodyPortrait);
    // Model paths wait in locals because the models are loaded last, once the fields and groups
    // are known to be good.
    std::string menuModel, gameModel;
    r.Text("characterMainMenu", menuModel);
    r.Text("characterInGame", gameModel);
    // Stopping here keeps a character with bad fields from loading attachments into the shared
    // cache.
    if (!r.Ok()) {
        r.Report(kKind);
        return nullptr;
    }
    ReadGroups(r, *c, cache);
    if (!r.Report(kKind)) return nullptr;
    // a model that fails is logged by its loader; the character stays on the roster without it
    if (!menuModel.empty()) c->characterMainMenu = ModelAsset::Load(menuModel);
    if (!gameModel.empty()) c->characterInGame = ModelAsset::Load(gameModel);
    return c;
}

// The ID is part of the key, so changing it in the asset makes a flag stored under the old key
// unreachable.
std::string Character::UnlockKey() const { return eng::Format("{0}: {1}", ToString(), ID); }
// Despite its wording, the key holds the next time a trial is allowed, not the last claim.
std::string Character::TrialKey() const { return eng::Format("{0}: Last Claimed Date", ToString()); }

bool Character::Unlocked() {
    unlocked = SaveData::GetBoolSecure(UnlockKey(), false);
    return unlocked;
}

void Character::SetUnlocked(bool value) {
    unlocked = value;
    SaveData::SetBoolSecure(UnlockKey(), value);
}

// Counts groups, not entries, so a character whose only group is empty still answers true.
bool Character::HasAttachments() {
    hasAttachments = !attachments.empty();
    return hasAttachments;
}

bool Character::CanTrial() {
    eng::DateTime now = UtcNow();
    // With nothing stored, a time one day back makes the first trial available.
    eng::DateTime fallback = now.AddDays(-1);
    std::string key = TrialKey();
    std::string text = eng::Prefs::GetString(key, eng::DateTimeToString(fallback));
    eng::DateTime next;
    if (!eng::TryParseDateTime(text, next, eng::DateTimeKind::Utc)) {
        // only the game writes this key, so a text that is no date was damaged on the device;
        // reading it as never trialled keeps the character screen working
        eng::Log::Warning(eng::Format("{0}: \"{1}\" is not a date; the trial run is available.", key, text));
        next = fallback;
    }
    // With a stored time of 12:00:05, a call at 12:00:00 answers false and one at 12:00:05 answers
    // true, since equality counts as due.
    _oldDateTime = next;
    canTrial = next <= now;
    return canTrial;
}

// After SetCanTrial(true) the field is true at once, but the stored time lies 5 seconds ahead, so
// a CanTrial call before then sets it back to false.
void Character::SetCanTrial(bool value) {
    canTrial = value;
    if (value)
        ResetCoinTimer();
    else
        StartTrialTimer();
}

// A trialCooldown of 1.5 at 10:00 stores 11:30.
void Character::StartTrialTimer() { WriteNextTrial(UtcNow().AddHours(trialCooldown)); }

void Character::ResetCoinTimer() { WriteNextTrial(UtcNow().AddSeconds(5)); }

void Character::WriteNextTrial(eng::DateTime when) {
    std::string text = eng::DateTimeToString(when);
    eng::Prefs::SetString(TrialKey(), text);
    // keep what the key now says (whole seconds), as a later read would find it
    eng::TryParseDateTime(text, when, eng::DateTimeKind::Utc);
    _oldDateTime = when;
}

// Works from _oldDateTime without reading the store, so CanTrial or a timer method has to run
// first. With 1 day, 2 hours, 3 minutes and 4 seconds left the text is "02:03:04".
std::string Character::TimeRemaining() const {
    eng::TimeSpan left = _oldDateTime - UtcNow();
    return eng::Format("{0:00}:{1:00}:{2:00}", left.Hours(), left.Minutes(), left.Seconds());
}

// The result points into the attachments vector, so it is valid only while this character lives
// and that vector is unchanged.
const Character::Attachment* Character::GetAttachmentGroup(AttachmentType type) const {
    for (auto& g : attachments)
        if (g.attachmentType == type) return &g;
    return nullptr;
}

}  // namespace Vantrel::GameEngine
