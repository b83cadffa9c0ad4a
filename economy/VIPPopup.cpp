#include "economy/VIPPopup.h"

#include "foundation/SaveData.h"

namespace Vantrel::GameEngine {

bool VIPPopup::AdsRemoved() { return SaveData::GetBoolSecure("VIP: Ads Removed", false); }
void VIPPopup::SetAdsRemoved(bool removed) { SaveData::SetBoolSecure("VIP: Ads Removed", removed); }

}  // namespace Vantrel::GameEngine
