#include "run/TutorialManager.h"

#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/TempData.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/host/dump.h"
#include "platform/log/log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "run/GameManager.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
unsigned long long g_cachedRun = 0;  // engine runs count from 1
bool g_completed = false;

// The slow zones along the track: [start, end] in world z, the stage each one asks for.
struct SlowZone {
    float a, b;
    int stage;
};
constexpr std::array<SlowZone, 2> kZones{{{73, 75, TutorialManager::TUTORIAL_SWIPE_LEFT_ID},
                                          {215, 220, TutorialManager::TUTORIAL_DOUBLE_TAP_ID}}};
// Zone 0 asks for the move into the left lane: a runner already out of the centre skips it.
constexpr float kCentreLaneX = -0.001f;

// The arrow's glide: it starts 4 offsets out and glides in while a component is above 0.25.
constexpr float kArrowReach = 4;
constexpr float kArrowHold = 0.25f;
constexpr float kArrowGlide = 3;  // offset units per second
constexpr float kArrowFade = 5;   // alpha per second
// Canvas units per unit of the arrow's local offset: the interface lays elements out by their
// anchored position, so the glide is mirrored there to be seen.
constexpr float kCanvasUnitsPerArrowUnit = 30;
}  // namespace

bool TutorialManager::CompletedTutorial() {
    if (g_cachedRun != eng::Engine::RunNumber()) {
        g_completed = SaveData::GetBoolSecure(kCompletedKey, false);
        g_cachedRun = eng::Engine::RunNumber();
    }
    return g_completed;
}

void TutorialManager::SetCompletedTutorial(bool v) {
    SaveData::SetBoolSecure(kCompletedKey, v);
    g_completed = v;
    g_cachedRun = eng::Engine::RunNumber();
}

void TutorialManager::UnlockControls() {
    TempData::canSwipeLeft = TempData::canSwipeRight = TempData::canSwipeUp = TempData::canSwipeDown = true;
    TempData::canDoubleTap = true;
}

void TutorialManager::ShowTutorialPopup() {
    if (UIPopup* popup = tutorialPopup.Get()) popup->Popup();
}

// ------------------------------------------------------------------ the tutorial track

// The run's one reading of the switch: from here to the run's end ShowingTutorial says whether
// this run is the tutorial, and the track, the controls and the prompt all follow it, even when
// the remote switch changes after the scene started or during the run.
void TutorialManager::InitialiseEnvironment() {
    if (CompletedTutorial()) return;
    if (!ShowInGameTutorial()) {
        SetCompletedTutorial(true);
        if (ShowingTutorial) {
            // the scene started expecting the tutorial and the switch has gone off since: the
            // run is an ordinary one, on an ordinary track
            ShowingTutorial = false;
            UnlockControls();
            TempData::CurrentSubTheme = CellSubTheme::Default;
            if (GameManager* gm = GameManager::Instance.Get()) gm->RecreateCells();
        }
        return;
    }
    if (!ShowingTutorial) {
        // the switch came on after the scene started without it: this run is the tutorial, its
        // controls unlocked stage by stage as its prompts ask
        ShowingTutorial = true;
        TempData::canSwipeLeft = TempData::canSwipeRight = TempData::canSwipeUp = TempData::canSwipeDown = false;
        TempData::canDoubleTap = false;
    }
    if (TutorialManager* tm = Instance()) tm->InitialiseTutorialEnvironment();
}

void TutorialManager::InitialiseTutorialEnvironment() {
    AnalyticsLogger::LogEvent("tutorial_begin", "step", "began");
    TempData::CurrentSubTheme = CellSubTheme::Tutorial;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    gm->RecreateCells();
    // The track is laid from the Tutorial segments; without enough of them (content that lacks
    // them, a test run of other segments) there is no sixth cell, and the obstacles are left
    // out rather than put on some other cell they were not placed for.
    if (gm->m_cells.size() <= kObstacleCellIndex || !gm->m_cells[kObstacleCellIndex]) {
        eng::Log::Warning(eng::Format("Tutorial: the track has {0} cells, no cell {1} for the tutorial obstacles",
                                      gm->m_cells.size(), kObstacleCellIndex));
        return;
    }
    PlaceObstacles(*gm->m_cells[kObstacleCellIndex]);
}

void TutorialManager::PlaceObstacles(stCell& cell) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    for (const TutorialObstacle& o : tutorialObstacles) gm->PlaceObstacle(cell, o.definition, o.position);
}

// ------------------------------------------------------------------ slow zones and stages

void TutorialManager::UpdateTutorial(eng::Vector3 runnerPosition) {
    if (!ShowingTutorial) return;
    if (TutorialSpeed <= 0) {
        // halted until an action is reported
        TutorialSpeed = 0;
        return;
    }
    for (size_t k = 0; k < kZones.size(); ++k) {
        if (k == 0 && !(runnerPosition.x > kCentreLaneX)) continue;
        const SlowZone& zone = kZones[k];
        const float z = runnerPosition.z;
        if (tutorialStageComplete[k] && z >= zone.a && z <= zone.b + 1) {
            TutorialSpeed = 1;
        } else if (z < zone.a || z > zone.b) {
            continue;
        } else {
            if (TutorialManager* tm = Instance()) tm->tutorialStage = zone.stage;
            tutorialStageAvailable[k] = true;
            TutorialSpeed = (zone.b - z) / (zone.b - zone.a);
        }
    }
}

void TutorialManager::UpdateTutorialStage(int stage) {
    if (!ShowingTutorial) return;
    TutorialSpeed = 1;
    if (TutorialManager* tm = Instance())
        if (stage > tm->tutorialStage) tm->tutorialStage = stage;
}

void TutorialManager::ReportLaneChange(bool left) {
    if (left) {
        if (ShowingTutorial && tutorialStageAvailable[0]) tutorialStageComplete[0] = true;
        UpdateTutorialStage(TUTORIAL_SWIPE_RIGHT_ID);
    } else {
        // once sliding is unlocked a right move counts as the slide stage done
        UpdateTutorialStage(TempData::canSwipeDown ? 5 : TUTORIAL_SWIPE_UP_ID);
    }
}

void TutorialManager::ReportDoubleTap() {
    UpdateTutorialStage(TUTORIAL_END_ID);
    if (ShowingTutorial && tutorialStageAvailable[1]) tutorialStageComplete[1] = true;
}

void TutorialManager::ResetStages() {
    tutorialStage = tutorialStage < TUTORIAL_SWIPE_DOWN_ID ? TUTORIAL_INTRODUCTION_ID : 5;
    TutorialSpeed = 1;
}

// ------------------------------------------------------------------ the prompt panel

void TutorialManager::Start() {
    if (CompletedTutorial())
        if (eng::GameObject* hud = tutorialHUD.Get()) hud->SetActive(false);
}

void TutorialManager::InitialiseHUD() {
    if (!ShowingTutorial || CompletedTutorial()) return;
    if (auto profile = CharacterManager::GameProfile())
        if (eng::Image* img = characterPortrait.Get()) profile->SetHeadPortrait(img, SaveData::CurrentCharacter());
}

void TutorialManager::SetText(std::string_view text) {
    if (eng::Label* l = tutorialText.Get())
        if (l->text != text) l->text.assign(text);
}

std::string TutorialManager::PromptText() const {
    eng::Label* l = tutorialText.Get();
    return l ? l->text : std::string();
}

void TutorialManager::HidePrompt() {
    SetText("");
    if (eng::GameObject* hud = tutorialHUD.Get()) hud->SetActive(false);
    if (eng::Image* arrow = tutorialArrow.Get()) arrow->gameObject()->SetActive(false);
}

void TutorialManager::UpdateHUD() {
    if (!ShowingTutorial) return;
    if (CompletedTutorial()) {
        // done another way while the prompt still shows (the first coin sprint's end): the
        // prompt goes, as at the end count's end, rather than staying up for the rest of the run
        _showEndTutorial = false;
        HidePrompt();
        ShowingTutorial = false;
        return;
    }
    eng::GameObject* hud = tutorialHUD.Get();
    if (_showEndTutorial) {
        _tutorialEndTimer -= eng::Time::DeltaTime();
        if (hud) hud->SetActive(true);
        SetText(TUTORIAL_END);
        if (_tutorialEndTimer < 0) {
            HidePrompt();
            ShowingTutorial = false;
            SetCompletedTutorial(true);
        }
        return;
    }
    if (tutorialStage == _tutorialStage) return;

    if (hud) hud->SetActive(true);
    if (eng::GameObject* tap = tutorialTapClip.Get()) tap->SetActive(false);
    eng::GameObject* arrow = tutorialArrow ? tutorialArrow->gameObject() : nullptr;
    if (tutorialStage == TUTORIAL_INTRODUCTION_ID) tutorialStage = TUTORIAL_SWIPE_LEFT_ID;
    switch (tutorialStage) {
        case TUTORIAL_SWIPE_LEFT_ID:
            TempData::canSwipeLeft = true;
            SetText(TUTORIAL_SWIPE_LEFT);
            ShowTutArrow({0, 0, 90}, {1, 0, 0});
            break;
        case TUTORIAL_SWIPE_RIGHT_ID:
            TempData::canSwipeRight = true;
            SetText(TUTORIAL_SWIPE_RIGHT);
            ShowTutArrow({0, 0, -90}, {-1, 0, 0});
            break;
        case TUTORIAL_SWIPE_UP_ID:
            TempData::canSwipeUp = true;
            SetText(TUTORIAL_SWIPE_UP);
            ShowTutArrow({0, 0, 0}, {0, -1, 0});
            break;
        case TUTORIAL_SWIPE_DOWN_ID:
            TempData::canSwipeDown = true;
            SetText(TUTORIAL_SWIPE_DOWN);
            ShowTutArrow({0, 0, 180}, {0, 1, 0});
            break;
        case TUTORIAL_DOUBLE_TAP_ID:
            if (arrow) arrow->SetActive(false);
            TempData::canDoubleTap = true;
            SetText(TUTORIAL_DOUBLE_TAP);
            if (eng::GameObject* tap = tutorialTapClip.Get()) tap->SetActive(true);
            break;
        case TUTORIAL_END_ID:
            SetText(TUTORIAL_END);
            _showEndTutorial = true;
            if (arrow) arrow->SetActive(false);
            break;
        case TUTORIAL_TAP_ONCE_ID: break;
        default: HidePrompt(); break;
    }
    TutorialSpeed = 1;
    _tutorialStage = tutorialStage;
}

// ------------------------------------------------------------------ the arrow

void TutorialManager::ShowTutArrow(eng::Vector3 rotation, eng::Vector3 startOffset) {
    eng::Image* arrow = tutorialArrow.Get();
    if (!arrow) return;
    // the arrow follows the newest prompt: the glide and fade of an earlier one stop here
    if (_moveArrow) StopCoroutine(_moveArrow);
    if (_alphaArrow) StopCoroutine(_alphaArrow);
    _moveArrow = _alphaArrow = {};
    arrow->gameObject()->SetActive(true);
    arrow->transform().SetLocalEulerAngles(rotation);
    SetArrowOffset(startOffset);
    _moveArrow = StartCoroutine(MoveArrow(startOffset));
    _alphaArrow = StartCoroutine(AlphaArrow());
}

void TutorialManager::SetArrowOffset(eng::Vector3 offset) {
    eng::Image* arrow = tutorialArrow.Get();
    if (!arrow) return;
    const eng::Vector3 local = offset * kArrowReach;
    arrow->transform().SetLocalPosition(local);
    if (auto* r = arrow->gameObject()->GetComponent<eng::RectTransform>())
        r->anchoredPosition = {local.x * kCanvasUnitsPerArrowUnit, local.y * kCanvasUnitsPerArrowUnit};
}

eng::Routine TutorialManager::MoveArrow(eng::Vector3 offset) {
    while (true) {
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= 0.01f) {
            SetArrowOffset({});
            co_return;
        }
        const float step = kArrowGlide * eng::Time::DeltaTime();
        bool moved = false;
        for (float* c : {&offset.x, &offset.y, &offset.z})
            if (std::fabs(*c) > kArrowHold) {
                *c += *c > 0 ? -step : step;
                moved = true;
            }
        SetArrowOffset(offset);
        // at rest one unit out: nothing is left to move, so the routine ends rather than
        // rewriting the same place every frame
        if (!moved) co_return;
        auto next = eng::NextFrame();
        co_await next;
    }
}

eng::Routine TutorialManager::AlphaArrow() {
    eng::Image* arrow = tutorialArrow.Get();
    if (!arrow) co_return;
    arrow->color.a = 0;
    while (true) {
        arrow = tutorialArrow.Get();
        if (!arrow) co_return;
        if (arrow->color.a >= 1) break;
        arrow->color.a += kArrowFade * eng::Time::DeltaTime();
        auto next = eng::NextFrame();
        co_await next;
    }
    arrow->color.a = 1;
}

int TutorialManager::ArrowRoutinesRunning() const {
    return (_moveArrow.IsRunning() ? 1 : 0) + (_alphaArrow.IsRunning() ? 1 : 0);
}

// ------------------------------------------------------------------ dump

void RegisterTutorialDump() {
    eng::RegisterDumpSection("tutorial", [] {
        nlohmann::ordered_json t;
        TutorialManager* tm = TutorialManager::InstanceExists() ? TutorialManager::Instance() : nullptr;
        t["stage"] = tm ? tm->tutorialStage : 0;
        t["shownStage"] = tm ? tm->ShownStage() : -1;
        t["speed"] = TutorialManager::TutorialSpeed;
        t["showing"] = TutorialManager::ShowingTutorial;
        t["completed"] = TutorialManager::CompletedTutorial();
        t["prompt"] = tm ? tm->PromptText() : std::string();
        t["zoneEntered"] = TutorialManager::tutorialStageAvailable;
        t["zoneComplete"] = TutorialManager::tutorialStageComplete;
        return t;
    });
}

}  // namespace Vantrel::GameEngine
