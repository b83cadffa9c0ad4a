#include "editor/TKObstacleInstance.h"

#include "leveldata/TKObstacleData.h"

TKObstacleInstance::TKObstacleInstance(std::shared_ptr<TKObstacleData> record) : data(std::move(record)) {
    if (data) data->SubscribedObstacles.Add(this);
}
