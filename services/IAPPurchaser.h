#pragma once
// The store purchaser on the persistent object "IAPManager": registers the store products with
// the device's purchase service, starts purchases by store id and runs a product's grant when
// the service delivers it.
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/services/purchase_service.h"
#include "services/PluginInterface.h"

namespace Vantrel::GameEngine {

class PluginInterface::IAPPurchaser : public eng::Component, public eng::iap::StoreListener {
    ENG_CLASS("Vantrel.GameEngine.PluginInterface+IAPPurchaser")

    // Present once the service has answered its start; both or neither.
    static inline eng::iap::StoreController* m_StoreController = nullptr;
    static inline eng::iap::ExtensionProvider* m_StoreExtensionProvider = nullptr;

    void InitializePurchasing();
    static bool IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }
    void BuyProductID(const std::string& productId);
    // The store's view of a subscription; Unknown until the service has answered its start.
    static eng::iap::SubscriptionState Subscription(std::string_view productId);
    void RestorePurchases();

    void OnInitialized(eng::iap::StoreController* controller, eng::iap::ExtensionProvider* extensions) override;
    void OnInitializeFailed(eng::iap::InitializationFailureReason reason) override;
    eng::iap::PurchaseProcessingResult ProcessPurchase(const eng::iap::PurchaseEvent& e) override;
    void OnPurchaseFailed(const eng::iap::Product& product, eng::iap::PurchaseFailureReason reason) override;

    // Tests: a fresh process's purchaser state.
    static void ResetState();

protected:
    void OnDestroy() override;

private:
    // Transactions already granted in this process: a store that delivers one again (it did not
    // see our answer, or it is faulty) must not pay the player twice.
    static inline std::set<std::string> grantedTransactions_;
};

}  // namespace Vantrel::GameEngine
