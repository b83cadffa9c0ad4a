/*
 * Turns a JSON node into an obstacle, keeps its values while the editor changes them, and writes
 * them back as text. A setter compares, stores, then calls the matching notifier, which hands the
 * stored value to the views in SubscribedObstacles. CreateFromJSONNode writes the fields directly,
 * because a new object has no views to tell. Coin runs are shared objects, held in the obstacle's
 * list and passed to the views when one is added or removed.
 */
#include "leveldata/TKObstacleData.h"

#include <algorithm>

#include "editor/TKObstacleInstance.h"
#include "leveldata/TKCoinSetData.h"

using Json = TKUtility::JSONParsing;
namespace GE = Vantrel::GameEngine;

// Members left out of this list take their initialisers from the class, so a field added later is
// not duplicated until it is named here too.
TKObstacleData::TKObstacleData(const TKObstacleData& source)
    : m_Type(source.m_Type),
      m_HitSound(source.m_HitSound),
      m_IdleSound(source.m_IdleSound),
      m_Speed(source.m_Speed),
      m_ActivationDistance(source.m_ActivationDistance),
      m_RotationActivationDistance(source.m_RotationActivationDistance),
      m_StartPosition(source.m_StartPosition),
      m_EndPosition(source.m_EndPosition),
      m_StartRotation(source.m_StartRotation),
      m_EndRotation(source.m_EndRotation),
      m_AnimationOverride(source.m_AnimationOverride) {}

namespace {
// Reads a node array into start and end: two or more elements give the first two, one gives
// both, none leaves both alone. False when an element is not a vector.
bool ReadNodes(const Json::Node& node, std::string_view key, eng::Vector3& start, eng::Vector3& end,
               std::string* error) {
    const Json::Node* nodes = Json::Member(node, key);
    // A missing key, a value of another type and an empty array all count as success, so the
    // caller's defaults stand.
    if (!nodes || !nodes->is_array() || nodes->empty()) return true;
    auto first = Json::TryJSONToVec3(Json::NodeText((*nodes)[0]));
    // With one node the second result is a copy of the first, so start equals end and the path has
    // no length. With three nodes the third is never looked at.
    auto second = nodes->size() >= 2 ? Json::TryJSONToVec3(Json::NodeText((*nodes)[1])) : first;
    if (!first || !second) {
        if (error) *error = "Unable to parse the " + std::string(key) + " of an obstacle";
        return false;
    }
    // Written only after both nodes have parsed, so a bad second node does not leave a new start
    // beside an old end.
    start = *first;
    end = *second;
    return true;
}
}  // namespace

std::shared_ptr<TKObstacleData> TKObstacleData::CreateFromJSONNode(const Json::Node& node, std::string* error) {
    auto o = std::make_shared<TKObstacleData>();
    std::string typeName = Json::Text(node, "type");
    // The kind is the one name that must be known; without it the half-built obstacle is dropped.
    if (!GE::TryParseName(typeName, o->m_Type)) {
        if (error) *error = "Requested value '" + typeName + "' was not found.";
        return nullptr;
    }
    // The sounds are parsed into locals and taken as a pair: when either name is unknown, both
    // fields stay at DEFAULT, even if the other name was good.
    HitSound hit{};
    IdleSound idle{};
    if (GE::TryParseName(Json::Text(node, "hitSound"), hit) && GE::TryParseName(Json::Text(node, "idleSound"), idle)) {
        o->m_HitSound = hit;
        o->m_IdleSound = idle;
    }
    AnimationType animation = AnimationType::DEFAULT;
    // An unknown name ends as DEFAULT whatever the failed parse left in the variable. This differs
    // from an obstacle made in the editor, which starts with HIT_LARGE.
    if (!GE::TryParseName(Json::Text(node, "animation"), animation)) animation = AnimationType::DEFAULT;
    o->m_AnimationOverride = animation;
    o->m_Speed = Json::ToFloat(Json::Text(node, "speed"));
    o->m_RotationSpeed = Json::ToFloat(Json::Text(node, "rotationSpeed"));
    o->m_ActivationDistance = Json::ToFloat(Json::Text(node, "activationDistance"));
    o->m_RotationActivationDistance = Json::ToFloat(Json::Text(node, "rotationActivationDistance"));
    if (!ReadNodes(node, "locationNodes", o->m_StartPosition, o->m_EndPosition, error)) return nullptr;
    if (!ReadNodes(node, "rotationNodes", o->m_StartRotation, o->m_EndRotation, error)) return nullptr;
    if (const Json::Node* runs = Json::Member(node, "CoinSetData"); runs && runs->is_array()) {
        for (const Json::Node& r : *runs) {
            auto run = TKCoinSetData::CreateFromJSONNode(r, error);
            // One unreadable run rejects the whole obstacle, so a record is never loaded with some
            // of its runs silently gone. A node without a CoinSetData array simply gives no runs.
            if (!run) return nullptr;
            o->CoinSetData.push_back(std::move(run));
        }
    }
    return o;
}

// ------------------------------------------------------------------ values

#define TK_OBSTACLE_SETTER(Setter, field, Notify) \
    void TKObstacleData::Setter(decltype(field) value) { \
        if (value == field) return;                      \
        field = value;                                   \
        Notify();                                        \
    }

// The field is stored before the notifier runs, because the notifier reads the field and takes no
// argument. The equality test also ends loops: a view that writes the same value back from its
// handler starts no second round.
TK_OBSTACLE_SETTER(SetObsType, m_Type, OnTypeChanged)
TK_OBSTACLE_SETTER(SetSpeed, m_Speed, OnSpeedChanged)
TK_OBSTACLE_SETTER(SetRotationSpeed, m_RotationSpeed, OnRotationSpeedChanged)
TK_OBSTACLE_SETTER(SetActivationDistance, m_ActivationDistance, OnActivationDistanceChanged)
TK_OBSTACLE_SETTER(SetRotationActivationDistance, m_RotationActivationDistance, OnRotationActivationDistanceChanged)
TK_OBSTACLE_SETTER(SetAnimationOverride, m_AnimationOverride, OnAnimationOverrideChanged)
TK_OBSTACLE_SETTER(SetHitSound, m_HitSound, OnHitSoundChanged)
TK_OBSTACLE_SETTER(SetIdleSound, m_IdleSound, OnIdleSoundChanged)
#undef TK_OBSTACLE_SETTER

void TKObstacleData::SetStartPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_StartPosition)) return;
    m_StartPosition = value;
    // Start and end share one notification that carries both. Changing both ends therefore tells
    // the views twice, the first time with the new start and the old end.
    OnPositionsChanged();
}

void TKObstacleData::SetEndPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_EndPosition)) return;
    m_EndPosition = value;
    OnPositionsChanged();
}

void TKObstacleData::SetStartRotation(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_StartRotation)) return;
    m_StartRotation = value;
    OnRotationsChanged();
}

void TKObstacleData::SetEndRotation(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_EndRotation)) return;
    m_EndRotation = value;
    OnRotationsChanged();
}

// ------------------------------------------------------------------ notifications

void TKObstacleData::OnTypeChanged() {
    // The value is copied once before the loop, so every view in this round gets the same one even
    // if a handler changes the field. The other notifiers do likewise.
    auto v = m_Type;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnTypeChanged(v); });
}
void TKObstacleData::OnSpeedChanged() {
    float v = m_Speed;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnSpeedChanged(v); });
}
void TKObstacleData::OnRotationSpeedChanged() {
    float v = m_RotationSpeed;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnRotationSpeedChanged(v); });
}
void TKObstacleData::OnActivationDistanceChanged() {
    float v = m_ActivationDistance;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnActivationDistanceChanged(v); });
}
void TKObstacleData::OnRotationActivationDistanceChanged() {
    float v = m_RotationActivationDistance;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnRotationActivationDistanceChanged(v); });
}
void TKObstacleData::OnPositionsChanged() {
    eng::Vector3 s = m_StartPosition, e = m_EndPosition;
    SubscribedObstacles.ForEach([s, e](TKObstacleInstance* view) { view->OnPositionsChanged(s, e); });
}
void TKObstacleData::OnRotationsChanged() {
    eng::Vector3 s = m_StartRotation, e = m_EndRotation;
    SubscribedObstacles.ForEach([s, e](TKObstacleInstance* view) { view->OnRotationsChanged(s, e); });
}
void TKObstacleData::OnAnimationOverrideChanged() {
    auto v = m_AnimationOverride;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnAnimationOverrideChanged(v); });
}
void TKObstacleData::OnHitSoundChanged() {
    auto v = m_HitSound;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnHitSoundChanged(v); });
}
void TKObstacleData::OnIdleSoundChanged() {
    auto v = m_IdleSound;
    SubscribedObstacles.ForEach([v](TKObstacleInstance* view) { view->OnIdleSoundChanged(v); });
}

// ------------------------------------------------------------------ coin runs

void TKObstacleData::CreateNewCoinSet() {
    auto run = std::make_shared<TKCoinSetData>();
    // Appended before the views are told, so a handler that looks through CoinSetData already
    // finds the run. The local pointer keeps it alive should a handler remove it again.
    CoinSetData.push_back(run);
    SubscribedObstacles.ForEach([&run](TKObstacleInstance* view) { view->OnCoinSetCreated(run); });
}

void TKObstacleData::RemoveCoinSet(const std::shared_ptr<TKCoinSetData>& coinSet) {
    // Compares pointers, not contents: another run with equal values does not match.
    auto it = std::find(CoinSetData.begin(), CoinSetData.end(), coinSet);
    if (it == CoinSetData.end()) return;
    std::shared_ptr<TKCoinSetData> removed = *it;  // alive while the views hear of it
    // Erased before the views are told, so a handler that rebuilds from CoinSetData no longer
    // meets the run. The iterator is invalid from here on, hence the copy taken above.
    CoinSetData.erase(it);
    SubscribedObstacles.ForEach([&removed](TKObstacleInstance* view) { view->OnCoinSetRemoved(removed); });
}

// ------------------------------------------------------------------ text

std::string TKObstacleData::ConstructJSONString() const {
    std::string s = "{";
    Json::AppendKeyValueJSONPair("type", std::string(GE::NameOf(m_Type)), s);
    // Both nodes are written even when they are equal, so a record read with a single node is
    // saved with two.
    s += ",\"locationNodes\":[" + Json::Vec3ToJSON(m_StartPosition) + "," + Json::Vec3ToJSON(m_EndPosition) + "]";
    s += ",\"rotationNodes\":[" + Json::Vec3ToJSON(m_StartRotation) + "," + Json::Vec3ToJSON(m_EndRotation) + "]";
    s += ",\"CoinLocations\":";
    // Derived from the runs and not read by CreateFromJSONNode, which rebuilds them from the
    // CoinSetData array below.
    TKCoinSetData::AppendCoinLocations(s, CoinSetData);
    s += ",\"CoinSetData\":[";
    for (size_t i = 0; i < CoinSetData.size(); ++i) {
        // The comma goes before each run but the first: three runs give two commas, and no runs
        // leave an empty array.
        if (i) s += ',';
        s += CoinSetData[i]->ConstructEditorJSONString();
    }
    s += "],";
    Json::AppendKeyValueJSONPair("scale", m_Scale, s);
    s += ',';
    Json::AppendKeyValueJSONPair("activationDistance", m_ActivationDistance, s);
    s += ',';
    Json::AppendKeyValueJSONPair("rotationActivationDistance", m_RotationActivationDistance, s);
    s += ',';
    // the run plays every path the editor makes once: whatever a stored record said, the
    // editor writes the empty text, the one wrap mode every reader of the pair accepts
    Json::AppendKeyValueJSONPair("wrapMode", "", s);
    s += ',';
    Json::AppendKeyValueJSONPair("speed", m_Speed, s);
    s += ',';
    Json::AppendKeyValueJSONPair("rotationSpeed", m_RotationSpeed, s);
    s += ',';
    // Enum values are stored by name, so renaming one affects saved records: on loading, an
    // unknown animation becomes DEFAULT, an unknown sound resets both sounds, and an unknown type
    // rejects the obstacle.
    Json::AppendKeyValueJSONPair("animation", std::string(GE::NameOf(m_AnimationOverride)), s);
    s += ',';
    Json::AppendKeyValueJSONPair("hitSound", std::string(GE::NameOf(m_HitSound)), s);
    s += ',';
    Json::AppendKeyValueJSONPair("idleSound", std::string(GE::NameOf(m_IdleSound)), s);
    s += '}';
    return s;
}
