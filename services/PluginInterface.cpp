/*
 * Looks up packaged keys and creates the service components on demand. GetKey loads the "Keys"
 * tree at the first lookup and keeps it in mKeys, so later lookups only walk the tree. The three
 * instance getters share one pattern: return the live component, or have MakePersistent build one
 * and remember it.
 */
#include "services/PluginInterface.h"

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "services/HouseAdManager.h"
#include "services/IAPPurchaser.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

eng::Ref<PluginInterface::VantrelAdManager> PluginInterface::adInstance;
eng::Ref<PluginInterface::IAPPurchaser> PluginInterface::purchaserInstance;
eng::Ref<PluginInterface::HouseAdManager> PluginInterface::houseAdInstance;

void PluginInterface::LoadKeys() {
    auto text = eng::Resources::LoadText("Keys");
    // With the last argument false, bad JSON yields a discarded value instead of an exception,
    // which the next test catches together with a missing resource.
    nlohmann::json parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || parsed.is_discarded()) {
        // Parsed once per process all the same: an empty tree answers every key with "".
        eng::Log::Warning("PluginInterface: the Keys resource is missing or not JSON");
        parsed = nlohmann::json::object();
    }
    mKeys = std::move(parsed);
}

// Takes one key per turn. For "BaseLibrary/AndroidPackage" the slash is at 11, so the first turn
// finds "BaseLibrary" and the second starts at 12 and finds "AndroidPackage". A step into
// something that is not an object, or a final value that is not text, gives an empty string.
std::string PluginInterface::GetKey(std::string_view path) {
    if (!mKeys) LoadKeys();
    const nlohmann::json* node = &*mKeys;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string key(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (!node->is_object()) return {};
        auto it = node->find(key);
        if (it == node->end()) return {};
        node = &*it;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return node->is_string() ? node->get<std::string>() : std::string();
}

std::string PluginInterface::GetPackageName() { return GetKey("BaseLibrary/AndroidPackage"); }

namespace {
// DontDestroyOnLoad is applied to the object before the component is added, so the component is on
// a lasting object from the start.
template <class T>
T* MakePersistent(const char* name) {
    eng::GameObject* go = eng::CreateGameObject(name);
    eng::DontDestroyOnLoad(go);
    return go->AddComponent<T>();
}
}  // namespace

PluginInterface::VantrelAdManager* PluginInterface::AdsInstance() {
    if (auto* live = adInstance.Get()) return live;
    auto* made = MakePersistent<VantrelAdManager>("AdManager");
    adInstance = made;
    return made;
}

PluginInterface::HouseAdManager* PluginInterface::HouseAdInstance() {
    if (auto* live = houseAdInstance.Get()) return live;
    auto* made = MakePersistent<HouseAdManager>("HouseAdManager");
    houseAdInstance = made;
    return made;
}

PluginInterface::IAPPurchaser* PluginInterface::PurchaserInstance() {
    if (auto* live = purchaserInstance.Get()) return live;
    auto* made = MakePersistent<IAPPurchaser>("IAPManager");
    purchaserInstance = made;
    return made;
}

}  // namespace Vantrel::GameEngine
