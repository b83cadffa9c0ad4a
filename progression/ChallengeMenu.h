#pragma once
// The star challenge list: the challenges (ids 1..n), the count of completed ones, selecting an
// unlocked row and starting its run. Once the set is finished it is replaced by a new, harder
// generated set; the generated set is stored, so a restart keeps it and the player's progress.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/IMenu.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/routines/routine.h"
#include "progression/Challenge.h"

class UIPopup;
namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace Vantrel::GameEngine {

class ChallengeMenu : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.ChallengeMenu")

    // ---- set on the scene
    eng::Ref<UIPopup> topPanelAnimation, mainPanelAnimation, bottomPanelAnimation, playButtonAnimation;
    float onClickSpeed = 20, onStandbySpeed = 0;
    eng::Color onStandByColorLs{0.8352942f, 0.1176471f, 0.3764706f, 1};
    eng::Color onClickColorLs{1, 0.6947571f, 0, 1};
    eng::Color onCompleteColorLs{0.2378787f, 0.6226415f, 0.02055893f, 1};
    eng::Color onStandByColorRs{0.5647059f, 0.1176471f, 0.8784314f, 1};
    eng::Color onClickColorRs{1, 0.6947571f, 0, 1};
    eng::Color onCompleteColorRs{0.1534794f, 0.3679245f, 0.02950338f, 1};
    eng::TemplatePtr challengeObject;  // the row template: its root carries a ChallengeObject
    eng::Ref<eng::GameObject> contentObject;
    eng::Ref<eng::Button> buttonHome, buttonPlay;
    int unlockChallengesEvery = 10;
    std::vector<std::unique_ptr<Challenge>> challenges;

    // ---- run time
    int selectedID = 0;
    bool _animating = false;

    // The authored first set: thirty challenges in four kinds, easy first.
    static std::vector<std::unique_ptr<Challenge>> AuthoredSet();

    // Stored "{0}: Challenges Complete". The setter asks for a new set once every challenge is
    // completed.
    int ChallengesComplete() const;
    void SetChallengesComplete(int value);
    int UnlockChallenges() const;
    void SetUnlockChallenges(int value);

    Challenge* GetChallenge(int id);
    void InitialiseChallenges();
    // Rewrites every challenge in place from the random stream; false (nothing changed) for a
    // block size below 1.
    bool GenerateChallenges(eng::RandomSource& random);
    bool GenerateChallenges();
    void OnChallengeSelect(int id);
    void PlayButtonOnClick();
    void HomeButtonOnClick();
    void Show() override;
    void OnBackButtonPressed() override;
    void ShowIgnoreAnimation();

    // Seeds the generator's stream (tests and the "challenges seed" command).
    static void SeedGenerator(uint32_t seed);

    std::string DumpText() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine AnimatedShow(bool generated);
    eng::Routine AnimatedHide(std::function<void()> finish);
    bool m_RowsMade = false;
    bool m_GeneratedThisShow = false;
    void MakeRows();
};

}  // namespace Vantrel::GameEngine
