#include "editor/TKTileInstance.h"

#include "leveldata/TKTileData.h"

TKTileInstance::TKTileInstance(std::shared_ptr<TKTileData> record) : data(std::move(record)) {
    if (data) data->SubscribedTiles.Add(this);
}
