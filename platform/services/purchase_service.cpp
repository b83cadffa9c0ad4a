/*
 * Acts as a store over one shared state: it registers products, starts purchases and reports back
 * to a single listener. Answers run as jobs on the main thread, and a job is skipped if Initialize
 * or Reset has raised the generation since it was queued. A successful purchase is recorded as a
 * transaction and offered to the listener; a Complete answer marks it completed and, for a
 * subscription, adds the id to the account file. Unfinished transactions wait for the next
 * successful start.
 */
#include "platform/services/purchase_service.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/core/engine.h"

#include "platform/services/standin_overlay.h"
#include "platform/text/format.h"
#include "platform/threads/main_thread.h"

namespace eng::iap {

namespace {

struct Pending {
    PurchaseEvent event;
    bool completed = false;
};

struct State {
    // Recursive because the listener is called with it held, and may start a purchase or query the
    // service from inside its callback.
    std::recursive_mutex mutex;
    InitAnswer initAnswer = InitAnswer::Succeed;
    InitializationFailureReason initReason = InitializationFailureReason::PurchasingUnavailable;
    std::map<std::string, Product> catalogue;
    std::deque<PurchaseScript> purchases;
    StoreController controller;
    ExtensionProvider extensions;
    StoreListener* listener = nullptr;
    bool initialized = false;
    // Entries are added at the end and removed only all together by Reset, so queued jobs can name
    // a transaction by its index. A reference could dangle when the vector grows.
    std::vector<Pending> transactions;
    std::vector<std::string> inFlight;  // product ids of purchases that have not answered
    long long nextTransaction = 0;
    unsigned generation = 0;
    // The account's live subscriptions, read from its file on first need.
    std::set<std::string> subscriptions;
    bool accountLoaded = false;
};

State& S() {
    static State s;
    return s;
}

// Hands `work` to the main thread, dropped when the service was reset or restarted meanwhile.
void Later(std::function<void()> work) {
    // Taken when queueing and compared when the job runs: work queued under generation 3 is
    // skipped once Initialize has made it 4.
    unsigned gen = S().generation;
    MainThread::Post([gen, work = std::move(work)] {
        if (gen == S().generation) work();
    });
}

std::filesystem::path AccountFile() {
    std::filesystem::path dir = eng::Application::PersistentDataPath();
    return dir.empty() ? dir : dir / "store_account.txt";
}

void LoadAccount() {
    if (S().accountLoaded) return;
    // Set before the file is tried, so a missing file or folder counts as an empty account and is
    // not looked for at every query.
    S().accountLoaded = true;
    S().subscriptions.clear();
    std::filesystem::path file = AccountFile();
    if (file.empty()) return;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) S().subscriptions.insert(line);
}

// The file holds one id per line. Failures are not reported, and the set in memory keeps its
// change for this process.
void SaveAccount() {
    std::filesystem::path file = AccountFile();
    if (file.empty()) return;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (auto& id : S().subscriptions) out << id << '\n';
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
}

// Callers hold the mutex. The completed mark is not checked here, which is what lets Redeliver
// repeat a finished transaction.
void Deliver(size_t index) {
    StoreListener* l = S().listener;
    if (!l || index >= S().transactions.size()) return;
    // A copy, because the listener may call back and add transactions, moving the vector's
    // storage, or reset the service. For the latter case the index is checked again after the
    // call.
    PurchaseEvent e = S().transactions[index].event;
    PurchaseProcessingResult r = l->ProcessPurchase(e);
    if (r == PurchaseProcessingResult::Complete && index < S().transactions.size()) {
        S().transactions[index].completed = true;
        if (e.product.type == ProductType::Subscription) {
            // Must come before the insert: a first load clears the set, so loading later would
            // lose the new id, and saving an unloaded set would overwrite the ids in the file.
            LoadAccount();
            if (S().subscriptions.insert(e.product.id).second) SaveAccount();
        }
    }
}

Product Describe(const ProductDefinition& d) {
    auto it = S().catalogue.find(d.id);
    Product p;
    if (it != S().catalogue.end()) p = it->second;
    else {
        // The literal is in two pieces because a hex escape takes all hex digits after it, so the
        // 0 of the price would join \xA3. The bytes C2 A3 are the pound sign in UTF-8.
        p.localizedPriceString = d.listedPrice.empty() ? std::string("\xC2\xA3" "0.99") : d.listedPrice;
        p.localizedTitle = d.id;
    }
    // Id and kind come from the registration even when the catalogue has an entry, since
    // SetCatalogueEntry stores each one as Consumable.
    p.id = d.id;
    p.type = d.type;
    return p;
}

}  // namespace

std::string_view Name(InitializationFailureReason r) {
    switch (r) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

std::string_view Name(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::optional<PurchaseFailureReason> PurchaseFailureFromName(std::string_view name) {
    // Relies on the values running from 0 without gaps and on Unknown being last. A new reason
    // needs a case in Name too, or it would be called "Unknown" and be found under that name
    // first.
    for (int i = 0; i <= static_cast<int>(PurchaseFailureReason::Unknown); ++i)
        if (Name(static_cast<PurchaseFailureReason>(i)) == name) return static_cast<PurchaseFailureReason>(i);
    return std::nullopt;
}

std::optional<InitializationFailureReason> InitFailureFromName(std::string_view name) {
    // AppNotKnown must stay the last value, or the search would stop short. The match is exact,
    // including case.
    for (int i = 0; i <= static_cast<int>(InitializationFailureReason::AppNotKnown); ++i)
        if (Name(static_cast<InitializationFailureReason>(i)) == name)
            return static_cast<InitializationFailureReason>(i);
    return std::nullopt;
}

// The pointer leads into the product list, so it is good only until the next successful start
// rebuilds that list or Reset clears it.
const Product* StoreController::WithID(std::string_view id) const {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

void StoreController::InitiatePurchase(std::string_view id) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const Product* found = WithID(id);
    // An unregistered id still gets a product, so the failure callback can say which id was asked
    // for. It is a copy because the list may change before the answer.
    Product product = found ? *found : Product{std::string(id)};
    PurchaseScript script;
    if (!S().purchases.empty()) {
        // The script is used up even when the checks below replace it with a failure. With no
        // script queued, the default one succeeds.
        script = S().purchases.front();
        S().purchases.pop_front();
    }
    // One purchase at a time, as the stores allow.
    if (!S().inFlight.empty()) script = {PurchaseScript::Fail, PurchaseFailureReason::ExistingPurchasePending};
    else if (!found || !found->availableToPurchase)
        script = {PurchaseScript::Fail, PurchaseFailureReason::ProductUnavailable};
    if (script.kind == PurchaseScript::Never) {
        // This entry stays until Initialize or Reset, so each purchase tried before then fails
        // with ExistingPurchasePending.
        S().inFlight.push_back(product.id);  // the store's sheet stays up; nothing is charged
        return;
    }
    S().inFlight.push_back(product.id);
    auto finish = [product](PurchaseScript script) {
        std::lock_guard<std::recursive_mutex> lock(S().mutex);
        // Removes a single entry, as an id can be listed twice: if "gem" never answers and a
        // second "gem" is refused, the list goes from gem, gem back to gem and the first still
        // blocks.
        auto it = std::find(S().inFlight.begin(), S().inFlight.end(), product.id);
        if (it != S().inFlight.end()) S().inFlight.erase(it);
        // After a Detach the purchase ends here, with no transaction recorded.
        if (!S().listener) return;
        if (script.kind == PurchaseScript::Fail) {
            S().listener->OnPurchaseFailed(product, script.reason);
            return;
        }
        // Recorded before delivery, so a listener that answers Pending leaves it here for the next
        // start. Ids count up from T1.
        S().transactions.push_back({{product, "T" + std::to_string(++S().nextTransaction)}, false});
        Deliver(S().transactions.size() - 1);
    };
    // Only a purchase due to succeed asks the player; scripted failures answer without a dialog.
    if (script.kind == PurchaseScript::Succeed && standin::Windowed()) {
        // In a window the player confirms the purchase, or cancels it.
        unsigned gen = S().generation;
        Later([product, finish, gen] {
            std::string title = product.localizedTitle.empty() ? product.id : product.localizedTitle;
            std::string price = product.localizedPriceString.empty() ? "£0.99" : product.localizedPriceString;
            standin::ShowConfirm("Confirm purchase", Format("Buy {0} for {1}?", title, price),
                                 [finish, gen](bool bought) {
                                     // The outer generation dates from the start of the purchase.
                                     // Later alone would record the one current when the dialog is
                                     // answered, and so accept an answer given after a restart.
                                     Later([finish, gen, bought] {
                                         if (gen != S().generation) return;  // the store started again
                                         finish(bought ? PurchaseScript{}
                                                       : PurchaseScript{PurchaseScript::Fail,
                                                                        PurchaseFailureReason::UserCancelled});
                                     });
                                 });
        });
        return;
    }
    // Queued even when the result is already known, so the listener is not called before
    // InitiatePurchase returns.
    Later([finish, script] { finish(script); });
}

void PurchaseService::Initialize(std::vector<ProductDefinition> products, StoreListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().listener = listener;
    S().initialized = false;
    S().inFlight.clear();
    // Raised before the job below is queued, so older jobs are dropped while this one carries the
    // new number. Transactions and queued scripts survive the restart.
    ++S().generation;
    if (S().initAnswer == InitAnswer::Never) return;
    Later([products = std::move(products)] {
        std::lock_guard<std::recursive_mutex> lock(S().mutex);
        // Read when the job runs, so a Detach in the meantime cancels the answer.
        StoreListener* l = S().listener;
        if (!l) return;
        if (S().initAnswer == InitAnswer::Fail) {
            l->OnInitializeFailed(S().initReason);
            return;
        }
        S().controller.products_.clear();
        for (const ProductDefinition& d : products) S().controller.products_.push_back(Describe(d));
        // Set before the callback, so the listener can already ask for a subscription's state
        // inside OnInitialized.
        S().initialized = true;
        l->OnInitialized(&S().controller, &S().extensions);
        // Transactions the game never finished come again at every start.
        for (size_t i = 0; i < S().transactions.size(); ++i)
            if (!S().transactions[i].completed) Deliver(i);
    });
}

void PurchaseService::Detach(StoreListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Only the current listener can detach itself; an earlier owner that goes away after a new
    // Initialize does not disconnect its successor.
    if (S().listener == listener) {
        S().listener = nullptr;
        S().initialized = false;
    }
}

void PurchaseService::SetInitAnswer(InitAnswer answer, InitializationFailureReason reason) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().initAnswer = answer;
    S().initReason = reason;
}

void PurchaseService::SetCatalogueEntry(std::string id, std::string price, std::string title, bool available) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    Product p{id, ProductType::Consumable, available, std::move(price), std::move(title)};
    S().catalogue[id] = p;
    // Products already registered are updated in place and keep their kind, so a pointer from
    // WithID sees the new price and title.
    for (auto& q : S().controller.products_)
        if (q.id == id) {
            q.availableToPurchase = p.availableToPurchase;
            q.localizedPriceString = p.localizedPriceString;
            q.localizedTitle = p.localizedTitle;
        }
}

void PurchaseService::ScriptPurchase(PurchaseScript script) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().purchases.push_back(script);
}

bool PurchaseService::Redeliver() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    if (S().transactions.empty()) return false;
    // Takes the newest transaction, completed or not. True means the delivery was queued; it still
    // needs a started service when the job runs.
    size_t last = S().transactions.size() - 1;
    Later([last] {
        std::lock_guard<std::recursive_mutex> lock(S().mutex);
        if (S().initialized) Deliver(last);
    });
    return true;
}

void PurchaseService::DeliverUnasked(std::string id) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    ProductDefinition d{id, ProductType::Consumable, {}};
    // A registered product lends its kind and price; an unknown id is treated as a consumable.
    if (const Product* p = S().controller.WithID(id)) {
        d.type = p->type;
        d.listedPrice = p->localizedPriceString;
    }
    S().transactions.push_back({{Describe(d), "T" + std::to_string(++S().nextTransaction)}, false});
    size_t index = S().transactions.size() - 1;
    Later([index] {
        std::lock_guard<std::recursive_mutex> lock(S().mutex);
        // If the service is not started by then, the transaction stays unfinished and the next
        // successful start delivers it.
        if (S().initialized) Deliver(index);
    });
}

std::vector<std::string> PurchaseService::Charged() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    std::vector<std::string> out;
    for (auto& t : S().transactions)
        if (t.completed) out.push_back(t.event.transactionId + " " + t.event.product.id);
    return out;
}

SubscriptionState PurchaseService::Subscription(std::string_view id) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    if (!S().initialized) return SubscriptionState::Unknown;
    LoadAccount();
    return S().subscriptions.count(std::string(id)) ? SubscriptionState::Active : SubscriptionState::Lapsed;
}

void PurchaseService::Lapse(std::string_view id) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    LoadAccount();
    // Writes the file only if the id was there. This works before the service has started, unlike
    // the query above.
    if (S().subscriptions.erase(std::string(id))) SaveAccount();
}

int PurchaseService::InFlight() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    return static_cast<int>(S().inFlight.size());
}

void PurchaseService::Reset() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().initAnswer = InitAnswer::Succeed;
    S().catalogue.clear();
    S().purchases.clear();
    S().controller.products_.clear();
    S().listener = nullptr;
    S().initialized = false;
    S().transactions.clear();
    S().inFlight.clear();
    S().nextTransaction = 0;
    S().subscriptions.clear();
    // Makes the next use read the account file again. Reset does not delete that file, so
    // subscriptions saved in it are active again after the next start.
    S().accountLoaded = false;
    // Raised, not set back to zero, so a job still queued from before cannot match a later
    // generation.
    ++S().generation;
}

}  // namespace eng::iap
