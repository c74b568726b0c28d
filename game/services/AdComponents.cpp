/*
 * Hands three component types to the process-wide component registry, so that content can create
 * them by name; their behaviour is defined elsewhere.
 */
#include "game/services/AdComponents.h"

#include "engine/scene/component.h"
#include "game/services/AdManager.h"
#include "game/services/ChangeBannerMrec.h"
#include "platform/ads/ad_overlay.h"

namespace Vondra {

void registerAdComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<AdManager>("AdManager");
  registry.add<::ChangeBannerMrec>("ChangeBannerMrec");
  registry.add<platform::AdOverlay>("AdOverlay");
}

}  // namespace Vondra
