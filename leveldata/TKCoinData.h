#pragma once
// A lone coin kept in a tile record; it is never written to or read from the level files.
#include <string_view>

#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"

class TKCoinInstance;

class TKCoinData {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinData";

    explicit TKCoinData(eng::Vector3 position) : m_Position(position) {}
    // A duplicate takes the source's position, none of its views.
    TKCoinData(const TKCoinData& source) : m_Position(source.m_Position) {}
    TKCoinData& operator=(const TKCoinData&) = delete;

    eng::Vector3 Position() const { return m_Position; }
    void SetPosition(eng::Vector3 value);
    void OnPositionChanged();

    eng::Vector3 m_Position;
    TKSubscriberList<TKCoinInstance> SubscribedEditorCoins;
};
