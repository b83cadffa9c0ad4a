#pragma once
// The advert banner's show/hide decisions, as the screens ask for them. So far only the
// decision flag: no banner advert is served yet.
namespace Vantrel::GameEngine {

enum class BannerPosition { Top = 0, Bottom = 1 };

class BannerManager {
public:
    // The last decision: a banner was allowed to show.
    static inline bool Showing = false;
    static void ShowBanner(BannerPosition position);
    static void HideAllBanners();
};

}  // namespace Vantrel::GameEngine
