/*
 * Builds both simulated SDKs over one network and records the latest instance for installed().
 */
#include "platform/ads/local_ads.h"

namespace platform {
namespace {

LocalAds* gInstalled = nullptr;

AdSettings readSettings(const std::string& file) {
  AdSettings settings;
  loadAdSettings(file, settings);
  return settings;
}

}  // namespace

LocalAds::LocalAds(gr::Engine& engine, AdSettings settings)
    : network_(engine, std::move(settings)), mediation_(network_), second_(network_) {
  gInstalled = this;
}

LocalAds::LocalAds(gr::Engine& engine, const std::string& settingsFile) : LocalAds(engine, readSettings(settingsFile)) {}

LocalAds::~LocalAds() {
  // A later instance may have taken the slot; destroying an older one must leave it registered.
  if (gInstalled == this) gInstalled = nullptr;
}

LocalAds* LocalAds::installed() { return gInstalled; }

}  // namespace platform
