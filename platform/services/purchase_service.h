#pragma once
// Local stand-in for the device's in-app purchase service.
//
// The game registers its products by store id and kind and starts the service with a listener;
// the service answers once, on the main thread, with its controller (products with localised
// prices and availability, purchase start) or with a failure reason. A purchase answers later
// through the listener: ProcessPurchase with a transaction of its own, or OnPurchaseFailed
// with a reason. A transaction stays pending (and is delivered again at the next start) until
// the listener answers Complete; only a completed transaction is charged.
//
// Scripted by tests and the headless script ("iap ..."): how the next start answers, how the
// next purchases end (success, failure with a reason, or no answer at all), a transaction
// delivered again, and a purchase delivered that the game did not ask for (one made on another
// device, or pending from an earlier run).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::iap {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

// The store's view of a subscription, as the player's store account holds it.
enum class SubscriptionState { Unknown, Active, Lapsed };

std::string_view Name(InitializationFailureReason r);
std::string_view Name(PurchaseFailureReason r);
std::optional<PurchaseFailureReason> PurchaseFailureFromName(std::string_view name);
std::optional<InitializationFailureReason> InitFailureFromName(std::string_view name);

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = true;
    std::string localizedPriceString;
    std::string localizedTitle;
};

// A product as the game registers it: its id and kind, and the price it is listed at in the
// store's catalogue (what the store reports it at; empty: the stand-in's default).
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string listedPrice;
};

struct PurchaseEvent {
    Product product;
    std::string transactionId;
};

class StoreController {
public:
    // The registered product with this id; null when none.
    const Product* WithID(std::string_view id) const;
    const std::vector<Product>& All() const { return products_; }
    void InitiatePurchase(std::string_view id);

private:
    friend class PurchaseService;
    std::vector<Product> products_;
};

// Store-specific extras; the stand-in offers none.
class ExtensionProvider {};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

enum class InitAnswer { Succeed, Fail, Never };

struct PurchaseScript {
    enum Kind { Succeed, Fail, Never } kind = Succeed;
    PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;
};

class PurchaseService {
public:
    // Registers the products and starts the service; `listener` must outlive the service's
    // answers (Reset, or a later Initialize, forgets it).
    static void Initialize(std::vector<ProductDefinition> products, StoreListener* listener);
    // Forgets the listener (its owner is going away); answers still queued are dropped.
    static void Detach(StoreListener* listener);

    // ---- scripting and tests
    static void SetInitAnswer(InitAnswer answer,
                              InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable);
    // Price text, title and availability a product is reported with; unset ids are available
    // at their listed price (else "£0.99") under their own id.
    static void SetCatalogueEntry(std::string id, std::string price, std::string title, bool available = true);
    static void ScriptPurchase(PurchaseScript script);
    // Delivers the newest completed transaction again, as a faulty store would.
    static bool Redeliver();
    // Delivers a purchase of `id` the game did not start.
    static void DeliverUnasked(std::string id);
    static std::string PlatformName() { return "Linux"; }

    // Unknown until the service has started in this process (offline, or not answered yet);
    // Active from a completed purchase of the subscription until it lapses; Lapsed otherwise.
    // The account outlives the process: it is kept in "store_account.txt" in the data folder.
    static SubscriptionState Subscription(std::string_view id);
    // The subscription ends (not renewed, refunded or cancelled on the store's side).
    static void Lapse(std::string_view id);

    // Transactions whose delivery the listener answered Complete: what the player paid for.
    static std::vector<std::string> Charged();
    // Purchases started and not answered.
    static int InFlight();
    static void Reset();
};

}  // namespace eng::iap
