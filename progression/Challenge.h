#pragma once
// A star challenge: a short run with one goal, split into milestones that win one star each.
// `Challenge` is the record (a named data asset: its stored progress is keyed by its name and
// id); `ChallengeObject` is the row that shows one challenge in the star challenge list.
#include <array>
#include <string>
#include <vector>

#include "foundation/RewardType.h"
#include "foundation/views/Rotate.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class ChallengeMenu;
class ChallengeObject;

enum class ChallengeType { Time = 0, Distance = 1, Coins = 2, Tokens = 3 };

class Challenge {
public:
    static constexpr const char* kQualifiedName = "Vantrel.GameEngine.Challenge";

    std::string name = "Challenge";
    int id = 0;
    int levelToUnlock = 0;
    float runSpeed = 1;
    ChallengeType challengeType = ChallengeType::Coins;
    // ascending, one star each; the last is the goal
    std::vector<int> challengeMilestones;
    RewardType rewardType = RewardType::Coins;
    int rewardValue = 0;
    ChallengeMenu* challengeMenu = nullptr;
    ChallengeObject* challengeObject = nullptr;

    // "name (Vantrel.GameEngine.Challenge)": the stored keys start with it.
    std::string ToString() const;

    // Stored "{0}: Challenge Complete {1}". Setting true the first time counts one more
    // completed challenge on the list screen.
    bool Completed() const;
    void SetCompleted(bool value);
    // Stored "{0}: Stars Acquired {1}": the stars of the latest run. Reaching the number of
    // milestones completes the challenge.
    int Stars() const;
    void SetStars(int value);
    int TotalStars() const { return static_cast<int>(challengeMilestones.size()); }

    void Initialise(ChallengeMenu* menu, ChallengeObject* row);
    void Initialise();
    void UpdateChallenge();

    // The generated fields, kept under their own key so a restart keeps a generated set.
    void SaveGenerated() const;
    bool LoadGenerated();
    static void ClearGenerated(const std::string& assetName, int id);

private:
    // The two keys, made once per name and id: the HUD reads the stars every playing frame.
    const std::string& CompleteKey() const;
    const std::string& StarsKey() const;
    void MakeKeys() const;
    mutable std::string m_CompleteKey, m_StarsKey, m_KeyName;
    mutable int m_KeyId = -1;
};

// One row of the star challenge list.
class ChallengeObject : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.ChallengeObject")

    // ---- set on the template
    eng::Ref<eng::Label> _idText, _taskText, _rewardText, _lockedText;
    eng::Ref<eng::Image> _leftHalf, _rightHalf;
    eng::Ref<eng::Button> _button;  // on the left half
    eng::Ref<eng::GameObject> _lockedGameObject, _starsGameObject, _rewardSpritesGameObject, _starburstsGameObject;
    std::vector<eng::Ref<eng::GameObject>> _selectedGameObjects, _completedGameObjects;

    // ---- run time
    int id = 0;
    bool completed = false, selected = false, locked = false;
    ChallengeMenu* _challengeMenu = nullptr;
    // the two bursts' spinners, looked up from the burst children on first use
    std::vector<eng::Ref<Rotate>> _starBursts;
    bool rewardIsMysteryBox = false;

    // The picture index of a reward kind, or -1 for a kind the row has no picture of.
    static int RewardPictureIndex(RewardType type);
    // "Run {0} Seconds" ... ; false for a kind outside the four.
    static bool TaskText(int value, ChallengeType type, std::string& out);

    void Initialise(ChallengeMenu* menu, int id, int totalStars);
    void SetColors();
    void SetStarsWon(int value);
    // False (and the pictures left alone) for a kind the row has no picture of.
    bool SetRewardImage(RewardType type);
    void SetStarburstSpeed(float value);
    void SetIDText();
    bool SetTaskText(int value, ChallengeType type);
    void SetLockedText(const std::string& text);
    void SetRewardText(const std::string& text);
    void CheckLock(int levelToUnlock);
    void SetSelected(bool value);
    void SetComplete(bool value);

    eng::Color LeftColor() const;
    std::string DumpText() const override;

private:
    bool m_Bound = false;
};

}  // namespace Vantrel::GameEngine
