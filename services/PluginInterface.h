#pragma once
// The one entry point through which the game reaches its platform services. It makes each
// service component on first use, on an object of its own that survives scene loads.
#include "platform/core/object.h"

namespace Vantrel::GameEngine {

class PluginInterface {
public:
    class VantrelAdManager;

    // The ad wrapper on the object "AdManager"; made again when that object has gone.
    static VantrelAdManager* AdsInstance();

private:
    static eng::Ref<VantrelAdManager> adInstance;
};

}  // namespace Vantrel::GameEngine
