/*
 * Builds the list of star challenges, keeps its progress in stored preferences and hands the
 * picked challenge over to a run. Show calls InitialiseChallenges, which makes the rows once,
 * swaps in a generated set when the stored flag asks for one, and updates the challenges before
 * the main panel slides in. Selecting only records an id; PlayButtonOnClick then fills TempData
 * and starts the game after the panel has slid out. Completing the whole set just raises the flag,
 * so the exchange waits for the next show. The show and hide routines share _animating, which
 * makes the play and home buttons ignore presses during a slide.
 */
#include "progression/ChallengeMenu.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {

// One stream for the whole process, built on first use. It keeps its position between sets, so two
// sets generated in a row differ unless the stream is seeded again.
eng::RandomSource& GeneratorStream() {
    static eng::RandomSource stream;
    return stream;
}

// Gives the length of a panel's slide in seconds, or 0 when the scene has no such panel, so the
// routines that wait on it still run to their end.
float UpTo(const eng::Ref<UIPopup>& slide) { return slide ? slide->speed : 0.0f; }

}  // namespace

// Affects only the overload of GenerateChallenges that takes no stream; a caller passing its own
// stream is untouched by this seed.
void ChallengeMenu::SeedGenerator(uint32_t seed) { GeneratorStream().InitState(seed); }

std::vector<std::unique_ptr<Challenge>> ChallengeMenu::AuthoredSet() {
    // Laid out the way later sets grow, at the middle of each growth range: four kinds in
    // turn, three stars in the first block of ten, four in the second and five after.
    std::vector<std::unique_ptr<Challenge>> set;
    // Each kind keeps its own running base, and base below points at the one in use, so raising it
    // affects only the next challenge of that kind. Distance starts at 75 for id 1, is 105 for id
    // 5 and 135 for id 9.
    int distance = 75, coins = 25, tokens = 3, time = 6, coinReward = 100, gemReward = 1, itemReward = 1;
    float speed = 1, timeSpeed = 1.1f;
    bool shields = true;
    for (int i = 1; i <= 30; ++i) {
        auto c = std::make_unique<Challenge>();
        c->id = i;
        // Rounds up to a block number from 1: ids 1 to 10 give 1 and id 11 gives 2. The unlock
        // level is the number of challenges in the blocks before it, so 0 for the first block and
        // 10 for the second.
        const int k = (i + 9) / 10;
        c->levelToUnlock = (k - 1) * 10;
        const int stars = k == 1 ? 3 : k == 2 ? 4 : 5;
        int* base = nullptr;
        switch ((i - 1) % 4) {
            case 0: c->challengeType = ChallengeType::Distance; base = &distance; break;
            case 1: c->challengeType = ChallengeType::Coins; base = &coins; break;
            case 2: c->challengeType = ChallengeType::Tokens; base = &tokens; break;
            default: c->challengeType = ChallengeType::Time; base = &time; break;
        }
        // Milestones are whole multiples of the base, so id 1 asks for 75, 150 and 225. This must
        // come before the base is raised further down, or the first challenge of each kind would
        // start too high.
        for (int j = 1; j <= stars; ++j) c->challengeMilestones.push_back(j * *base);
        if (c->challengeType == ChallengeType::Time) {
            // The step is added before the value is used: the first timed challenge runs at 1.25
            // and the second at 1.4. The other three kinds share one slower climb that starts at
            // 1.025.
            c->runSpeed = timeSpeed += 0.15f;
        } else {
            c->runSpeed = speed += 0.025f;
        }
        *base += c->challengeType == ChallengeType::Distance ? 30 : c->challengeType == ChallengeType::Coins ? 8 : 2;
        // Tested before the multiples of four because id 20 is both; it gives a mystery box and
        // leaves the item counter and the shields/boosts turn as they were. The unlock level set
        // above is replaced, so id 10 needs 9 rather than 0.
        if (i % 10 == 0) {
            c->rewardType = RewardType::MysteryBox;
            c->rewardValue = 1;
            c->levelToUnlock = i - 1;
        } else if (i % 4 == 0) {
            c->rewardType = shields ? RewardType::Shields : RewardType::Boosts;
            shields = !shields;
            c->rewardValue = itemReward++;
        } else if (i % 2 == 1) {
            c->rewardType = RewardType::Coins;
            c->rewardValue = coinReward;
            coinReward += 100;
        } else {
            c->rewardType = RewardType::Gems;
            c->rewardValue = gemReward;
            gemReward += 2;
        }
        set.push_back(std::move(c));
    }
    return set;
}

// ---------------------------------------------------------------- stored values

int ChallengeMenu::ChallengesComplete() const { return eng::Prefs::GetInt(ToString() + ": Challenges Complete", 0); }

// Stores the count first, because the test below reads it back. An empty list never asks for a
// set, and neither does the 0 that GenerateChallenges writes, since 0 is below the size of any
// list that has entries.
void ChallengeMenu::SetChallengesComplete(int value) {
    eng::Prefs::SetInt(ToString() + ": Challenges Complete", value);
    eng::Log::InfoF("{0}: Total Challenges Complete - {1}", ToString(), value);
    // A new set once every challenge is done, so the last one (which unlocks when all the
    // others are complete) can be played before its set is replaced.
    if (!challenges.empty() && ChallengesComplete() >= static_cast<int>(challenges.size())) SetUnlockChallenges(1);
}

int ChallengeMenu::UnlockChallenges() const { return eng::Prefs::GetInt(ToString() + ": Unlock Challenges", 0); }
void ChallengeMenu::SetUnlockChallenges(int value) { eng::Prefs::SetInt(ToString() + ": Unlock Challenges", value); }

// Searches by id, not by position, and skips empty slots. Id 0, which stands for no selection,
// finds nothing because ids start at 1.
Challenge* ChallengeMenu::GetChallenge(int id) {
    for (auto& c : challenges)
        if (c && c->id == id) return c.get();
    return nullptr;
}

// ---------------------------------------------------------------- life

void ChallengeMenu::Awake() {
    if (buttonPlay) buttonPlay->onClick.AddListener([this] { PlayButtonOnClick(); });
    if (buttonHome) buttonHome->onClick.AddListener([this] { HomeButtonOnClick(); });
    // The block size is a divisor in GenerateChallenges, so 0 would divide by zero there; this
    // check replaces a bad scene value before the first show.
    if (unlockChallengesEvery < 1) {
        eng::Log::ErrorF("{0}: a block of {1} challenges is not allowed; blocks of 10 are used", ToString(), unlockChallengesEvery);
        unlockChallengesEvery = 10;
    }
}

void ChallengeMenu::Start() { MakeRows(); }

void ChallengeMenu::MakeRows() {
    // Both Start and InitialiseChallenges call this, in whichever order the screen comes up;
    // without the flag the second call would add every row again.
    if (m_RowsMade) return;
    m_RowsMade = true;
    for (auto& c : challenges) {
        if (!c) continue;
        // The stored set has to be loaded before Initialise, so that the row is set up from the
        // generated values instead of the authored ones.
        c->LoadGenerated();
        ChallengeObject* row = nullptr;
        if (challengeObject) {
            eng::GameObject* go = eng::Instantiate(challengeObject, contentObject ? &contentObject->transform() : nullptr);
            if (go) go->SetName("Row" + std::to_string(c->id));  // "press .../Content/Row3/Left"
            row = go ? go->GetComponent<ChallengeObject>() : nullptr;
        }
        // Runs even when there is no template or the row failed to build, with row null, so the
        // challenge still learns which menu owns it.
        c->Initialise(this, row);
    }
}

void ChallengeMenu::OnDestroy() {
    for (auto& c : challenges)
        if (c && TempData::Challenge == c.get()) {
            // TempData holds a plain pointer to a challenge owned by this menu's list. It would
            // dangle once the list is destroyed, so it is dropped here together with the mode
            // flag.
            TempData::Challenge = nullptr;
            TempData::ChallengeModeEnabled = false;
        }
}

// ---------------------------------------------------------------- set

void ChallengeMenu::InitialiseChallenges() {
    MakeRows();
    bool generated = false;
    if (UnlockChallenges() == 1) generated = GenerateChallenges();
    for (auto& c : challenges) {
        if (!c) continue;
        // The old stars and completion belong to the replaced challenges and would otherwise count
        // for the new ones. The rows already exist, so they are set up again rather than rebuilt.
        if (generated) {
            c->SetStars(0);
            c->SetCompleted(false);  // clearing never counts
            c->Initialise();
        }
        c->UpdateChallenge();
    }
    // Lowers the request once it has been handled. Left at 1, the next show would generate yet
    // another set and wipe the player's new stars.
    SetUnlockChallenges(0);
    m_GeneratedThisShow = generated;
}

bool ChallengeMenu::GenerateChallenges() { return GenerateChallenges(GeneratorStream()); }

bool ChallengeMenu::GenerateChallenges(eng::RandomSource& random) {
    const int block = unlockChallengesEvery;
    if (block < 1) {
        eng::Log::ErrorF("{0}: a block of {1} challenges is not allowed; no new set", ToString(), block);
        return false;
    }
    int distance = 75, coins = 25, tokens = 3, time = 6, coinReward = 100;
    float speed = 1.0f, timeSpeed = 1.1f, gemReward = 1.0f, itemReward = 1.0f;
    bool shields = true;
    int p = 0;
    for (auto& c : challenges) {
        // Counts empty slots too, so an id always equals the position plus one, the 1 to n range
        // that PlayButtonOnClick checks against.
        const int i = ++p;
        if (!c) continue;
        c->id = i;
        const int k = (i + block - 1) / block;
        c->levelToUnlock = (k - 1) * block;
        const int stars = k == 1 ? 3 : k == 2 ? 4 : 5;
        int* base = nullptr;
        switch ((i - 1) % 4) {
            case 0: c->challengeType = ChallengeType::Distance; base = &distance; break;
            case 1: c->challengeType = ChallengeType::Coins; base = &coins; break;
            case 2: c->challengeType = ChallengeType::Tokens; base = &tokens; break;
            default: c->challengeType = ChallengeType::Time; base = &time; break;
        }
        c->challengeMilestones.clear();
        for (int j = 1; j <= stars; ++j) c->challengeMilestones.push_back(j * *base);
        if (c->challengeType == ChallengeType::Time) {
            timeSpeed += 0.15f;
            c->runSpeed = timeSpeed;
        } else {
            speed += 0.025f;
            c->runSpeed = speed;
        }
        // Growth varies by a quarter either way: distance rises by about 22 to 38 and coins by 6
        // to 10. For tokens and time the product lies between 1.5 and 2.5, which rounds to 2 for
        // nearly every draw. The order of draws is part of the result, so moving one changes the
        // set a given seed produces.
        switch (c->challengeType) {
            case ChallengeType::Distance: distance += eng::mathf::RoundToInt(random.Range(0.75f, 1.25f) * 30); break;
            case ChallengeType::Coins: coins += eng::mathf::RoundToInt(random.Range(0.75f, 1.25f) * 8); break;
            default: *base += eng::mathf::RoundToInt(2 * random.Range(0.75f, 1.25f)); break;
        }
        if (i % 10 == 0) {
            c->rewardType = RewardType::MysteryBox;
            c->rewardValue = 1;
            c->levelToUnlock = i - 1;
        } else if (i % 4 == 0) {
            c->rewardType = shields ? RewardType::Shields : RewardType::Boosts;
            shields = !shields;
            // The running value stays a float and is rounded only when read, so small steps add
            // up: 1, then 1.6, then 2.2 pays 1, 2 and 2. Gems work the same way.
            c->rewardValue = eng::mathf::RoundToInt(itemReward);
            itemReward += random.Range(0.5f, 1.25f);
        } else if (i % 2 == 1) {
            c->rewardType = RewardType::Coins;
            c->rewardValue = coinReward;
            static constexpr int kSteps[] = {75, 100, 125};
            // The upper bound is exclusive, which keeps the index within the three steps.
            coinReward += kSteps[random.Range(0, 3)];
        } else {
            c->rewardType = RewardType::Gems;
            c->rewardValue = eng::mathf::RoundToInt(gemReward);
            gemReward += random.Range(1.0f, 3.25f);
        }
        c->SaveGenerated();
    }
    SetChallengesComplete(0);
    return true;
}

// ---------------------------------------------------------------- selecting and playing

void ChallengeMenu::OnChallengeSelect(int id) {
    // The play button pops up on the first selection only; later ones find it already there. The
    // previous row is unmarked before its id is overwritten.
    if (selectedID == 0)
        if (UIPopup* s = playButtonAnimation.Get()) s->Popup();
    if (Challenge* old = GetChallenge(selectedID); old && old->challengeObject) old->challengeObject->SetSelected(false);
    selectedID = id;
}

void ChallengeMenu::PlayButtonOnClick() {
    if (_animating || selectedID < 1 || selectedID > static_cast<int>(challenges.size())) return;
    Challenge* c = GetChallenge(selectedID);
    if (!c) return;
    // A replay starts from no stars. Whether the challenge was completed is copied below before
    // the run begins, so a win during the run cannot change that answer.
    c->SetStars(0);
    TempData::Challenge = c;
    TempData::ChallengeModeEnabled = true;
    TempData::ChallengeWasCompleted = c->Completed();
    TempData::ChallengeSpeedMultiplier = c->runSpeed;
    eng::Log::InfoF("{0}: Challenge Assigned - ID: {1}", ToString(), selectedID);
    StartCoroutine(AnimatedHide([this] {
        AnalyticsLogger::LogEvent("ChallengeMenu", "ButtonClicked", "PlayChallenge");
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) r->PlayGame();
    }));
}

void ChallengeMenu::HomeButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([this] {
        AnalyticsLogger::LogEvent("ChallengeMenu", "ButtonClicked", "MainMenu");
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

void ChallengeMenu::Show() {
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("Challenges");
    // Must come before AnimatedShow, which is passed the m_GeneratedThisShow value that this call
    // sets.
    InitialiseChallenges();
    // the bottom bar is the scene's: it shows with the screen
    if (UIPopup* s = bottomPanelAnimation.Get()) s->Show();
    StartCoroutine(AnimatedShow(m_GeneratedThisShow));
}

void ChallengeMenu::OnBackButtonPressed() {
    if (UIPopup* s = topPanelAnimation.Get()) s->ResetToHide();
    if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
    if (auto* r = MenuManager::instance.Get()) r->DisplayMainMenu();
}

void ChallengeMenu::ShowIgnoreAnimation() {
    if (UIPopup* s = topPanelAnimation.Get()) s->ResetToShow();
    if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToShow();
}

eng::Routine ChallengeMenu::AnimatedShow(bool generated) {
    _animating = true;
    // The top panel slides in only when a new set has just replaced the old one.
    if (generated)
        if (UIPopup* s = topPanelAnimation.Get()) s->Show();
    if (UIPopup* s = mainPanelAnimation.Get()) s->Show();
    co_await eng::WaitForSeconds(UpTo(mainPanelAnimation));
    _animating = false;
}

// The callback is taken by value so that it lives in the coroutine through the wait; the lambda
// passed in is gone by then. _animating is lowered before it runs, so the screen is not left
// locked when it is shown again.
eng::Routine ChallengeMenu::AnimatedHide(std::function<void()> finish) {
    AudioManager::PlaySound("Menu Back");
    _animating = true;
    if (UIPopup* s = topPanelAnimation.Get(); s && s->IsShowing()) s->Hide();
    if (UIPopup* s = mainPanelAnimation.Get()) s->Hide();
    co_await eng::WaitForSeconds(UpTo(mainPanelAnimation));
    _animating = false;
    if (finish) finish();
}

std::string ChallengeMenu::DumpText() const {
    return eng::Format("complete={0} selected={1} unlock={2}", ChallengesComplete(), selectedID, UnlockChallenges());
}

}  // namespace Vantrel::GameEngine
