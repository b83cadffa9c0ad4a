#include "editor/TKCoinInstance.h"

#include "leveldata/TKCoinData.h"

TKCoinInstance::TKCoinInstance(std::shared_ptr<TKCoinData> record) : data(std::move(record)) {
    if (data) data->SubscribedEditorCoins.Add(this);
}
