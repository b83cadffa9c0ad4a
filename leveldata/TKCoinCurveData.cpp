/*
 * Lays out the coins of a jump arc and keeps the editor's views of it up to date. Init stores the
 * parameters, computes the positions and subscribes to the global coin settings. The layout takes
 * its extent from Length and Height and its number of samples from CoinCount. A setter given a new
 * value recomputes the positions, rebuilds the views' models and then sends a notification, in
 * that order. The JSON functions carry the parameters only, since the positions can be computed
 * from them again.
 */
#include "leveldata/TKCoinCurveData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "editor/TKCoinCurveInstance.h"
#include "foundation/ExtensionsLibrary.h"
#include "foundation/RemoteConfiguration.h"
#include "leveldata/TKSettings.h"

using Json = TKUtility::JSONParsing;
using Vantrel::GameEngine::ExtensionsLibrary;
using Vantrel::GameEngine::RemoteConfiguration;

TKCoinCurveData::TKCoinCurveData() {
    Init({0.0f, 0.5f, 0.0f}, RemoteConfiguration::MinSpeed(), 6, 12, JumpKind::STANDARD, false);
}

TKCoinCurveData::~TKCoinCurveData() {
    // The subscribed handler holds a raw this, so it has to go before the arc does; a later
    // settings change would otherwise call into a destroyed object. An id of 0 means nothing was
    // subscribed.
    if (m_SettingsSubscription) TKSettings::OnCoinSettingsChanged.Unsubscribe(m_SettingsSubscription);
}

TKCoinCurveData::JumpKind TKCoinCurveData::ParseJumpType(const Json::Node& node) {
    JumpKind kind = JumpKind::STANDARD;
    // On a miss STANDARD is returned outright, so the result does not depend on what the failed
    // parse left in kind.
    if (!Vantrel::GameEngine::TryParseName(Json::Text(node, "JumpType"), kind)) return JumpKind::STANDARD;
    return kind;
}

std::shared_ptr<TKCoinCurveData> TKCoinCurveData::CreateFromJSONNode(const Json::Node& node, std::string* error) {
    auto start = Json::TryJSONToVec3(Json::Text(node, "Position"));
    // A missing "Position" gives the origin, not the constructor's height of 0.5. Text that is
    // present but unreadable leaves start empty and fails below.
    if (!Json::Has(node, "Position")) start = eng::Vector3::Zero();
    if (!start) {
        if (error) *error = "Unable to parse the coin arc position \"" + Json::Text(node, "Position") + "\"";
        return nullptr;
    }
    auto arc = std::make_shared<TKCoinCurveData>();
    // The constructor has already run Init with its defaults; this second call overwrites all six
    // values and keeps the subscription made then.
    arc->Init(*start, Json::ToFloat(Json::Text(node, "CurrentSpeed")), Json::ToInt(Json::Text(node, "MinCoins")),
              Json::ToInt(Json::Text(node, "MaxCoins")), ParseJumpType(node),
              Json::ToBool(Json::Text(node, "FromCenter")));
    return arc;
}

void TKCoinCurveData::Init(eng::Vector3 start, float speed, int minCoins, int maxCoins, JumpKind jumpType,
                           bool fromCenter) {
    m_Position = start;
    m_CurrentSpeed = speed;
    m_MinCoins = minCoins;
    m_MaxCoins = maxCoins;
    m_JumpType = jumpType;
    m_FromCenter = fromCenter;
    UpdateCoinPositions();
    // Init can run more than once on an arc; the test holds it to one subscription, so a settings
    // change triggers one update.
    if (!m_SettingsSubscription)
        m_SettingsSubscription = TKSettings::OnCoinSettingsChanged.Subscribe([this] { OnGlobalCoinSettingsChanged(); });
}

float TKCoinCurveData::Length() const {
    // A speed of 10 gives a length of 250 for STANDARD, 625 for SPRING and 400 for RAMP.
    float length = m_CurrentSpeed * 25.0f;
    switch (m_JumpType) {
        case JumpKind::SPRING: return length * 2.5f;
        case JumpKind::RAMP: return length * 1.6f;
        case JumpKind::STANDARD: break;
    }
    return length;
}

float TKCoinCurveData::Height() const {
    // Unlike the length, the height depends on the jump kind alone, so a faster arc gets longer
    // but not higher.
    switch (m_JumpType) {
        case JumpKind::SPRING: return 5.3f;
        case JumpKind::RAMP: return 1.95f;
        case JumpKind::STANDARD: break;
    }
    return 1.25f;
}

int TKCoinCurveData::CoinCount() const {
    // In single precision, as the run counts an arc's coins.
    const float minSpeed = RemoteConfiguration::MinSpeed();
    const float maxSpeed = RemoteConfiguration::MaxSpeed();
    // The speed's place between the two bounds, plus 0.1, scales the gap between the coin numbers.
    // With 6 and 12 coins the minimum speed gives 0.1 * 6 = 0.6, cut to 0, so 6 coins; the maximum
    // speed gives 6.6, cut to 6, so 12 coins.
    float share = ((m_CurrentSpeed - minSpeed) * (1.0f / (maxSpeed - minSpeed)) + 0.1f) *
                  static_cast<float>(static_cast<long long>(m_MaxCoins) - m_MinCoins);
    // equal speed bounds or an absurd speed give no extra coins rather than a wild count
    if (!std::isfinite(share)) share = 0;
    // Bounded before the conversion below, because converting a float that the integer type cannot
    // hold is undefined.
    share = std::clamp(share, -static_cast<float>(kMaxCoins) * 4, static_cast<float>(kMaxCoins) * 4);
    long long n = static_cast<long long>(m_MinCoins) + static_cast<long long>(share);
    return static_cast<int>(std::clamp<long long>(n, 0, kMaxCoins));
}

void TKCoinCurveData::UpdateCoinPositions() {
    const float length = Length();
    const float height = Height();
    eng::Vector3 s = m_Position;
    // The stored position becomes the arc's middle: with a length of 250 the coins run from 125
    // before it to 125 behind it along z.
    if (m_FromCenter) s = s - eng::Vector3(0, 0, length / 2.0f);
    const eng::Vector3 e = s + eng::Vector3(0, 0, length);
    const eng::Vector3 d = e - s;
    // The two inner control points lie at 33% and 66% of the way and carry the height; both ends
    // stay at the height of the start.
    std::array<eng::Vector3, 4> control{s, s + d * 0.33f + eng::Vector3(0, height, 0),
                                        s + d * 0.66f + eng::Vector3(0, height, 0), e};
    const int n = CoinCount();
    m_CoinPositions.assign(static_cast<size_t>(n), eng::Vector3{});
    for (int i = 0; i < n; ++i) {
        // an arc of one coin puts it at the start
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        m_CoinPositions[static_cast<size_t>(i)] = ExtensionsLibrary::Bezier(control, t);
    }
    m_HasCoinPositions = true;
}

const std::vector<eng::Vector3>& TKCoinCurveData::CoinPositions() {
    if (!m_HasCoinPositions) UpdateCoinPositions();
    return m_CoinPositions;
}

void TKCoinCurveData::RebuildViewModels() {
    eng::Vector3 start = m_Position;
    SubscribedEditorCoinSets.ForEach([start](TKCoinCurveInstance* view) {
        // A view without coin meshes has no models to replace, so it is left alone.
        if (!view->CoinMeshes) return;
        view->_RemoveFromScene();
        view->_AddToScene(nullptr, start);
    });
}

void TKCoinCurveData::Changed() {
    // The positions come first, so a view that asks for them while it is added again gets the new
    // ones.
    UpdateCoinPositions();
    RebuildViewModels();
}

void TKCoinCurveData::SetJumpType(JumpKind value) {
    if (value == m_JumpType) return;
    m_JumpType = value;
    Changed();
    OnJumpTypeChanged();
}

void TKCoinCurveData::SetPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_Position)) return;
    m_Position = value;
    Changed();
    OnPositionChanged();
}

void TKCoinCurveData::SetCurrentSpeed(float value) {
    if (value == m_CurrentSpeed) return;
    m_CurrentSpeed = value;
    // A new speed changes both length and coin count, so the models are rebuilt. The views are
    // then told through the position notification, which carries the unchanged start; the two coin
    // numbers do the same.
    Changed();
    OnPositionChanged();
}

void TKCoinCurveData::SetMinCoins(int value) {
    if (value == m_MinCoins) return;
    m_MinCoins = value;
    Changed();
    OnPositionChanged();
}

void TKCoinCurveData::SetMaxCoins(int value) {
    if (value == m_MaxCoins) return;
    m_MaxCoins = value;
    Changed();
    OnPositionChanged();
}

void TKCoinCurveData::SetFromCenter(bool value) {
    if (value == m_FromCenter) return;
    m_FromCenter = value;
    Changed();
    OnFromCenterChanged();
}

void TKCoinCurveData::OnGlobalCoinSettingsChanged() {
    // Recomputes and rebuilds without comparing, since none of the arc's own fields has changed
    // here.
    Changed();
    OnPositionChanged();
}

void TKCoinCurveData::OnJumpTypeChanged() {
    JumpKind v = m_JumpType;
    SubscribedEditorCoinSets.ForEach([v](TKCoinCurveInstance* view) { view->OnJumpTypeChanged(v); });
}

void TKCoinCurveData::OnFromCenterChanged() {
    bool v = m_FromCenter;
    SubscribedEditorCoinSets.ForEach([v](TKCoinCurveInstance* view) { view->OnFromCenterChanged(v); });
}

void TKCoinCurveData::OnPositionChanged() {
    eng::Vector3 v = m_Position;
    SubscribedEditorCoinSets.ForEach([v](TKCoinCurveInstance* view) { view->OnCoinSetDataPositionChanged(v); });
}

std::string TKCoinCurveData::ConstructJSONString() const {
    std::string s = "{";
    // The keys match those CreateFromJSONNode reads, so a renamed key has to change in both
    // places.
    Json::AppendKeyValueJSONPair("Position", m_Position, s);
    s += ',';
    Json::AppendKeyValueJSONPair("CurrentSpeed", Json::FloatText(m_CurrentSpeed), s);
    s += ',';
    Json::AppendKeyValueJSONPair("MinCoins", std::to_string(m_MinCoins), s);
    s += ',';
    Json::AppendKeyValueJSONPair("MaxCoins", std::to_string(m_MaxCoins), s);
    s += ',';
    Json::AppendKeyValueJSONPair("JumpType", std::string(Vantrel::GameEngine::NameOf(m_JumpType)), s);
    s += ',';
    Json::AppendKeyValueJSONPair("FromCenter", m_FromCenter, s);
    s += '}';
    return s;
}
