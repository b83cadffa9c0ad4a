/*
 * Creates model records and registers each with the environment manager, whose theme loading calls
 * Load to find the template that ObjectData later hands out.
 */
#include "run/EnvironmentAssetData.h"

#include "platform/log/log.h"
#include "platform/render/model_catalogue.h"
#include "run/EnvironmentManager.h"

namespace Vantrel::GameEngine {

std::shared_ptr<EnvironmentAssetData> EnvironmentAssetData::Create(GameEngine::CellTheme theme, std::string path) {
    auto record = std::make_shared<EnvironmentAssetData>(theme, std::move(path));
    // The list shares ownership with the caller, so the manager can still load and unload a record
    // after the caller drops it.
    EnvironmentManager::Instance()->assetData.push_back(record);
    return record;
}

void EnvironmentAssetData::Load() {
    _ObjectData = eng::ModelCatalogue::Find(_path);
    if (!_ObjectData)
        eng::Log::ErrorF("{0}: Failed to load the object from path '{1}'", ToString(), _path);
}

eng::TemplatePtr EnvironmentAssetData::ObjectData() const {
    if (!_ObjectData)
        eng::Log::ErrorF("{0}: Returning an object that has not been loaded yet, from path '{1}'", ToString(), _path);
    return _ObjectData;
}

}  // namespace Vantrel::GameEngine
