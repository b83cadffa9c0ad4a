#include "services/BannerManager.h"

namespace Vantrel::GameEngine {

void BannerManager::ShowBanner(BannerPosition) { Showing = true; }
void BannerManager::HideAllBanners() { Showing = false; }

}  // namespace Vantrel::GameEngine
