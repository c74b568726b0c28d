// The out-of-line destructors of the ad SDK interfaces.
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/second_network_sdk.h"

namespace platform {

MediationSdk::~MediationSdk() = default;

SecondBannerView::~SecondBannerView() = default;
SecondAppOpenAd::~SecondAppOpenAd() = default;

SecondNetworkSdk::~SecondNetworkSdk() = default;

}  // namespace platform
