// The installed() slots of the ad SDK interfaces and their out-of-line destructors.
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/second_network_sdk.h"

namespace platform {
namespace {
// Neither slot owns its SDK; each holds a plain pointer that the SDK's own base destructor clears.
MediationSdk* gMediation = nullptr;
SecondNetworkSdk* gSecond = nullptr;
}  // namespace

MediationSdk::~MediationSdk() { uninstall(); }
MediationSdk* MediationSdk::installed() { return gMediation; }
void MediationSdk::install() { gMediation = this; }
// Clears the slot only while it still points at this object: if B was installed after A,
// destroying A leaves B installed.
void MediationSdk::uninstall() {
  if (gMediation == this) gMediation = nullptr;
}

SecondBannerView::~SecondBannerView() = default;
SecondAppOpenAd::~SecondAppOpenAd() = default;

SecondNetworkSdk::~SecondNetworkSdk() { uninstall(); }
SecondNetworkSdk* SecondNetworkSdk::installed() { return gSecond; }
void SecondNetworkSdk::install() { gSecond = this; }
void SecondNetworkSdk::uninstall() {
  if (gSecond == this) gSecond = nullptr;
}

}  // namespace platform
