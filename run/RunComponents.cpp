/*
 * Connects the run to the engine at three points: hooks through which cells drive what stands on
 * them, model components built from catalogue JSON, and the "run" script command with its dump
 * section. The catalogue functions add a component to the model being built and fill it from the
 * fields that have the expected type. RunCommand checks its words first and acts only when told to
 * run, going through the menu screens where they exist and to the controller or runner otherwise.
 * DumpRun gathers the state from TempData, the controller and the runner without changing it.
 */
#include "run/RunComponents.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ManagedGameObject.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MenuResurrection.h"
#include "platform/core/gameobject.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/model_catalogue.h"
#include "run/Clouds.h"
#include "run/CoinCircleGenerator.h"
#include "run/GameCoinManager.h"
#include "run/GameManager.h"
#include "run/NoJumpZone.h"
#include "run/PowerUpObject.h"
#include "run/Tile.h"
#include "run/ObstacleOverride.h"
#include "run/SmashObstacle.h"
#include "run/TutorialManager.h"
#include "run/ZKBreakableObject.h"
#include "run/ZKObstacle.h"
#include "run/player/MagnetController.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerPowerups.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

// The hooks are set by plain assignment, so a second call puts the same ones in place again. The
// lambdas capture nothing: they work on the object they are handed or look up a manager at the
// time of the call, so the hooks may be installed before those managers exist.
void InstallRunHooks() {
    stCellHooks& h = stCell::Hooks;
    h.ObstacleUpdate = [](ZKObstacle& o) { o.OnUpdate(); };
    h.ObstacleStopMovement = [](ZKObstacle& o) { o.StopMovement(); };
    h.ObstacleStopIdleSounds = [](ZKObstacle& o) { o.StopIdleSounds(); };
    h.ObstaclePause = [](ZKObstacle& o) { o.Pause(); };
    h.ObstacleUnPause = [](ZKObstacle& o) { o.UnPause(); };
    h.ObstacleCheckIfCollides = [](ZKObstacle& o, eng::Vector3 p) { return o.CheckIfCollides(p); };
    // An obstacle without a mesh has no transform to give, so the caller must be ready for null.
    h.ObstacleModel = [](ZKObstacle& o) -> eng::Transform* { return o.ObjectMesh ? o.ObjectMesh->transform() : nullptr; };
    h.ObstacleRelease = [](ZKObstacle& o) { o.Release(); };
    h.RingUpdate = [](CoinCircleGenerator& r) { r.OnUpdate(); };
    h.RingRelease = [](CoinCircleGenerator& r) { r.Release(); };
    h.CoinRecycle = [](Coin& c) { GameCoinManager::RecycleCoin(&c, CoinDestroyReason::RECYCLING_TILE); };
    // Unlike recycling, which goes through a static function with a reason, destroying needs the
    // manager instance; without one the call does nothing.
    h.CoinDestroy = [](Coin& c) {
        if (GameCoinManager* m = GameCoinManager::GetInstance()) m->DestroyCoin(&c);
    };
    h.CoinPosition = [](Coin& c) { return c.Position; };
    // Gives null when no Clouds instance exists, so a cell may end up without its cloud.
    h.SpawnCloud = [](eng::Vector3 at, eng::Quaternion rot, int grid) -> ManagedGameObject* {
        Clouds* clouds = Clouds::m_Instance.Get();
        return clouds ? clouds->SpawnCloud(at, rot, grid) : nullptr;
    };
    ZKBreakableObject::InstallCellHooks();
}

namespace {

using Json = nlohmann::ordered_json;

// Reads one enum field by its name. An absent key leaves out as it was, so the component's own
// default stands; a value that is no string or no known name is logged with the model and key, and
// building goes on.
template <class E>
void ReadEnum(const Json& f, const char* key, E& out, eng::GameObject& go) {
    auto it = f.find(key);
    if (it == f.end()) return;
    // The type test has to come first, because get<std::string> throws on a JSON value that is not
    // a string.
    if (!it->is_string() || !TryParseName(it->get<std::string>(), out))
        eng::Log::Error("ObstacleOverride on '" + go.Name() + "': '" + key + "' is not a known name");
}

// The position in the list is the enum's value, so the list must keep the order of ObstacleType:
// "RAMP_START" is found at index 5 and gives RAMP_START = 5. When no name matches, out is left
// alone.
bool ParseOverrideType(std::string_view n, ObstacleOverride::ObstacleType& out) {
    static constexpr std::string_view names[] = {"LARGE", "DUCK", "JUMP", "DUCKORJUMP", "RAMP",
                                                 "RAMP_START", "RAMP_END", "RAMP_MIDDLE", "COIN"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (names[i] == n) {
            out = static_cast<ObstacleOverride::ObstacleType>(i);
            return true;
        }
    return false;
}

void AddOverride(eng::GameObject& go, const Json& f) {
    auto* o = go.AddComponent<ObstacleOverride>();
    if (auto it = f.find("Type"); it != f.end() && (!it->is_string() || !ParseOverrideType(it->get<std::string>(), o->Type)))
        eng::Log::Error("ObstacleOverride on '" + go.Name() + "': 'Type' is not a known name");
    ReadEnum(f, "DefaultAnimationToPlay", o->DefaultAnimationToPlay, go);
    ReadEnum(f, "DefaultHitSoundToPlay", o->DefaultHitSoundToPlay, go);
    ReadEnum(f, "DefaultIdleSoundToPlay", o->DefaultIdleSoundToPlay, go);
    // The JSON sets just the default fields. Copying them into the live fields here makes a new
    // model start with its own animation and sounds, and must come after the three reads.
    o->ResetAnimationToDefault();
    o->ResetHitSoundToDefault();
    o->ResetIdleSoundToDefault();
}

// The colliders are named children, built after the root's components: found on first use.
class SmashColliderBinder : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.SmashObstacle+ColliderBinder")
public:
    // Child names still waiting to be looked up; Bind empties the list, so an empty one means
    // there is nothing left to do.
    std::vector<std::string> names;

protected:
    void Awake() override {}
    void Start() override { Bind(); }

public:
    // Turns the names into collider references on the SmashObstacle beside it. Once done, a
    // further call returns at the empty list and leaves the references alone. If the model has no
    // SmashObstacle, the names are kept.
    void Bind() {
        auto* s = gameObject()->GetComponent<SmashObstacle>();
        if (!s || names.empty()) return;
        // Clearing a vector keeps its capacity, so the room that AddSmash reserved is still there
        // for the pushes below.
        s->boxColliders.clear();
        for (const auto& n : names) {
            eng::Transform* t = transform().Find(n);
            eng::BoxCollider* c = t ? t->gameObject()->GetComponent<eng::BoxCollider>() : nullptr;
            if (!c) eng::Log::Error("SmashObstacle on '" + gameObject()->Name() + "': no collider '" + n + "'");
            // A collider that was not found still takes its place as an empty reference, because
            // SmashObstacle::Ignore is an index into this list. For names A, B, C with B not
            // found, the list is A, empty, C, and an Ignore of 2 still means C.
            s->boxColliders.push_back(c);
        }
        names.clear();
    }
};

// Fields that are absent or of the wrong type are passed over without a log and keep the
// component's defaults. The binder is added just when the model lists colliders.
void AddSmash(eng::GameObject& go, const Json& f) {
    auto* s = go.AddComponent<SmashObstacle>();
    if (auto it = f.find("Ignore"); it != f.end() && it->is_number_integer()) s->Ignore = it->get<int>();
    if (auto it = f.find("ShouldFlip"); it != f.end() && it->is_boolean()) s->ShouldFlip = it->get<bool>();
    if (auto it = f.find("boxColliders"); it != f.end() && it->is_array()) {
        auto* b = go.AddComponent<SmashColliderBinder>();
        for (auto& n : *it)
            if (n.is_string()) b->names.push_back(n.get<std::string>());
        // room made while the model is built, so a pooled model first shown in play binds
        // its colliders without allocating
        s->boxColliders.reserve(b->names.size());
    }
}

void AddNoJumpZone(eng::GameObject& go, const Json& f) {
    auto* z = go.AddComponent<NoJumpZone>();
    // is_number accepts whole numbers as well as fractions, so a Radius of 2 and one of 2.5 both
    // count; otherwise the radius stays 1.
    if (auto it = f.find("Radius"); it != f.end() && it->is_number()) z->Radius = it->get<float>();
}

// Without a default label the compiler can warn about an enumerator that has no case here; a value
// outside the enum gives "?".
const char* StateName(GameState s) {
    switch (s) {
        case GameState::MainMenu: return "MainMenu";
        case GameState::MenuStatistics: return "MenuStatistics";
        case GameState::MenuOptions: return "MenuOptions";
        case GameState::MenuStore: return "MenuStore";
        case GameState::MenuCharacterSelect: return "MenuCharacterSelect";
        case GameState::MenuMoreCoins: return "MenuMoreCoins";
        case GameState::Playing: return "Playing";
        case GameState::Pause: return "Pause";
        case GameState::Death: return "Death";
    }
    return "?";
}

const char* SubAreaName(CellSubTheme s) {
    switch (s) {
        case CellSubTheme::Default: return "Default";
        case CellSubTheme::City1: return "City1";
        case CellSubTheme::Park1: return "Park1";
        case CellSubTheme::City2: return "City2";
        case CellSubTheme::Park2: return "Park2";
        case CellSubTheme::Tutorial: return "Tutorial";
        case CellSubTheme::ShoppingTutorial: return "ShoppingTutorial";
        case CellSubTheme::OldTutorial: return "OldTutorial";
    }
    return "?";
}

// Writes the keys in a fixed order, which ordered_json keeps, so two dumps can be compared line by
// line. Without a controller the keys "spawn", "rainbowRoad" and "pickups" are left out; the
// others are written with or without a controller or runner, using values such as 0, "none" or
// null.
Json DumpRun() {
    Json r;
    GameManager* gm = GameManager::Instance.Get();
    r["state"] = StateName(TempData::GameState);
    r["levelData"] = !gm ? "no run controller" : gm->HasLevelData() ? "loaded" : "none: " + gm->LevelDataError();
    r["distance"] = TempData::DistanceThisRun;
    // whole points: the score's float sum is the same on every run of one seed and script
    r["score"] = static_cast<long long>(TempData::ScoreThisRun);
    r["coins"] = TempData::CoinsCollectedOnRun;
    PlayerController* p = PlayerController::Instance.Get();
    r["lane"] = p ? p->Lane : 0.0f;
    // Player states other than Dead and SuperBoost are reported as "Running"; "none" means that
    // there is no runner.
    r["runner"] = !p ? "none" : p->currentPlayerState == PlayerState::Dead ? "Dead"
                             : p->currentPlayerState == PlayerState::SuperBoost ? "SuperBoost" : "Running";
    r["saveMe"] = p && p->IsInResurrectionMenu();
    r["revives"] = TempData::ResurrectionsThisRun;
    r["protected"] = TempData::IsResurrectionActive;
    r["powerups"] = TempData::PowerupsCollected;
    // A timer that has run a little below zero is shown as 0: -0.02 becomes 0.
    r["shield"] = std::max(0.0f, TempData::InvincibilityTimeRemaining);
    r["magnet"] = std::max(0.0f, TempData::MagnetTimeRemaining);
    r["deathAnim"] = p ? std::string(kObstacleAnimationTypeNames.NameOf(p->deathAnim)) : std::string("DEFAULT");
    // what is seen of the runner besides its model: shadow, helmet, splash and trail
    Json shadow;  // null without a shadow (between runs)
    if (eng::Transform* t = p ? p->PlayerShadowTransform() : nullptr) {
        shadow["shown"] = t->gameObject()->ActiveInHierarchy();
        shadow["x"] = t->Position().x;
        shadow["y"] = t->Position().y;
        shadow["z"] = t->Position().z;
        // The size is given relative to shadowScale: a local scale of 0.6 against a shadowScale.x
        // of 1.2 gives 0.5. A zero shadowScale.x gives 0 instead of a division by zero.
        shadow["scale"] = p->shadowScale.x != 0 ? t->LocalScale().x / p->shadowScale.x : 0.0f;
        // True when the circle hangs directly under the shadow, not merely when it exists.
        shadow["circle"] = p->invincibilityCircle && p->invincibilityCircle->transform().Parent() == t;
    }
    r["shadow"] = std::move(shadow);
    MagnetController* magnet = p && p->Powerups() ? p->Powerups()->Magnet() : nullptr;
    eng::GameObject* helmet = magnet ? magnet->MagnetHelmet.Get() : nullptr;
    // "none" covers a runner or magnet controller that is absent as well as the helmet itself.
    // "hidden" also covers a helmet that is on but has a parent switched off.
    r["helmet"] = !helmet ? "none" : helmet->ActiveInHierarchy() ? "shown" : "hidden";
    int splash = 0;
    // Adds up the particle counts of the splash systems, passing over references that give no
    // object.
    if (p)
        for (const auto& s : p->SplashParticles)
            if (const eng::ParticleSystem* ps = s.Get()) splash += ps->ParticleCount();
    r["splash"] = splash;
    r["trailPoints"] = p && p->trailEmmiter ? p->trailEmmiter->positionCount() : 0;
    r["speed"] = static_cast<float>(TempData::PlayerRunSpeed);
    // A theme other than RainbowRoad is written as "NewYork".
    r["theme"] = TempData::CurrentTheme == CellTheme::RainbowRoad ? "RainbowRoad" : "NewYork";
    r["subArea"] = SubAreaName(TempData::CurrentSubTheme);
    r["liveCells"] = gm ? gm->LiveCellCount() : 0;
    GameCoinManager* coins = GameCoinManager::GetInstance();
    Json out;
    out["coins"] = coins ? static_cast<int>(coins->ActiveCount()) : 0;
    out["obstacles"] = gm ? gm->ObstaclesInUse() : 0;
    out["models"] = gm ? gm->PooledModelsInUse() : 0;
    r["handedOut"] = std::move(out);
    if (gm) {
        // Puts a spawn flag beside its countdown, floored at 0: a raised flag with -0.4 left is
        // written as raised true, countdown 0.
        const auto timer = [](bool raised, float countdown) {
            Json t;
            t["raised"] = raised;
            t["countdown"] = std::max(0.0f, countdown);
            return t;
        };
        Json spawn;
        spawn["powerUp"] = timer(gm->spawnPowerUp, gm->powerUpSpawnTimer);
        spawn["letter"] = timer(gm->spawnLetter, gm->letterSpawnTimer);
        spawn["shopping"] = timer(gm->shoppingCardSpawn, gm->shoppingCardSpawnTimer);
        spawn["rainbowRoad"] = timer(gm->spawnRainbowRoad, gm->rainbowRoadSpawnTimer);
        r["spawn"] = std::move(spawn);
        // The duration counts just while the rainbow road is active; otherwise 0 is written,
        // whatever the field holds.
        r["rainbowRoad"] = gm->RainbowRoadActive() ? std::max(0.0f, gm->rainbowRoadDuration) : 0.0f;
        // what stands on the pickup spots of the live cells, oldest cell first
        Json pickups = Json::array();
        for (const auto& cell : gm->m_cells) {
            if (!cell) continue;
            // Inside this loop p is a pickup and hides the runner's p from above.
            for (const auto& p : cell->PowerUps) {
                // A pickup whose model has been released has a null mesh, so it has no position to
                // report and is skipped.
                eng::Transform* t = p && p->mesh ? p->mesh->transform() : nullptr;
                if (!t) continue;
                Json e;
                e["kind"] = std::string(kPowerUpTypeNames.NameOf(p->type));
                e["x"] = t->Position().x;
                e["z"] = t->Position().z;
                pickups.push_back(std::move(e));
            }
        }
        r["pickups"] = std::move(pickups);
    }
    return r;
}

// A pickup of that kind in the runner's lane on the cell ahead, placed as a spot would be.
void PlacePickupAhead(PowerUpType kind) {
    GameManager* gm = GameManager::Instance.Get();
    stCell* cell = TempData::PlayerCurrentCell;
    PlayerController* p = PlayerController::Instance.Get();
    // Needs a controller, a current cell and the Playing state. A runner is not required: without
    // one the pickup goes to lane 0.
    if (!gm || !cell || TempData::GameState != GameState::Playing) {
        eng::Log::Warning("run pickup: no run in progress");
        return;
    }
    // On the last cell there is no next one, so the pickup goes on the runner's own cell.
    stCell* ahead = cell->GetNextCell() ? cell->GetNextCell() : cell;
    PowerUpDefinition spot;
    spot.type = kind;
    // The position is relative to the cell: the lane serves as x, with a height of 0.5 and no
    // offset along z.
    spot.position = {p ? p->Lane : 0.0f, 0.5f, 0};
    if (!gm->PlacePickup(spot, *ahead, kind))
        eng::Log::Warning("run pickup: no model for " + std::string(kPowerUpTypeNames.NameOf(kind)));
}

// A text returned is the complaint about bad arguments, and an empty one means they were accepted.
// With run false the words are checked and nothing is carried out: "pickup Magnet" returns empty
// and places nothing. Conditions that depend on the moment, such as no run in progress, are logged
// as warnings instead of being returned.
std::string RunCommand(const std::vector<std::string>& a, bool run) {
    if (a.size() == 2 && a[0] == "pickup") {
        PowerUpType kind{};
        if (!kPowerUpTypeNames.TryParse(a[1], kind)) return "run pickup takes a pickup kind (Magnet, RainbowRoad, ...)";
        if (run) PlacePickupAhead(kind);
        return {};
    }
    // A "pickup" without a kind, or with words after it, also lands here and gets the usage text.
    if (a.size() != 1 || (a[0] != "start" && a[0] != "end" && a[0] != "revive" && a[0] != "decline"))
        return "run takes start|end|revive|decline|pickup KIND";
    if (!run) return {};
    if (a[0] == "revive" || a[0] == "decline") {
        // the save-me offer's two answers, as that screen gives them: through the screen when it
        // is up (so its countdown ends with the answer), to the runner where no screen is built
        if (MenuResurrection::IsShowing)
            if (MenuManager* router = MenuManager::instance.Get())
                if (auto* screen = dynamic_cast<MenuResurrection*>(router->_menuResurrection.Get())) {
                    if (a[0] == "revive")
                        screen->ReviveNow();
                    else
                        screen->BackButtonOnClick();
                    return {};
                }
        // Reached when no save-me screen took the answer: none is showing, there is no router, or
        // its screen is not a MenuResurrection.
        PlayerController* p = PlayerController::Instance.Get();
        // Without this test the answer would reach a runner who is not waiting for one, and could
        // revive or end a run in the middle of play.
        if (!p || !p->IsInResurrectionMenu()) {
            eng::Log::Warning("run " + a[0] + ": no save-me offer is waiting");
            return {};
        }
        if (a[0] == "revive")
            p->OnMenuResurrect();
        else
            p->SendToDeathMenu();
        return {};
    }
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) {
        eng::Log::Warning("run " + a[0] + ": no run controller in this scene");
        return {};
    }
    // the screen router's play and end-of-game operations, as the screens call them; a scene
    // without a router drives the controller itself
    MenuManager* router = MenuManager::instance.Get();
    if (a[0] == "start") {
        if (router)
            router->PlayGame();
        else
            gm->StartNewGame();
    } else if (router) {
        router->EndGame();
    } else {
        gm->EndGame();
        // With no router to go back to a menu, the state is set by hand. It comes after EndGame so
        // that MainMenu is what remains.
        TempData::GameState = GameState::MainMenu;
    }
    return {};
}

// The host reads its script before it lays out the scenes, so the commands must exist from the
// start of the program; registry.cpp's call is what links this file in.
const bool g_registered = (RegisterRunCommands(), true);

}  // namespace

// The flag turns later calls into no-ops, so the names are registered once.
void RegisterRunCatalogueComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::ModelCatalogue::RegisterComponent("ObstacleOverride", AddOverride);
    eng::ModelCatalogue::RegisterComponent("SmashObstacle", AddSmash);
    eng::ModelCatalogue::RegisterComponent("NoJumpZone", AddNoJumpZone);
    ZKBreakableObject::RegisterCatalogueComponent();
}

// g_registered calls this while globals are still being initialised, so it cannot count on globals
// of other source files being ready.
void RegisterRunCommands() {
    eng::HostScript::RegisterCommand("run", RunCommand);
    eng::RegisterDumpSection("run", DumpRun);
    RegisterTutorialDump();
}

}  // namespace Vantrel::GameEngine
