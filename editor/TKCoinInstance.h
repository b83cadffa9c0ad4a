#pragma once
// The editor's view of one single coin (TKCoinData). It subscribes to the record when made;
// the handler here does nothing yet.
#include <memory>
#include <string_view>

#include "leveldata/TKSubscriberList.h"
#include "platform/core/math.h"

class TKCoinData;

class TKCoinInstance : public TKSubscriber {
public:
    static constexpr std::string_view kQualifiedName = "TKCoinInstance";

    explicit TKCoinInstance(std::shared_ptr<TKCoinData> record);
    ~TKCoinInstance() override = default;

    virtual void OnCoinDataPositionChanged(eng::Vector3 position) {}

    std::shared_ptr<TKCoinData> data;
};
