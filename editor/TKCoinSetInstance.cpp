#include "editor/TKCoinSetInstance.h"

#include "leveldata/TKCoinSetData.h"
#include "platform/core/engine.h"

TKCoinSetInstance::TKCoinSetInstance(std::shared_ptr<TKCoinSetData> record) : data(std::move(record)) {
    if (data) data->SubscribedEditorCoinSets.Add(this);
}

TKCoinSetInstance::~TKCoinSetInstance() {
    // the models must not outlive the view that made them
    if (CoinMeshes && eng::Engine::Exists())
        for (auto& mesh : *CoinMeshes)
            if (mesh) eng::Destroy(mesh.Get());
}

void TKCoinSetInstance::_RemoveFromScene() {
    if (CoinMeshes)
        for (auto& mesh : *CoinMeshes)
            if (mesh) eng::Destroy(mesh.Get());
    CoinMeshes.reset();
}
