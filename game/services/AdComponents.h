#pragma once
// Registers the ad types with the component registry, by the names the content files use:
// "AdManager", "ChangeBannerMrec", and "AdOverlay" (the simulated networks' canvas). Idempotent.
namespace Vondra {
void registerAdComponents();
}
