/*
 * Connects the product catalogue in PluginInterface::products with the device's purchase service.
 * InitializePurchasing registers the products with this object as listener, and OnInitialized
 * later stores the two pointers that IsInitialized tests; purchases asked for before that are
 * ignored. BuyProductID only starts a purchase, and its outcome comes back through ProcessPurchase
 * or OnPurchaseFailed. The pointers and the set of granted transactions are static, so they
 * outlive a single component.
 */
#include "services/IAPPurchaser.h"

#include "platform/log/log.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

void PluginInterface::IAPPurchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    // the stand-in store lists each product at its catalogue price, as a store console would
    std::vector<eng::iap::ProductDefinition> registered;
    // The androidSKU becomes the store id, so it is the string BuyProductID expects and
    // ProcessPurchase compares with.
    for (const MWIAP& p : PluginInterface::products) registered.push_back({p.androidSKU, p.type, p.price});
    eng::iap::PurchaseService::Initialize(std::move(registered), this);
}

void PluginInterface::IAPPurchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) return;
    const eng::iap::Product* product = m_StoreController->WithID(productId);
    // Reached only once initialised: the store does not know the id, or the product cannot be
    // bought now.
    if (!product || !product->availableToPurchase) {
        eng::Log::Info("IAP: BuyProduct IF FAIL. Not Initialized");
        return;
    }
    eng::Log::Info(eng::Format("IAP: Purchasing product asychronously: '{0}'", product->id));
    m_StoreController->InitiatePurchase(product->id);
}

eng::iap::SubscriptionState PluginInterface::IAPPurchaser::Subscription(std::string_view productId) {
    if (!IsInitialized()) return eng::iap::SubscriptionState::Unknown;
    return eng::iap::PurchaseService::Subscription(productId);
}

// Both branches only log; no purchase is granted again from here.
void PluginInterface::IAPPurchaser::RestorePurchases() {
    if (IsInitialized())
        eng::Log::Info("IAP: RestorePurchases FAIL. Not supported on this platform. Current = " +
                       eng::iap::PurchaseService::PlatformName());
    else
        eng::Log::Info("IAP: RestorePurchases FAIL. Not initialized.");
}

void PluginInterface::IAPPurchaser::OnInitialized(eng::iap::StoreController* controller,
                                                  eng::iap::ExtensionProvider* extensions) {
    eng::Log::Info("IAP: OnInitialized: PASS");
    m_StoreController = controller;
    m_StoreExtensionProvider = extensions;
}

// The pointers stay unset, so InitializePurchasing can be called again.
void PluginInterface::IAPPurchaser::OnInitializeFailed(eng::iap::InitializationFailureReason reason) {
    eng::Log::Info("IAP: OnInitializeFailed InitializationFailureReason:" + std::string(eng::iap::Name(reason)));
}

eng::iap::PurchaseProcessingResult PluginInterface::IAPPurchaser::ProcessPurchase(const eng::iap::PurchaseEvent& e) {
    eng::Log::Info("IAP: ProcessPurchase");
    // Recorded before any grant runs, so a repeat delivered from within a grant is stopped too. A
    // repeat is still answered as complete.
    if (!grantedTransactions_.insert(e.transactionId).second) {
        eng::Log::Info(eng::Format("IAP: Transaction '{0}' already granted", e.transactionId));
        return eng::iap::PurchaseProcessingResult::Complete;
    }
    // A grant may add products (it runs game code): walk by index over the list as it started.
    size_t count = PluginInterface::products.size();
    // With five products, one added by a grant gets index 5 and is not visited; the second test
    // covers a list that shrank. There is no break, so each entry with this id is granted.
    for (size_t i = 0; i < count && i < PluginInterface::products.size(); ++i) {
        const MWIAP& entry = PluginInterface::products[i];
        if (entry.androidSKU != e.product.id) continue;
        eng::Log::Info(entry.type == eng::iap::ProductType::Consumable ? "IAP: Producted Consumable"
                                                                        : "IAP: Producted Purchased");
        // Copied first because the grant may change the list, which could move or destroy the
        // entry and its function during the call. The entry must not be used afterwards.
        auto grant = entry.onPurchase;
        if (grant) grant();
    }
    return eng::iap::PurchaseProcessingResult::Complete;
}

void PluginInterface::IAPPurchaser::OnPurchaseFailed(const eng::iap::Product& product,
                                                     eng::iap::PurchaseFailureReason reason) {
    eng::Log::Info(eng::Format("IAP: OnPurchaseFailed: FAIL: Product: '{0}', PurchaseFailureReason: '{1}'",
                               product.id, eng::iap::Name(reason)));
}

void PluginInterface::IAPPurchaser::OnDestroy() {
    eng::iap::PurchaseService::Detach(this);
    // The controller belongs to the service, which forgot this listener: a new purchaser starts
    // uninitialised and registers again.
    m_StoreController = nullptr;
    // Clearing both makes IsInitialized false again. The granted transactions are kept, so a new
    // purchaser still refuses repeats.
    m_StoreExtensionProvider = nullptr;
}

void PluginInterface::IAPPurchaser::ResetState() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    // This is what sets it apart from OnDestroy: transaction ids used before can be granted again.
    // It does not detach a listener from the service.
    grantedTransactions_.clear();
}

}  // namespace Vantrel::GameEngine
