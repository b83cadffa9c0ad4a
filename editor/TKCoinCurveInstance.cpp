#include "editor/TKCoinCurveInstance.h"

#include "leveldata/TKCoinCurveData.h"
#include "platform/core/engine.h"

TKCoinCurveInstance::TKCoinCurveInstance(std::shared_ptr<TKCoinCurveData> record) : data(std::move(record)) {
    if (data) data->SubscribedEditorCoinSets.Add(this);
}

TKCoinCurveInstance::~TKCoinCurveInstance() {
    // the models must not outlive the view that made them
    if (CoinMeshes && eng::Engine::Exists())
        for (auto& mesh : *CoinMeshes)
            if (mesh) eng::Destroy(mesh.Get());
}

void TKCoinCurveInstance::_RemoveFromScene() {
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (mesh) eng::Destroy(mesh.Get());
    CoinMeshes.reset();
}
