/*
 * Holds the settings, random source, timers and overlay that the simulated ad SDKs work through.
 * Setting a timer also makes sure the overlay exists, because the overlay's update advances the
 * clock and a timer would otherwise wait forever. The overlay is found or created on demand, and
 * overlayGone clears the pointer when that component goes away.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "platform/ads/ad_overlay.h"

namespace platform {

LocalAdNetwork::LocalAdNetwork(gr::Engine& engine, AdSettings settings)
    : engine_(engine), settings_(std::move(settings)), rng_(settings_.simulation.seed) {}

LocalAdNetwork::~LocalAdNetwork() {
  if (!overlay_) return;
  overlay_->closeFullScreen();  // gives the engine its pause state back
  // Detach first, so the overlay no longer refers to this network while its node is destroyed.
  overlay_->attach(nullptr);
  overlay_->node().destroy();
}

LocalAdNetwork::TimerId LocalAdNetwork::after(double seconds, std::function<void()> fn) {
  const TimerId id = clock_.after(seconds, std::move(fn));
  overlay();  // the overlay's update is what runs the clock
  return id;
}

void LocalAdNetwork::cancel(TimerId id) { clock_.cancel(id); }

bool LocalAdNetwork::drawFill() {
  // The ends skip the random source, so a fill of 0 or 1 uses up no draw; at 0.25 a draw of 0.1
  // fills and 0.3 does not.
  const double fill = std::clamp(settings_.simulation.fill, 0.0, 1.0);
  if (fill >= 1.0) return true;
  if (fill <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < fill;
}

std::string LocalAdNetwork::drawNetwork() {
  const auto& list = settings_.simulation.networks;
  // An empty list must return here: size() - 1 would wrap around to a huge index.
  if (list.empty()) return "LocalBidding";
  return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng_)];
}

AdCreative LocalAdNetwork::drawCreative() {
  const auto& list = settings_.simulation.creatives;
  if (list.empty()) return AdCreative{"健身房大亨"};
  return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng_)];
}

std::string LocalAdNetwork::nextCreativeId() { return "creative-" + std::to_string(++creativeIds_); }

AdOverlay& LocalAdNetwork::overlay() {
  if (overlay_) return *overlay_;
  // A content file of persistent service nodes may hold the overlay canvas already.
  if (gr::Node* found = engine_.scene().findByName(AdOverlay::kNodeName); found && !found->destroyed()) {
    if (auto* existing = found->getComponent<AdOverlay>()) {
      overlay_ = existing;
      overlay_->attach(this);
      return *overlay_;
    }
  }
  gr::Node& root = engine_.scene().createNode(AdOverlay::kNodeName);
  root.setPersistent(true);
  auto& canvas = root.addComponent<gr::Canvas>();
  canvas.sortOrder = AdOverlay::kSortOrder;
  overlay_ = &root.addComponent<AdOverlay>();
  overlay_->attach(this);
  return *overlay_;
}

void LocalAdNetwork::overlayGone(AdOverlay* overlay) {
  // A report from an older overlay must not clear the pointer to a newer one.
  if (overlay_ != overlay) return;
  overlay_ = nullptr;
}

}  // namespace platform
