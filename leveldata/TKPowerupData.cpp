/*
 * Reads a power-up spot from a JSON node, announces changes of its values to the subscribed views
 * and writes it out as text. Setters ignore an unchanged value; otherwise they store it first and
 * then call the notifier, which reads it from the field. Loading bypasses the setters, as a new
 * spot has no views yet.
 */
#include "leveldata/TKPowerupData.h"

#include "editor/TKPowerupInstance.h"

using Json = TKUtility::JSONParsing;

TKPowerupData::TKPowerupData(const TKPowerupData& source)
    : m_Type(source.m_Type), m_SpawnChance(source.m_SpawnChance), m_Position(source.m_Position) {}

std::shared_ptr<TKPowerupData> TKPowerupData::CreateFromJSONNode(const Json::Node& node) {
    auto p = std::make_shared<TKPowerupData>();
    // one step: a malformed location or an unknown kind ends it
    auto location = Json::TryJSONToVec3(Json::Text(node, "location"));
    // The caller still gets a usable spot, not null. With a bad location and a chance of 0.5, the
    // chance stays 0 because it is never reached.
    if (!location) return p;
    p->m_Position = *location;
    p->m_SpawnChance = Json::ToFloat(Json::Text(node, "chance"));
    PowerUpType type{};
    // Parsed into a local, so an unknown kind leaves m_Type at Invincibility while the position
    // and chance already read are kept.
    if (!Vantrel::GameEngine::TryParseName(Json::Text(node, "type"), type)) return p;
    p->m_Type = type;
    return p;
}

void TKPowerupData::SetUseGlobalChance(bool value) {
    if (value == m_UseGlobalChance) return;
    m_UseGlobalChance = value;
    OnUseGlobalSpawnChanged();
}

void TKPowerupData::SetPowType(PowerUpType value) {
    if (value == m_Type) return;
    m_Type = value;
    OnTypeChanged();
}

void TKPowerupData::SetSpawnChance(float value) {
    if (value == m_SpawnChance) return;
    m_SpawnChance = value;
    OnSpawnChanceChanged();
}

void TKPowerupData::SetPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_Position)) return;
    m_Position = value;
    OnPositionChanged();
}

void TKPowerupData::OnUseGlobalSpawnChanged() {
    // Copied before the loop so that all views in this round hear one value, even if a handler
    // sets another.
    bool v = m_UseGlobalChance;
    SubscribedPowerups.ForEach([v](TKPowerupInstance* view) { view->OnUseGlobalSpawnChanged(v); });
}

void TKPowerupData::OnTypeChanged() {
    PowerUpType v = m_Type;
    SubscribedPowerups.ForEach([v](TKPowerupInstance* view) { view->OnTypeChanged(v); });
}

void TKPowerupData::OnSpawnChanceChanged() {
    float v = m_SpawnChance;
    SubscribedPowerups.ForEach([v](TKPowerupInstance* view) { view->OnSpawnChanceChanged(v); });
}

void TKPowerupData::OnPositionChanged() {
    eng::Vector3 v = m_Position;
    SubscribedPowerups.ForEach([v](TKPowerupInstance* view) { view->OnPositionChanged(v); });
}

std::string TKPowerupData::ConstructJSONString() const {
    std::string s = "{";
    // The order of the pairs is free, since loading looks each one up by its key.
    Json::AppendKeyValueJSONPair("type", std::string(Vantrel::GameEngine::NameOf(m_Type)), s);
    s += ',';
    Json::AppendKeyValueJSONPair("chance", Json::FloatText(m_SpawnChance), s);
    s += ',';
    Json::AppendKeyValueJSONPair("location", m_Position, s);
    s += ',';
    Json::AppendKeyValueJSONPair("UseGlobalChance", m_UseGlobalChance, s);
    s += '}';
    return s;
}
