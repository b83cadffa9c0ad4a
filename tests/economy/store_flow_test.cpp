// The store popup opened for lack of gems, a gem pack bought through it, and the store screen's
// packs at their catalogue prices, headless.
#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

// Each test runs the real game headless on a fresh temporary folder, driven by a script whose
// lines name the frame they act on, and then judges the printed log or the dumped screen. Here the
// popup opens over the shop, one gem pack is bought and the same transaction is delivered again.
// The save starts with 5 gems, so 5 + 25 = 30 shows the repeat paid nothing; a second payment
// would give 55. The shield press comes after Back, on the shop underneath, and with 0 coins it
// buys nothing.
TEST(StoreFlow, APopupGemPackIsBoughtOnceAndClosesToTheShop) {
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "s.txt") << testsupport::kAgeGate
                                        << "@5 shop open\n"
                                           "@40 shop popup\n"
                                           "@80 press MenuManager/PurchasesPopup/Panel/Window/Pack7/Buy\n"
                                           "@82 iap redeliver\n"
                                           "@90 press MenuManager/PurchasesPopup/Panel/Window/Back\n"
                                           "@130 press MenuManager/MenuShop/Panel/Window/Shield/Buy\n"
                                           "@170 shop state\n";
    auto r = testsupport::RunGame("--headless --start-scene main --data " + (dir.Path() / "d").string() + " --script " +
                                  (dir.Path() / "s.txt").string() + " --frames 180");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("IAP: Purchasing product asychronously: 'trotwhistlegems1'"), std::string::npos);
    EXPECT_NE(r.output.find("Shop: coins 0, gems 30, shields 0"), std::string::npos) << r.output;
}

// The store reports each pack at the price the catalogue lists it for, and the rows show those.
TEST(StoreFlow, TheStoreScreenShowsEachPackAtItsCataloguePrice) {
    testsupport::TempDir dir;
    auto r = testsupport::RunScript(dir.Path() / "s.txt", std::string(testsupport::kAgeGate) + "@5 shop store\n",
                                    dir.Path() / "d", dir.Path() / "dump.json", 90);
    // Fatal, because the loop below reads the dump, which means nothing if the run failed.
    ASSERT_EQ(r.code, 0) << r.output;
    // Index i holds the price of row Pack(i+1), so the order must follow the rows on screen.
    const char* prices[] = {"0.99", "3.99", "5.99", "0.99", "3.99", "5.99", "0.99", "0.99", "0.99", "0.99"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(testsupport::TextOf(r.dump, "MenuManager/MenuPurchases/Panel/Window/Pack" + std::to_string(i + 1) + "/Price"),
                  std::string("\xC2\xA3") + prices[i])
            << "pack " << i + 1;
}

// The balance starts 647 below the largest 32-bit signed value, 2147483647, and the first coin
// pack adds 6000. The plain sum, 2147489000, would overflow, so the balance has to stop at the
// limit. The script sets the coins before it opens the store and buys.
TEST(StoreFlow, ACoinPackBoughtNearTheLargestBalanceStopsThere) {
    testsupport::TempDir dir;
    std::ofstream(dir.Path() / "s.txt") << testsupport::kAgeGate
                                        << "@5 savedata coins 2147483000\n"
                                           "@6 shop store\n"
                                           "@60 press MenuManager/MenuPurchases/Panel/Window/Pack1/Buy\n"
                                           "@120 shop state\n";
    auto r = testsupport::RunGame("--headless --start-scene main --data " + (dir.Path() / "d").string() + " --script " +
                                  (dir.Path() / "s.txt").string() + " --frames 130");
    EXPECT_EQ(r.code, 0) << r.output;
    // Gems still at the starting 5 show that the coins cut off at the limit are not paid out in
    // another currency.
    EXPECT_NE(r.output.find("Shop: coins 2147483647, gems 5"), std::string::npos) << r.output;
}

}  // namespace
