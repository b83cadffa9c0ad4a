#pragma once
// One model resource of a theme: its path, and the model once the theme's loading has read it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/template.h"
#include "run/CellTheme.h"

namespace Vantrel::GameEngine {

class EnvironmentAssetData {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.EnvironmentAssetData";

    // Makes the record and adds it to the environment manager's list, whose loading of `theme`
    // loads it.
    static std::shared_ptr<EnvironmentAssetData> Create(GameEngine::CellTheme theme, std::string path);
    EnvironmentAssetData(GameEngine::CellTheme theme, std::string path) : Theme(theme), _path(std::move(path)) {}

    GameEngine::CellTheme Theme;
    eng::TemplatePtr _ObjectData;  // none until loaded and after unloading
    std::string _path;

    // Reads the model from the catalogue; a missing model is logged with the path and leaves none.
    void Load();
    void Unload() { _ObjectData.reset(); }
    // The loaded model; none, with an error naming the path, while nothing is loaded.
    eng::TemplatePtr ObjectData() const;

    // Its text form in messages.
    std::string ToString() const { return std::string(kQualifiedName); }
};

}  // namespace Vantrel::GameEngine
