/*
 * Adds a script command that either opens the character screen or logs the character state:
 * selection, ownership, trial, worn attachments and the video offer. The argument is checked
 * before anything else, and a call with run false stops right after that check, so it can report a
 * bad argument without opening or logging anything. The returned text is empty on success and
 * holds the complaint otherwise.
 */
#include "economy/EconomyCommands.h"

#include <string>
#include <vector>

#include "economy/CharacterAdvertisement.h"
#include "foundation/AttachmentType.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

const char* kUsage = "characters takes open|state";

std::string Characters(const std::vector<std::string>& a, bool run) {
    if (a.size() != 1 || (a[0] != "open" && a[0] != "state")) return kUsage;
    if (!run) return {};
    // May be null. Only "open" fails without it; "state" still logs the roster and attachments and
    // leaves out the offer line.
    MenuManager* router = MenuManager::instance.Get();
    if (a[0] == "open") {
        if (!router) return "the main scene's router is not there";
        router->DisplayCharacterSelect();
        return {};
    }
    // Joins the owned indices with commas, so owning characters 0 and 2 gives "0,2". Empty slots
    // are skipped but keep their number.
    std::string owned;
    for (int i = 0; i < CharacterManager::CharacterCount(); ++i)
        if (Character* c = CharacterManager::GetCharacter(i); c && c->Unlocked())
            owned += (owned.empty() ? "" : ",") + std::to_string(i);
    Character* current = CharacterManager::CurrentCharacter();
    eng::Log::Info(eng::Format("Characters: selected {0} ({1}), owned {2}, trial {3}", SaveData::CurrentCharacter(),
                               current ? current->ID : std::string("none"), owned.empty() ? std::string("none") : owned,
                               CharacterManager::IsTrialRunning() ? "yes" : "no"));
    if (CharacterManager* m = CharacterManager::Instance())
        eng::Log::Info(eng::Format("Attachments: Tail {0}, Saddle {1}, Mane {2}",
                                   m->GetCurrentAttachmentIndex(AttachmentType::Tail),
                                   m->GetCurrentAttachmentIndex(AttachmentType::Saddle),
                                   m->GetCurrentAttachmentIndex(AttachmentType::Mane)));
    if (auto* offer = router ? router->gameObject()->GetComponentInChildren<CharacterAdvertisement>(true) : nullptr) {
        // advertisedCharacter is read only when the offer has a character; otherwise the watch
        // target is logged as 0.
        const bool drawn = offer->HasCharacter();
        eng::Log::Info(eng::Format("Offer: character {0}, watched {1} of {2}, window {3}, cycle ends {4}",
                                   offer->CharacterIndex(), offer->CurrentWatchCount(),
                                   drawn ? offer->advertisedCharacter->adPrice : 0,
                                   offer->OfferOpen() ? "open" : "closed",
                                   eng::DateTimeToString(offer->TimerEndDate())));
    }
    return {};
}

}  // namespace

void RegisterCharacterCommands() { eng::HostScript::RegisterCommand("characters", Characters); }

}  // namespace Vantrel::GameEngine
