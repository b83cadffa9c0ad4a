#pragma once
// The one entry point through which the game reaches its platform services. It reads the
// packaged "Keys" resource, holds the store's product list, and makes each service component on
// first use, on an object of its own that survives scene loads.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/services/purchase_service.h"

namespace Vantrel::GameEngine {

class PluginInterface {
public:
    class VantrelAdManager;
    class IAPPurchaser;
    class HouseAdManager;

    // One store product, as the store screen's catalogue builds it.
    struct MWIAP {
        std::string name;
        std::string displayName;
        std::string androidSKU;             // the store id: registered, bought and recognised by it
        std::function<void()> onPurchase;   // the grant, once per completed purchase
        bool consumable = true;
        std::string price;                  // as authored; the store screens show the store's own
        eng::iap::ProductType type = eng::iap::ProductType::Consumable;
    };

    // The text at a "/"-joined path of object keys in "Keys"; empty when the resource, a key on
    // the way or a text value is missing.
    static std::string GetKey(std::string_view path);
    static std::string GetPackageName();

    // The ad wrapper on the object "AdManager"; made again when that object has gone.
    static VantrelAdManager* AdsInstance();
    // The house-advert manager on the object "HouseAdManager"; made again when that object has gone.
    static HouseAdManager* HouseAdInstance();
    // The purchaser on the object "IAPManager"; made again when that object has gone.
    static IAPPurchaser* PurchaserInstance();

    // Filled by the store screen before it starts purchasing.
    static inline std::vector<MWIAP> products;

    // Tests: forget the parsed resource so the next lookup reads it again.
    static void ForgetKeys() { mKeys.reset(); }

private:
    static void LoadKeys();
    static inline std::optional<nlohmann::json> mKeys;
    static eng::Ref<VantrelAdManager> adInstance;
    static eng::Ref<IAPPurchaser> purchaserInstance;
    static eng::Ref<HouseAdManager> houseAdInstance;
};

}  // namespace Vantrel::GameEngine
