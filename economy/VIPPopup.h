#pragma once
// The VIP pass. So far only the state the base screen and the adverts read.
namespace Vantrel::GameEngine {

class VIPPopup {
public:
    static inline bool Subscribed = false;
    static inline bool AdsRemoved = false;
    static inline bool DoubleCoins = false;
};

}  // namespace Vantrel::GameEngine
