#pragma once
// The three mission rows with the rank texts and a skip button per row, shown by the missions
// screen and by the pause screen alike. A skip completes a mission at once for its price in
// coins; the player must hold strictly more than the price, else the host screen slides out and
// the store popup opens.
#include <array>
#include <deque>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"

namespace eng {
class Button;
class GameObject;
class Label;
class RectTransform;
}  // namespace eng

namespace Vantrel::GameEngine {

class Mission;
class MenuMissions;
class MenuPause;

// One mission row; a plain record whose objects are set in the scene.
class MissionTabObject {
public:
    // Width of the progress bar's graphic; the mask's right inset hides the part still to do.
    static constexpr float kBarWidth = 1000;
    static constexpr eng::Vector3 kNoStartPos{0, 1000, 0};

    eng::Ref<eng::GameObject> ParentObject;
    eng::Ref<eng::RectTransform> progressBar;
    eng::Ref<eng::Label> costTxt;
    eng::Ref<eng::Label> Description, Skip, Progress;
    std::vector<eng::Ref<eng::GameObject>> Stars;
    eng::Ref<eng::Button> SkipMissionButton;
    eng::Ref<eng::GameObject> barHolder;
    eng::Ref<eng::GameObject> completeTick;
    bool IsAnimating = false;
    Mission* currentMission = nullptr;
    Mission* nextMission = nullptr;
    eng::Vector3 startPos = kNoStartPos;
    int activeStars = 0;
    // The mask's inset from the right, as last set.
    float barInset = kBarWidth;

    void UpdateWithMission(Mission& mission, bool resetPos);
    void ResetToStartPos();
    // The price holder: the parent of the price label.
    eng::GameObject* PriceHolder() const;
};

class MissionPanel : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.MissionPanel")

    // ---- set in the scene
    eng::Ref<MenuMissions> missionsMenu;
    eng::Ref<MenuPause> pauseMenu;
    eng::Ref<eng::Label> CurrentMultiplier, ProgressToNext, MissionSetText;
    std::array<MissionTabObject, 3> MissionTabs;

    void Show();
    void UpdateAllMissionTabs();
    void UpdateMissionTabA();
    void UpdateMissionTabB();
    void UpdateMissionTabC();
    void SetMultiplierText(int currentRank = 0);
    void FinishMissionAOnClick();
    void FinishMissionBOnClick();
    void FinishMissionCOnClick();
    void SkipMission(Mission& missionToSkip);
    eng::Routine UpdateProgressBar(int currentRank);
    eng::Routine ScaleUpDown(eng::GameObject* objToScale, eng::Vector3 scaleTo, float time);

    // Text of the progress figures: "1,250 / 10,000".
    static std::string ProgressText(float progress, int goal);
    size_t QueuedRefreshes() const { return _refreshQueue.size(); }

protected:
    void Awake() override;

private:
    void FinishAt(int index, MissionTabObject& row);
    void StartNextRefresh();

    bool _running = false;
    std::deque<int> _refreshQueue;  // ranks noted by skips waiting for their refresh
};

}  // namespace Vantrel::GameEngine
