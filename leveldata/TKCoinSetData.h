#pragma once
// A coin run: a straight or curved line of coins from a start point, on a tile or on an
// obstacle. Its length and coin count follow the global coin settings (TKSettings) plus the
// run's own offsets; its computed positions are what the tiles file stores for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leveldata/TKSubscriberList.h"
#include "leveldata/TKUtility.h"
#include "platform/core/math.h"

class TKCoinSetInstance;

class TKCoinSetData {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinSetData";
    // A run never holds more coins than this, whatever a level text asks for.
    static constexpr int kMaxCoins = 1000;

    // Starts at (0, 0.5, 0), straight, with no offsets.
    TKCoinSetData();
    // Stops listening to the global coin settings.
    ~TKCoinSetData();
    TKCoinSetData(const TKCoinSetData&) = delete;
    TKCoinSetData& operator=(const TKCoinSetData&) = delete;

    // A run from its object text; none when "Position" is present but not a vector.
    static std::shared_ptr<TKCoinSetData> CreateFromJSONNode(const TKUtility::JSONParsing::Node& node,
                                                             std::string* error = nullptr);

    // Stores the six values, computes the positions and listens to the global coin settings.
    void Init(eng::Vector3 start, bool curved, float xOffset, float yOffset, float zOffset, int coinNumOffset);

    eng::Vector3 Position() const { return m_Position; }
    void SetPosition(eng::Vector3 value);
    bool Curved() const { return m_Curved; }
    void SetCurved(bool value);
    float XOffset() const { return m_LaneXOffset; }
    void SetXOffset(float value);
    float YOffset() const { return m_LaneYOffset; }
    void SetYOffset(float value);
    float ZOffset() const { return m_LaneZOffset; }
    void SetZOffset(float value);
    int CoinNumOffset() const { return m_CoinNumOffset; }
    // An offset that would leave no coin is replaced by 0; a change rebuilds the run as after a
    // change of the global coin settings.
    void SetCoinNumOffset(int value);

    // Recomputes, rebuilds the coin models of the views that have them, then notifies.
    void OnGlobalCoinSettingsChanged();

    // Computed on first use when missing.
    const std::vector<eng::Vector3>& CoinPositions();
    void UpdateCoinPositions();
    int CoinCount() const;  // the number of coins the current settings give

    // The coin-run object of the level files.
    std::string ConstructEditorJSONString() const;
    // The run's positions as level vector texts separated by commas ("" without coins).
    std::string ConstructJSONString();
    // Appends the "CoinLocations" array of a tile or obstacle: every run's positions in one list.
    static void AppendCoinLocations(std::string& out, const std::vector<std::shared_ptr<TKCoinSetData>>& runs);

    void OnPositionChanged();
    void OnCurveChanged();
    void OnLaneXOffsetChanged();
    void OnLaneYOffsetChanged();
    void OnLaneZOffsetChanged();

    eng::Vector3 m_Position{0.0f, 0.5f, 0.0f};
    bool m_Curved = false;
    float m_LaneXOffset = 0;
    float m_LaneYOffset = 0;
    float m_LaneZOffset = 0;
    int m_CoinNumOffset = 0;
    std::vector<eng::Vector3> m_CoinPositions;
    bool m_HasCoinPositions = false;
    TKSubscriberList<TKCoinSetInstance> SubscribedEditorCoinSets;

private:
    void RebuildViewModels();
    int m_SettingsSubscription = 0;
};
