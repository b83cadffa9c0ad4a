/*
 * Computes the coin positions of a straight or curved run and tells the editor's views about
 * changes. Start, offsets and the global coin settings give the end point and the coin count, from
 * which UpdateCoinPositions fills the list. Setters that only move or bend the run recompute and
 * notify, while a change of the coin count also rebuilds the views' models. Two text forms come
 * out of it: the editable parameters and the finished coin positions.
 */
#include "leveldata/TKCoinSetData.h"

#include <algorithm>
#include <array>

#include "editor/TKCoinSetInstance.h"
#include "foundation/ExtensionsLibrary.h"
#include "leveldata/TKSettings.h"

using Json = TKUtility::JSONParsing;
using Vantrel::GameEngine::ExtensionsLibrary;

TKCoinSetData::TKCoinSetData() { Init({0.0f, 0.5f, 0.0f}, false, 0, 0, 0, 0); }

TKCoinSetData::~TKCoinSetData() {
    // The handler captured a raw this, so it must be removed before the run is gone.
    if (m_SettingsSubscription) TKSettings::OnCoinSettingsChanged.Unsubscribe(m_SettingsSubscription);
}

std::shared_ptr<TKCoinSetData> TKCoinSetData::CreateFromJSONNode(const Json::Node& node, std::string* error) {
    auto start = Json::TryJSONToVec3(Json::Text(node, "Position"));
    // Without a "Position" the run starts at the origin; only a text that is present and
    // unreadable makes the call fail.
    if (!Json::Has(node, "Position")) start = eng::Vector3::Zero();
    if (!start) {
        if (error) *error = "Unable to parse the coin run position \"" + Json::Text(node, "Position") + "\"";
        return nullptr;
    }
    auto run = std::make_shared<TKCoinSetData>();
    // Replaces the defaults that the constructor's own Init call set; the offset of the coin
    // number is stored as given, without the check SetCoinNumOffset makes.
    run->Init(*start, Json::ToBool(Json::Text(node, "Curved")), Json::ToFloat(Json::Text(node, "XOffset")),
              Json::ToFloat(Json::Text(node, "YOffset")), Json::ToFloat(Json::Text(node, "ZOffset")),
              Json::ToInt(Json::Text(node, "CoinNumOffset")));
    return run;
}

void TKCoinSetData::Init(eng::Vector3 start, bool curved, float xOffset, float yOffset, float zOffset,
                         int coinNumOffset) {
    m_Position = start;
    m_Curved = curved;
    m_LaneXOffset = xOffset;
    m_LaneYOffset = yOffset;
    m_LaneZOffset = zOffset;
    m_CoinNumOffset = coinNumOffset;
    UpdateCoinPositions();
    // A repeated Init keeps the first subscription instead of adding a second one.
    if (!m_SettingsSubscription)
        m_SettingsSubscription = TKSettings::OnCoinSettingsChanged.Subscribe([this] { OnGlobalCoinSettingsChanged(); });
}

int TKCoinSetData::CoinCount() const {
    // Added in 64 bits so that an extreme offset from a level text cannot overflow. With 8 coins
    // per spawn an offset of -3 gives 5 coins, and -10 gives -2, which is raised to 0.
    long long n = static_cast<long long>(m_CoinNumOffset) + TKSettings::CoinNumberPerSpawn;
    return static_cast<int>(std::clamp<long long>(n, 0, kMaxCoins));
}

void TKCoinSetData::UpdateCoinPositions() {
    const int n = CoinCount();
    const eng::Vector3 p = m_Position;
    const float h = TKSettings::CoinHeightCurve;
    // The offsets move the end of the run, not its start, so an X offset slants the line across
    // the track.
    const eng::Vector3 e = p + eng::Vector3(m_LaneXOffset, m_LaneYOffset, TKSettings::CoinLength + m_LaneZOffset);
    const eng::Vector3 d = e - p;
    // A run of one coin has no step between coins: its coin sits at the start.
    const float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    // Used for curved runs only. The second inner point gets the whole Y offset on top of the 66%
    // already contained in d, so a raised end also lifts the later part of the curve.
    std::array<eng::Vector3, 4> control{p, p + d * 0.33f + eng::Vector3(0, h, 0),
                                        p + d * 0.66f + eng::Vector3(0, h + m_LaneYOffset, 0), e};
    m_CoinPositions.assign(static_cast<size_t>(n), eng::Vector3{});
    for (int i = 0; i < n; ++i) {
        // With 5 coins the step is 0.25 and t runs 0, 0.25, 0.5, 0.75, 1; the clamp keeps rounding
        // from carrying the last coin past the end.
        float t = std::clamp(static_cast<float>(i) * step, 0.0f, 1.0f);
        m_CoinPositions[static_cast<size_t>(i)] =
            m_Curved ? ExtensionsLibrary::Bezier(control, t) : p + d * t;
    }
    m_HasCoinPositions = true;
}

const std::vector<eng::Vector3>& TKCoinSetData::CoinPositions() {
    if (!m_HasCoinPositions) UpdateCoinPositions();
    return m_CoinPositions;
}

void TKCoinSetData::SetPosition(eng::Vector3 value) {
    if (TKUtility::SameVector(value, m_Position)) return;
    m_Position = value;
    // Moving the run leaves its coin count as it was, so the views are only notified and their
    // models are not rebuilt. The curve flag and the three lane offsets work the same way.
    UpdateCoinPositions();
    OnPositionChanged();
}

void TKCoinSetData::SetCurved(bool value) {
    if (value == m_Curved) return;
    m_Curved = value;
    UpdateCoinPositions();
    OnCurveChanged();
}

void TKCoinSetData::SetXOffset(float value) {
    if (value == m_LaneXOffset) return;
    m_LaneXOffset = value;
    UpdateCoinPositions();
    OnLaneXOffsetChanged();
}

void TKCoinSetData::SetYOffset(float value) {
    if (value == m_LaneYOffset) return;
    m_LaneYOffset = value;
    UpdateCoinPositions();
    OnLaneYOffsetChanged();
}

void TKCoinSetData::SetZOffset(float value) {
    if (value == m_LaneZOffset) return;
    m_LaneZOffset = value;
    UpdateCoinPositions();
    OnLaneZOffsetChanged();
}

void TKCoinSetData::SetCoinNumOffset(int value) {
    // With 8 coins per spawn, -7 is kept and leaves one coin, while -8 becomes 0 and gives the
    // full 8. The replacement comes before the comparison, so asking for -8 when the offset is
    // already 0 changes nothing.
    if (static_cast<long long>(value) + TKSettings::CoinNumberPerSpawn <= 0) value = 0;
    if (value == m_CoinNumOffset) return;
    m_CoinNumOffset = value;
    OnGlobalCoinSettingsChanged();
}

void TKCoinSetData::OnGlobalCoinSettingsChanged() {
    // The order matters: the models are rebuilt after the new positions exist, and the
    // notification reaches views whose models are already replaced.
    UpdateCoinPositions();
    RebuildViewModels();
    OnPositionChanged();
}

void TKCoinSetData::RebuildViewModels() {
    eng::Vector3 start = m_Position;
    SubscribedEditorCoinSets.ForEach([start](TKCoinSetInstance* view) {
        if (!view->CoinMeshes) return;
        view->_RemoveFromScene();
        view->_AddToScene(nullptr, start);
    });
}

void TKCoinSetData::OnPositionChanged() {
    // Copied before the loop, so each view gets the same value even if one of them moves the run
    // meanwhile.
    eng::Vector3 v = m_Position;
    SubscribedEditorCoinSets.ForEach([v](TKCoinSetInstance* view) { view->OnCoinSetDataPositionChanged(v); });
}

void TKCoinSetData::OnCurveChanged() {
    bool v = m_Curved;
    SubscribedEditorCoinSets.ForEach([v](TKCoinSetInstance* view) { view->OnCoinSetDataCurveChanged(v); });
}

void TKCoinSetData::OnLaneXOffsetChanged() {
    float v = m_LaneXOffset;
    SubscribedEditorCoinSets.ForEach([v](TKCoinSetInstance* view) { view->OnCoinSetDataLaneOffsetChanged(v); });
}

void TKCoinSetData::OnLaneYOffsetChanged() {
    float v = m_LaneYOffset;
    SubscribedEditorCoinSets.ForEach([v](TKCoinSetInstance* view) { view->OnCoinSetDataYOffsetChanged(v); });
}

void TKCoinSetData::OnLaneZOffsetChanged() {
    float v = m_LaneZOffset;
    SubscribedEditorCoinSets.ForEach([v](TKCoinSetInstance* view) { view->OnCoinSetDataZOffsetChanged(v); });
}

std::string TKCoinSetData::ConstructEditorJSONString() const {
    std::string s = "{";
    // Writes the parameters under the keys CreateFromJSONNode reads; the computed coins are left
    // to ConstructJSONString.
    Json::AppendKeyValueJSONPair("Position", m_Position, s);
    s += ',';
    Json::AppendKeyValueJSONPair("Curved", m_Curved, s);
    s += ',';
    Json::AppendKeyValueJSONPair("XOffset", Json::TwoDecimals(m_LaneXOffset), s);
    s += ',';
    Json::AppendKeyValueJSONPair("YOffset", Json::TwoDecimals(m_LaneYOffset), s);
    s += ',';
    Json::AppendKeyValueJSONPair("ZOffset", Json::TwoDecimals(m_LaneZOffset), s);
    s += ',';
    Json::AppendKeyValueJSONPair("CoinNumOffset", std::to_string(m_CoinNumOffset), s);
    s += '}';
    return s;
}

void TKCoinSetData::AppendCoinLocations(std::string& s, const std::vector<std::shared_ptr<TKCoinSetData>>& runs) {
    s += '[';
    bool first = true;
    // The runs are joined without a mark between them: runs of 2, 0 and 1 coins give one array of
    // 3 vectors. The pointers must not be null.
    for (const auto& run : runs) {
        std::string coins = run->ConstructJSONString();
        if (coins.empty()) continue;  // a run without coins adds no separator either
        if (!first) s += ',';
        s += coins;
        first = false;
    }
    s += ']';
}

std::string TKCoinSetData::ConstructJSONString() {
    std::string s;
    // CoinPositions may have to compute the list first, which is why this method is not const.
    for (const eng::Vector3& v : CoinPositions()) {
        if (!s.empty()) s += ',';
        s += Json::Vec3ToJSON(v);
    }
    return s;
}
