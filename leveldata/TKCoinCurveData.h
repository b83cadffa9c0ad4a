#pragma once
// A coin arc: coins along a jump arc whose length, height and coin count follow from a run
// speed and a jump kind. The level files store only its parameters; the run lays the coins at
// its own speed, so the positions here are the editor's preview at the arc's stored speed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "leveldata/LevelEnums.h"
#include "leveldata/TKSubscriberList.h"
#include "leveldata/TKUtility.h"
#include "platform/core/math.h"

class TKCoinCurveInstance;

class TKCoinCurveData {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinCurveData";
    using JumpKind = Vantrel::GameEngine::CoinJumpType;
    static constexpr int kMaxCoins = 1000;

    // Starts at (0, 0.5, 0), laid out for the minimum run speed, 6 to 12 coins, STANDARD.
    TKCoinCurveData();
    ~TKCoinCurveData();
    TKCoinCurveData(const TKCoinCurveData&) = delete;
    TKCoinCurveData& operator=(const TKCoinCurveData&) = delete;

    // An arc from its object text; none when "Position" is present but not a vector.
    static std::shared_ptr<TKCoinCurveData> CreateFromJSONNode(const TKUtility::JSONParsing::Node& node,
                                                               std::string* error = nullptr);
    // The kind named by "JumpType"; STANDARD when the name is not one.
    static JumpKind ParseJumpType(const TKUtility::JSONParsing::Node& node);

    void Init(eng::Vector3 start, float speed, int minCoins, int maxCoins, JumpKind jumpType, bool fromCenter);

    JumpKind JumpType() const { return m_JumpType; }
    void SetJumpType(JumpKind value);
    eng::Vector3 Position() const { return m_Position; }
    void SetPosition(eng::Vector3 value);
    float CurrentSpeed() const { return m_CurrentSpeed; }
    void SetCurrentSpeed(float value);
    int MinCoins() const { return m_MinCoins; }
    void SetMinCoins(int value);
    int MaxCoins() const { return m_MaxCoins; }
    void SetMaxCoins(int value);
    bool FromCenter() const { return m_FromCenter; }
    void SetFromCenter(bool value);

    void OnGlobalCoinSettingsChanged();

    const std::vector<eng::Vector3>& CoinPositions();
    void UpdateCoinPositions();
    // The arc's length along the track and its height, for its speed and jump kind.
    float Length() const;
    float Height() const;
    int CoinCount() const;

    std::string ConstructJSONString() const;

    void OnJumpTypeChanged();
    void OnFromCenterChanged();
    void OnPositionChanged();

    eng::Vector3 m_Position{0.0f, 0.5f, 0.0f};
    float m_CurrentSpeed = 0;
    int m_MinCoins = 6;
    int m_MaxCoins = 12;
    bool m_FromCenter = false;
    JumpKind m_JumpType = JumpKind::STANDARD;
    std::vector<eng::Vector3> m_CoinPositions;
    bool m_HasCoinPositions = false;
    TKSubscriberList<TKCoinCurveInstance> SubscribedEditorCoinSets;

private:
    void Changed();  // recompute, rebuild the views' models
    void RebuildViewModels();
    int m_SettingsSubscription = 0;
};
