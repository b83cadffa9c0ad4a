/*
 * Gives access to the roster and the selected character, runs character trials, and dresses models
 * in the chosen attachments. Awake registers one manager, and the static methods go through it,
 * returning null, zero or an empty list when there is none. Attachment choices live in two arrays
 * with a slot per type: the current one mirrors Prefs, and the menu one is a preview that stays in
 * memory. ApplyAttachments picks from one of them, resolves each index against the character's
 * groups and then changes the model. The selected character itself is held by SaveData, which a
 * trial overwrites and later restores.
 */
#include "foundation/CharacterManager.h"

#include "foundation/AttachmentManager.h"
#include "foundation/SaveData.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

// Lives for the whole run, so list getters that return a reference have something valid to refer
// to when there is no group.
const std::vector<std::shared_ptr<CharacterAttachment>>& NoAttachments() {
    static const std::vector<std::shared_ptr<CharacterAttachment>> none;
    return none;
}

// The enum value is used directly as an array index without a range check, so the values must run
// from 0 to kAttachmentTypeCount - 1.
size_t Slot(AttachmentType type) { return static_cast<size_t>(type); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void CharacterManager::Awake() {
    // A second manager leaves before touching any state, so the registered one keeps its choices
    // and any running trial.
    if (CharacterManager* registered = instance_.Get(); registered && registered != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
    // Called for its side effect: each read copies the stored index into _currentAttachments. The
    // preview array can only be copied once this loop is done.
    for (AttachmentType type : kAttachmentTypes) GetCurrentAttachmentIndex(type);
    _currentMenuAttachments = _currentAttachments;
}

// The trial flag exists only in memory, so the player's own selection has to be put back before
// the process ends. A duplicate manager being destroyed must not end the trial.
void CharacterManager::OnApplicationQuit() {
    if (instance_.Get() == this) EndCharacterTrial();
}

// ---------------------------------------------------------------- roster

CharacterManager* CharacterManager::Instance() { return instance_.Get(); }

std::shared_ptr<GameProfile> CharacterManager::GameProfile() {
    CharacterManager* m = Instance();
    return m ? m->gameProfile : nullptr;
}

// Entries can be null where a character did not load. Such slots stay in place so that roster
// indexes keep their meaning, and loops over the list must skip them.
const std::vector<std::shared_ptr<Character>>& CharacterManager::Characters() {
    static const std::vector<std::shared_ptr<Character>> none;
    CharacterManager* m = Instance();
    return m && m->gameProfile ? m->gameProfile->characterProfiles : none;
}

// Includes the slots of characters that did not load, which makes it the bound for indexes rather
// than a count of playable characters.
int CharacterManager::CharacterCount() { return static_cast<int>(Characters().size()); }

Character* CharacterManager::CurrentCharacter() { return GetCharacter(SaveData::CurrentCharacter()); }

int CharacterManager::AttachmentsCount() {
    Character* c = CurrentCharacter();
    return c ? static_cast<int>(c->attachments.size()) : 0;
}

// The result is a plain pointer owned by the profile's roster, so callers must not delete it or
// keep it beyond the profile.
Character* CharacterManager::GetCharacter(int index) {
    CharacterManager* m = Instance();
    if (!m) return nullptr;
    const auto& roster = Characters();
    // a negative index is as unknown as one past the end
    if (index < 0 || index >= static_cast<int>(roster.size())) {
        eng::Log::Error(eng::Format("{0}: Could not find requested character. Index: {1}.", m->ToString(), index));
        return nullptr;
    }
    if (!roster[static_cast<size_t>(index)]) {
        // the slot of a character whose file did not load: nothing to show or play
        eng::Log::Error(eng::Format("{0}: Character {1} did not load.", m->ToString(), index));
        return nullptr;
    }
    return roster[static_cast<size_t>(index)].get();
}

// Null slots are skipped, and when two characters share an ID the earlier one is returned.
Character* CharacterManager::GetCharacter(std::string_view id) {
    CharacterManager* m = Instance();
    if (!m) return nullptr;
    for (auto& c : Characters())
        if (c && c->ID == id) return c.get();
    eng::Log::Error(eng::Format("{0}: Could not find requested character. ID: {1}.", m->ToString(), id));
    return nullptr;
}

// Null can mean an unknown character, already logged by GetCharacter, or one that has no in-game
// model.
eng::TemplatePtr CharacterManager::GetCharacterObject(int index) {
    Character* c = GetCharacter(index);
    return c ? c->characterInGame : nullptr;
}
eng::TemplatePtr CharacterManager::GetCharacterObject(std::string_view id) {
    Character* c = GetCharacter(id);
    return c ? c->characterInGame : nullptr;
}
eng::TemplatePtr CharacterManager::GetCharacterIdle(int index) {
    Character* c = GetCharacter(index);
    return c ? c->characterMainMenu : nullptr;
}
eng::TemplatePtr CharacterManager::GetCharacterIdle(std::string_view id) {
    Character* c = GetCharacter(id);
    return c ? c->characterMainMenu : nullptr;
}

// ---------------------------------------------------------------- trial runs

void CharacterManager::BeginCharacterTrial(int index) {
    CharacterManager* m = Instance();
    if (!m) return;
    Character* c = GetCharacter(index);
    // an unknown character would leave the trial pointing at nothing; keep the selection
    if (!c) return;
    // a second trial before the first ended must still give back the player's own choice
    if (!m->_trialRunning) m->_savedCharacter = SaveData::CurrentCharacter();
    // If the player owns 2, tries 5 and then tries 7 without ending the first trial,
    // _savedCharacter stays 2 and EndCharacterTrial selects 2 again.
    m->_trialRunning = true;
    SaveData::SetCurrentCharacter(index);
    // The cooldown starts when the trial begins, not when it ends, so leaving a trial early does
    // not shorten the wait.
    c->canTrial = false;
    c->StartTrialTimer();
}

// Does nothing when no trial is running, so calling it twice cannot overwrite a later selection
// with an old one.
void CharacterManager::EndCharacterTrial() {
    CharacterManager* m = Instance();
    if (!m || !m->_trialRunning) return;
    m->_trialRunning = false;
    SaveData::SetCurrentCharacter(m->_savedCharacter);
}

bool CharacterManager::IsTrialRunning() {
    CharacterManager* m = Instance();
    return m && m->_trialRunning;
}

// ---------------------------------------------------------------- attachment choices

std::string CharacterManager::AttachmentKey(AttachmentType type) const {
    return eng::Format("{0}: Current {1}", ToString(), AttachmentTypeName(type));
}

// Refreshes the in-memory slot as well as returning the value. The index is not checked here
// because it is shared by characters with groups of different sizes.
int CharacterManager::GetCurrentAttachmentIndex(AttachmentType type) {
    int index = eng::Prefs::GetInt(AttachmentKey(type), 0);
    _currentAttachments[Slot(type)] = index;
    return index;
}

// Updates memory and Prefs together but leaves the preview array alone, so menus go on showing the
// preview until it is set or reset.
void CharacterManager::SetCurrentAttachment(AttachmentType type, int index) {
    std::string key = AttachmentKey(type);
    eng::Log::Info(key);
    _currentAttachments[Slot(type)] = index;
    eng::Prefs::SetInt(key, index);
}

// Matches by object identity, not by ID, and stores the type of the group where the asset was
// found, which can differ from the asset's own type. A null argument, or no current character,
// ends at the error below.
void CharacterManager::SetCurrentAttachment(const CharacterAttachment* attachment) {
    if (Character* c = attachment ? CurrentCharacter() : nullptr) {
        for (auto& group : c->attachments)
            for (size_t i = 0; i < group.attachments.size(); ++i)
                if (group.attachments[i].get() == attachment) {
                    SetCurrentAttachment(group.attachmentType, static_cast<int>(i));
                    return;
                }
    }
    eng::Log::Error(eng::Format("{0}: Unable to set attachment - {1}.", ToString(),
                                attachment ? std::string_view(attachment->ID) : std::string_view()));
}

// Strict lookup: an index outside the group gives null, with no fall back to the default. A
// missing group gives null without a log entry.
CharacterAttachment* CharacterManager::GetAttachment(AttachmentType type, int index) {
    Character* c = CurrentCharacter();
    if (!c) {
        eng::Log::Error(eng::Format("{0}: Attachment not found.", ToString()));
        return nullptr;
    }
    const Character::Attachment* group = c->GetAttachmentGroup(type);
    if (!group) return nullptr;
    if (index < 0 || index >= static_cast<int>(group->attachments.size())) {
        eng::Log::Error(eng::Format("{0}: Attachment not found.", ToString()));
        return nullptr;
    }
    return group->attachments[static_cast<size_t>(index)].get();
}

CharacterAttachment* CharacterManager::EntryOrDefault(const Character& character, const Character::Attachment& group,
                                                      AttachmentType type, int index) {
    // In a group of 3, index 2 returns the third entry, while 5 or -1 logs a warning and returns
    // entry 0. The stored index is not corrected, so it applies again for a character with a
    // larger group.
    const int count = static_cast<int>(group.attachments.size());
    if (index >= 0 && index < count) return group.attachments[static_cast<size_t>(index)].get();
    // the choice is shared by all characters, so it can point past a smaller group
    if (count == 0) {
        eng::Log::Error(eng::Format("{0}: {1} has no {2} attachments to show.", ToString(), character.ToString(),
                                    AttachmentTypeName(type)));
        return nullptr;
    }
    eng::Log::Warning(eng::Format("{0}: {1} has no {2} attachment {3}; showing its default.", ToString(),
                                  character.ToString(), AttachmentTypeName(type), index));
    return group.attachments.front().get();
}

CharacterAttachment* CharacterManager::GetCurrentAttachment(const Character* character, AttachmentType type) {
    const Character::Attachment* group = character ? character->GetAttachmentGroup(type) : nullptr;
    if (!group) return nullptr;
    return EntryOrDefault(*character, *group, type, _currentAttachments[Slot(type)]);
}

// Same lookup as GetCurrentAttachment, but with the preview index, so menus can show a choice
// before it is stored.
CharacterAttachment* CharacterManager::GetMenuAttachment(const Character* character, AttachmentType type) {
    const Character::Attachment* group = character ? character->GetAttachmentGroup(type) : nullptr;
    if (!group) return nullptr;
    return EntryOrDefault(*character, *group, type, _currentMenuAttachments[Slot(type)]);
}

int CharacterManager::GetMenuAttachmentIndex(AttachmentType type) const { return _currentMenuAttachments[Slot(type)]; }

// Accepts any index unchecked, and EntryOrDefault deals with one that is out of range when the
// model is dressed.
int CharacterManager::SetMenuAttachmentIndex(AttachmentType type, int index) {
    _currentMenuAttachments[Slot(type)] = index;
    return index;
}

// Drops the preview by copying the in-memory current choices, without reading Prefs again.
void CharacterManager::ResetMenuAttachments() { _currentMenuAttachments = _currentAttachments; }

// An unknown index is logged twice, once by GetCharacter and once for the missing group.
const Character::Attachment* CharacterManager::GetAttachmentByIndex(int rosterIndex, AttachmentType type) {
    return GetAttachmentByCharacter(GetCharacter(rosterIndex), type);
}

const Character::Attachment* CharacterManager::GetAttachmentByCharacter(const Character* character,
                                                                        AttachmentType type) {
    const Character::Attachment* group = character ? character->GetAttachmentGroup(type) : nullptr;
    if (!group)
        eng::Log::Error(eng::Format("{0}: The {1} attachment was not found.", ToString(), AttachmentTypeName(type)));
    return group;
}

const std::vector<std::shared_ptr<CharacterAttachment>>& CharacterManager::GetAttachmentListByIndex(
    int rosterIndex, AttachmentType type) {
    return GetAttachmentListByCharacter(GetCharacter(rosterIndex), type);
}

// The reference is to the character's own vector, or to the shared empty list, so it must not
// outlive the character.
const std::vector<std::shared_ptr<CharacterAttachment>>& CharacterManager::GetAttachmentListByCharacter(
    const Character* character, AttachmentType type) {
    const Character::Attachment* group = GetAttachmentByCharacter(character, type);
    return group ? group->attachments : NoAttachments();
}

// ---------------------------------------------------------------- dressing a model

void CharacterManager::ApplyAttachments(int rosterIndex, AttachmentManager* model, bool inMenu) {
    ApplyAttachments(GetCharacter(rosterIndex), model, inMenu);
}

void CharacterManager::ApplyAttachments(const Character* character, AttachmentManager* model, bool inMenu) {
    // These checks come before the clearing, so a character without groups leaves the model's
    // present parts showing.
    if (!character || !model || character->attachments.empty()) return;
    model->ClearAllAttachments();
    // One slot per type, left null when the character has no group of that type or the group is
    // empty. Those types stay cleared.
    std::array<CharacterAttachment*, kAttachmentTypeCount> chosen{};
    for (AttachmentType type : kAttachmentTypes)
        chosen[Slot(type)] = inMenu ? GetMenuAttachment(character, type) : GetCurrentAttachment(character, type);
    for (AttachmentType type : kAttachmentTypes) {
        CharacterAttachment* a = chosen[Slot(type)];
        if (!a) continue;
        // An empty choice shows no part, so its version is not looked up. A non-null choice also
        // proves the group has at least one entry, which makes front() valid below.
        if (!a->empty && !model->HasVersion(type, a->version)) {
            // the asset names a part this model does not carry; dress it in the group's default
            CharacterAttachment* fallback = character->GetAttachmentGroup(type)->attachments.front().get();
            eng::Log::Warning(eng::Format("{0}: {1} has no {2} version {3} for {4}; showing the default.", ToString(),
                                          model->gameObject()->Name(), AttachmentTypeName(type), a->version, a->ID));
            // If version 4 is missing and the default is version 1, version 1 is shown when the
            // model has it. If the choice already was the default, or the default is missing too,
            // the type is hidden.
            if (fallback == a || (!fallback->empty && !model->HasVersion(type, fallback->version))) {
                model->ClearAttachmentsOfType(type);
                continue;
            }
            a = fallback;
        }
        // Tested after the fallback because the default may itself be an empty attachment.
        if (a->empty) {
            model->ClearAttachmentsOfType(type);
            continue;
        }
        // The version has to be selected first, since the part fetched next is the one that gets
        // the material and colour.
        model->SetAttachment(type, a->version);
        Attachment* part = model->GetAttachment(type);
        if (!part) continue;
        // A skinned renderer is preferred, with a plain mesh renderer as second choice. A part
        // with neither is shown without changes to its look.
        eng::Renderer* renderer = part->SkinnedMeshRenderer();
        if (!renderer) renderer = part->MeshRenderer();
        if (!renderer) continue;
        // without an authored material the part keeps its own and only takes the colour
        if (a->material) renderer->SetSharedMaterial(a->material);
        // Runs after the shared material is assigned, so the colour goes to the new material and
        // not to the one it replaced.
        if (auto own = renderer->material()) own->SetColor(a->colorOverride);
    }
}

}  // namespace Vantrel::GameEngine
