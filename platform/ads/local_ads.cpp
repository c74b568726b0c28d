/*
 * Builds the simulated ad networks from ready settings or from a settings file, handing both SDKs
 * the same network, which therefore has to be constructed first.
 */
#include "platform/ads/local_ads.h"

namespace platform {
namespace {

AdSettings readSettings(const std::string& file) {
  AdSettings settings;
  loadAdSettings(file, settings);
  return settings;
}

}  // namespace

LocalAds::LocalAds(gr::Engine& engine, AdSettings settings)
    : network_(engine, std::move(settings)), mediation_(network_), second_(network_) {}

LocalAds::LocalAds(gr::Engine& engine, const std::string& settingsFile)
    : LocalAds(engine, readSettings(settingsFile)) {}

LocalAds::~LocalAds() = default;

}  // namespace platform
