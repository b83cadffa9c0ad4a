#include "editor/TKPowerupInstance.h"

#include "leveldata/TKPowerupData.h"

TKPowerupInstance::TKPowerupInstance(std::shared_ptr<TKPowerupData> record) : data(std::move(record)) {
    if (data) data->SubscribedPowerups.Add(this);
}
