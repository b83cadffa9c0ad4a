/*
 * Keeps a challenge's progress in the preferences and mirrors it on its row in the list.
 * Initialise ties a challenge to a menu and a row, fills the row and ends in SetStars, which
 * stores the stars and goes on to SetCompleted once the total is reached. That raises the menu's
 * count of completed challenges, against which CheckLock decides whether a row is open. The row
 * writes nothing to the preferences; it shows state and passes its clicks to the menu.
 */
#include "progression/Challenge.h"

#include "foundation/views/Rotate.h"

#include <sstream>

#include "platform/core/gameobject.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/ChallengeMenu.h"

namespace Vantrel::GameEngine {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (eng::GameObject* g = go.Get()) g->SetActive(active);
}
void SetActive(const eng::Ref<eng::Label>& l, bool active) {
    if (eng::Label* g = l.Get()) g->gameObject()->SetActive(active);
}

// SaveGenerated and LoadGenerated pass ToString() as the form, while ClearGenerated builds the
// same text by hand; the two must stay alike or a clear misses the stored entry. Id 4 of "Daily"
// gives "Daily (Vantrel.GameEngine.Challenge): Generated 4".
std::string GeneratedKey(const std::string& form, int id) { return eng::Format("{0}: Generated {1}", form, id); }

}  // namespace

// ---------------------------------------------------------------- Challenge

std::string Challenge::ToString() const { return name + " (" + kQualifiedName + ")"; }

// Rebuilds both keys when the name or the id differs from the pair they were made for, so either
// field may change later. The references handed out by CompleteKey and StarsKey point at these
// cached strings and change with them.
void Challenge::MakeKeys() const {
    if (m_KeyId == id && m_KeyName == name) return;
    m_KeyId = id;
    m_KeyName = name;
    m_CompleteKey = eng::Format("{0}: Challenge Complete {1}", ToString(), id);
    m_StarsKey = eng::Format("{0}: Stars Acquired {1}", ToString(), id);
}
const std::string& Challenge::CompleteKey() const {
    MakeKeys();
    return m_CompleteKey;
}
const std::string& Challenge::StarsKey() const {
    MakeKeys();
    return m_StarsKey;
}

bool Challenge::Completed() const { return eng::Prefs::GetInt(CompleteKey(), 0) == 1; }

void Challenge::SetCompleted(bool value) {
    // The stored flag is read before the next line overwrites it; after the write a first
    // completion would look like a repeat and the count would not rise. Storing false leaves the
    // count as it is.
    if (!Completed() && value && challengeMenu) challengeMenu->SetChallengesComplete(challengeMenu->ChallengesComplete() + 1);
    eng::Prefs::SetInt(CompleteKey(), value ? 1 : 0);
    if (challengeObject) challengeObject->SetComplete(value);
}

int Challenge::Stars() const { return eng::Prefs::GetInt(StarsKey(), 0); }

void Challenge::SetStars(int value) {
    eng::Prefs::SetInt(StarsKey(), value);
    if (challengeObject) challengeObject->SetStarsWon(value);
    // A lower value leaves the completion alone, so a weak replay cannot take it away. With no
    // milestones the total is 0, and a value of 0 already completes the challenge.
    if (value >= TotalStars()) SetCompleted(true);
}

void Challenge::Initialise(ChallengeMenu* menu, ChallengeObject* row) {
    challengeMenu = menu;
    challengeObject = row;
    Initialise();
}

// The order matters: SetRewardImage sets the mystery box mark that CheckLock reads, and
// SetComplete sets the flag by which SetStarsWon, reached through SetStars, fills the stars.
void Challenge::Initialise() {
    if (!challengeObject) return;
    ChallengeObject& row = *challengeObject;
    row.Initialise(challengeMenu, id, TotalStars());
    if (!row.SetRewardImage(rewardType))
        eng::Log::ErrorF("{0}: no reward picture for the reward kind {1} of challenge {2}", ToString(),
                         static_cast<int>(rewardType), id);
    row.SetComplete(Completed());
    row.CheckLock(levelToUnlock);
    // Writes back as well as shows: a completed challenge of 3 milestones whose latest run won 1
    // star is stored with 3 again. The count does not rise, as SetCompleted finds the flag already
    // set.
    SetStars(Completed() ? TotalStars() : Stars());
    row.SetIDText();
    if (!row.SetTaskText(challengeMilestones.empty() ? 0 : challengeMilestones.back(), challengeType))
        eng::Log::ErrorF("{0}: unknown challenge kind {1} of challenge {2}; its goal is left blank", ToString(),
                         static_cast<int>(challengeType), id);
    row.SetRewardText(std::to_string(rewardValue));
}

void Challenge::UpdateChallenge() {
    if (challengeObject) {
        challengeObject->SetComplete(Completed());
        challengeObject->CheckLock(levelToUnlock);
    }
    SetStars(Completed() ? TotalStars() : Stars());
}

void Challenge::SaveGenerated() const {
    // "levelToUnlock runSpeed kind rewardKind rewardValue m1 m2 ..."
    std::ostringstream out;
    // Nine significant digits are enough for a float to read back as the same value.
    out.precision(9);
    out << levelToUnlock << ' ' << runSpeed << ' ' << static_cast<int>(challengeType) << ' '
        << static_cast<int>(rewardType) << ' ' << rewardValue;
    // The milestones go last because their number varies. "2 1.5 1 0 50 100 200" is unlock at 2,
    // speed 1.5, kind Distance, reward kind 0, value 50, milestones 100 and 200.
    for (int m : challengeMilestones) out << ' ' << m;
    eng::Prefs::SetString(GeneratedKey(ToString(), id), out.str());
}

// Reads into locals and assigns the fields after the checks, so a failed read leaves the authored
// challenge whole. A missing entry, or one without its five leading numbers, gives false without a
// log line.
bool Challenge::LoadGenerated() {
    const std::string key = GeneratedKey(ToString(), id);
    if (!eng::Prefs::HasKey(key)) return false;
    std::istringstream in(eng::Prefs::GetString(key));
    int unlock = 0, kind = 0, reward = 0, value = 0;
    float speed = 1;
    std::vector<int> milestones;
    if (!(in >> unlock >> speed >> kind >> reward >> value)) return false;
    for (int m; in >> m;) milestones.push_back(m);
    // The numbers are checked before they are cast to the enums below; None is the highest reward
    // number let through.
    if (milestones.empty() || kind < 0 || kind > 3 || reward < 0 || reward > static_cast<int>(RewardType::None)) {
        eng::Log::ErrorF("{0}: the stored generated challenge {1} does not read; the authored one is kept", ToString(), id);
        return false;
    }
    levelToUnlock = unlock;
    runSpeed = speed;
    challengeType = static_cast<ChallengeType>(kind);
    rewardType = static_cast<RewardType>(reward);
    rewardValue = value;
    challengeMilestones = std::move(milestones);
    return true;
}

void Challenge::ClearGenerated(const std::string& assetName, int id) {
    eng::Prefs::DeleteKey(GeneratedKey(assetName + " (" + kQualifiedName + ")", id));
}

// ---------------------------------------------------------------- ChallengeObject

int ChallengeObject::RewardPictureIndex(RewardType type) {
    // The index is the position of a picture among the children of its parent object, here and on
    // the challenge end screen, so both need their children in this order.
    switch (type) {
        case RewardType::Coins: return 0;
        case RewardType::Gems: return 1;
        case RewardType::Shields: return 2;
        case RewardType::Boosts: return 3;
        case RewardType::MysteryBox: return 4;
        default: return -1;
    }
}

bool ChallengeObject::TaskText(int value, ChallengeType type, std::string& out) {
    switch (type) {
        case ChallengeType::Time: out = eng::Format("Run {0} Seconds", value); return true;
        case ChallengeType::Distance: out = eng::Format("Travel {0}m", value); return true;
        case ChallengeType::Coins: out = eng::Format("Collect {0} Coins", value); return true;
        case ChallengeType::Tokens: out = eng::Format("Collect {0} Tokens", value); return true;
    }
    return false;
}

void ChallengeObject::Initialise(ChallengeMenu* menu, int rowId, int totalStars) {
    id = rowId;
    _challengeMenu = menu;
    // Initialise may run again on the same row; without m_Bound one click would then call the menu
    // several times. The listener reads the id and the menu when clicked, so a later call can
    // change both.
    if (eng::Button* b = _button.Get(); b && !m_Bound) {
        m_Bound = true;
        b->onClick.AddListener([this] {
            if (_challengeMenu) _challengeMenu->OnChallengeSelect(id);
            SetSelected(true);
        });
    }
    if (eng::GameObject* s = _starsGameObject.Get())
        for (int i = 0; i < s->transform().ChildCount(); ++i) s->transform().GetChild(i)->gameObject()->SetActive(i < totalStars);
    SetColors();
}

void ChallengeObject::SetColors() {
    if (!_challengeMenu) return;
    const ChallengeMenu& m = *_challengeMenu;
    eng::Color ls = m.onStandByColorLs, rs = m.onStandByColorRs;
    // Selected and completed together, or neither, keep the stand-by colours set above.
    if (selected && !completed) {
        ls = m.onClickColorLs;
        rs = m.onClickColorRs;
    } else if (!selected && completed) {
        ls = m.onCompleteColorLs;
        rs = m.onCompleteColorRs;
    }
    if (eng::Image* l = _leftHalf.Get()) l->color = ls;
    if (eng::Image* r = _rightHalf.Get()) r->color = rs;
}

eng::Color ChallengeObject::LeftColor() const { return _leftHalf ? _leftHalf->color : eng::Color::White(); }

void ChallengeObject::SetStarsWon(int value) {
    eng::GameObject* s = _starsGameObject.Get();
    if (!s) return;
    for (int i = 0; i < s->transform().ChildCount(); ++i) {
        eng::Transform* slot = s->transform().GetChild(i);
        // The first child of a slot is its filled star. A completed row shows them all, whatever
        // the latest run won.
        if (slot->ChildCount() > 0) slot->GetChild(0)->gameObject()->SetActive(completed || i < value);
    }
}

bool ChallengeObject::SetRewardImage(RewardType type) {
    const int index = RewardPictureIndex(type);
    if (index < 0) return false;
    if (eng::GameObject* p = _rewardSpritesGameObject.Get())
        for (int i = 0; i < p->transform().ChildCount(); ++i) p->transform().GetChild(i)->gameObject()->SetActive(i == index);
    // Kept for CheckLock, which would otherwise show the amount text again on an unlocked mystery
    // box row.
    rewardIsMysteryBox = type == RewardType::MysteryBox;
    if (rewardIsMysteryBox) SetActive(_rewardText, false);
    return true;
}

void ChallengeObject::SetStarburstSpeed(float value) {
    // the bursts spin on the router's per-frame list, the second against the first
    if (_starBursts.empty())
        if (eng::GameObject* b = _starburstsGameObject.Get())
            for (int i = 0; i < b->transform().ChildCount() && _starBursts.size() < 2; ++i)
                if (auto* spinner = b->transform().GetChild(i)->gameObject()->GetComponent<Rotate>())
                    _starBursts.emplace_back(spinner);
    for (size_t i = 0; i < _starBursts.size(); ++i)
        if (Rotate* spinner = _starBursts[i].Get()) spinner->rotationSpeed = i == 0 ? value : -value;
}

void ChallengeObject::SetIDText() {
    if (eng::Label* l = _idText.Get()) l->text = std::to_string(id);
    // Ids count from 1, at 350 units a row: id 1 sits at -200, id 2 at -550, id 3 at -900.
    const float y = -350.0f * static_cast<float>(id - 1) - 200;
    transform().SetLocalPosition({0, y, 0});
    eng::RectTransform::Of(gameObject())->anchoredPosition = {0, y};
    transform().SetLocalScale({2.96f, 2.96f, 2.96f});
}

bool ChallengeObject::SetTaskText(int value, ChallengeType type) {
    std::string text;
    if (!TaskText(value, type, text)) return false;
    if (eng::Label* l = _taskText.Get()) l->text = text;
    return true;
}

void ChallengeObject::SetLockedText(const std::string& text) {
    if (eng::Label* l = _lockedText.Get()) l->text = text;
}
void ChallengeObject::SetRewardText(const std::string& text) {
    if (eng::Label* l = _rewardText.Get()) l->text = text;
}

void ChallengeObject::CheckLock(int levelToUnlock) {
    // With levelToUnlock 3 the row is locked at 2 completed challenges and open at 3. A risen
    // count does not reach the row by itself; UpdateChallenge runs the check again. Without a menu
    // the row is open.
    locked = _challengeMenu && _challengeMenu->ChallengesComplete() < levelToUnlock;
    SetActive(_lockedGameObject, locked);
    SetActive(_idText, !locked);
    SetActive(_taskText, !locked);
    SetActive(_rewardText, !locked && !rewardIsMysteryBox);
    if (eng::Button* b = _button.Get()) b->interactable = !locked;
    SetLockedText(eng::Format("Complete Challenge {0} to unlock!", levelToUnlock));
}

// Changes this row alone; clearing a row selected before is left to the caller.
void ChallengeObject::SetSelected(bool value) {
    selected = value;
    for (auto& g : _selectedGameObjects) SetActive(g, value);
    if (_challengeMenu) SetStarburstSpeed(value ? _challengeMenu->onClickSpeed : _challengeMenu->onStandbySpeed);
    SetColors();
}

void ChallengeObject::SetComplete(bool value) {
    completed = value;
    for (auto& g : _completedGameObjects) SetActive(g, value);
    SetColors();
}

std::string ChallengeObject::DumpText() const {
    return eng::Format("id={0} locked={1} selected={2} completed={3}", id, locked ? 1 : 0, selected ? 1 : 0, completed ? 1 : 0);
}

}  // namespace Vantrel::GameEngine
