#pragma once
// One item of a cell's pickup list: its pooled model and what it gives when the runner takes it.
#include "run/PowerUpType.h"

namespace Vantrel::GameEngine {

class ManagedGameObject;

class PowerUpObject {
public:
    PowerUpObject(ManagedGameObject* mesh, PowerUpType type) : mesh(mesh), type(type) {}

    ManagedGameObject* mesh = nullptr;
    PowerUpType type = PowerUpType::Invincibility;

    // The cell's pickup operations (kind, model, release) for items of this kind.
    static void InstallCellHooks();
};

}  // namespace Vantrel::GameEngine
