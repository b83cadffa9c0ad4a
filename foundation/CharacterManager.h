#pragma once
// The one way the game reaches the edition profile, the roster and the selected character, and
// the keeper of the chosen attachments. It lives in the start-up scene and survives every scene
// change; a manager in a later scene destroys its own object.
//
// The stored attachment choice is one index per type, shared by every character: "the second
// tail" means the second tail of whichever character is selected.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AttachmentType.h"
#include "foundation/Character.h"
#include "foundation/CharacterAttachment.h"
#include "foundation/GameProfile.h"
#include "platform/core/component.h"
#include "platform/core/template.h"

namespace Vantrel::GameEngine {

class AttachmentManager;
class MenuCharacterSelect;
class MenuCustomise;

class CharacterManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.CharacterManager")

    // ---- the registered manager and what it holds (none or empty without one)
    static CharacterManager* Instance();
    static std::shared_ptr<GameEngine::GameProfile> GameProfile();
    static const std::vector<std::shared_ptr<Character>>& Characters();
    static int CharacterCount();
    // The character at SaveData::CurrentCharacter.
    static Character* CurrentCharacter();
    // Attachment groups of the current character.
    static int AttachmentsCount();

    // Errors are logged with the manager's string form; none is returned.
    static Character* GetCharacter(int index);
    static Character* GetCharacter(std::string_view id);
    static eng::TemplatePtr GetCharacterObject(int index);  // the runner model
    static eng::TemplatePtr GetCharacterObject(std::string_view id);
    static eng::TemplatePtr GetCharacterIdle(int index);  // the menu model
    static eng::TemplatePtr GetCharacterIdle(std::string_view id);

    // A trial run selects a locked character until the trial ends, then the player's own
    // selection comes back. The trial is remembered in memory only.
    static void BeginCharacterTrial(int index);
    static void EndCharacterTrial();
    static bool IsTrialRunning();

    // ---- attachment choices
    // The stored index of the type (key "<string form>: Current <type>", 0 when never chosen).
    int GetCurrentAttachmentIndex(AttachmentType type);
    void SetCurrentAttachment(AttachmentType type, int index);
    // Chooses the asset from the current character's groups; logs when it is not among them.
    void SetCurrentAttachment(const CharacterAttachment* attachment);
    // Entry `index` of the current character's group of the type.
    CharacterAttachment* GetAttachment(AttachmentType type, int index);
    // The character's entry at the stored (or preview) index of the type. A stored index past
    // the end of this character's group shows the group's default.
    CharacterAttachment* GetCurrentAttachment(const Character* character, AttachmentType type);
    CharacterAttachment* GetMenuAttachment(const Character* character, AttachmentType type);
    // The preview choice of the customisation screen; never stored.
    int GetMenuAttachmentIndex(AttachmentType type) const;
    int SetMenuAttachmentIndex(AttachmentType type, int index);
    void ResetMenuAttachments();
    const Character::Attachment* GetAttachmentByIndex(int rosterIndex, AttachmentType type);
    const Character::Attachment* GetAttachmentByCharacter(const Character* character, AttachmentType type);
    // The group's entries; empty (logged) when the character has no group of the type.
    const std::vector<std::shared_ptr<CharacterAttachment>>& GetAttachmentListByIndex(int rosterIndex,
                                                                                      AttachmentType type);
    const std::vector<std::shared_ptr<CharacterAttachment>>& GetAttachmentListByCharacter(const Character* character,
                                                                                          AttachmentType type);

    // Dresses a model of the character in the chosen attachments (the preview choice in menus):
    // shows the chosen version of each type, hides the rest, and gives the shown part the
    // attachment's material and colour. A character without groups leaves the model as it is.
    void ApplyAttachments(int rosterIndex, AttachmentManager* model, bool inMenu);
    void ApplyAttachments(const Character* character, AttachmentManager* model, bool inMenu);

    std::string AttachmentKey(AttachmentType type) const;

    // ---- set in the scene
    std::shared_ptr<GameEngine::GameProfile> gameProfile;
    // The character screens register here the first time they show.
    eng::Ref<MenuCharacterSelect> characterSelectionMenu;
    eng::Ref<MenuCustomise> characterCustomisationMenu;

protected:
    void Awake() override;
    void OnApplicationQuit() override;

private:
    CharacterAttachment* EntryOrDefault(const Character& character, const Character::Attachment& group,
                                        AttachmentType type, int index);

    static inline eng::Ref<CharacterManager> instance_;

    std::array<int, kAttachmentTypeCount> _currentAttachments{};
    std::array<int, kAttachmentTypeCount> _currentMenuAttachments{};
    bool _trialRunning = false;
    int _savedCharacter = 0;
};

}  // namespace Vantrel::GameEngine
