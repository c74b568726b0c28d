// The installed() slots of the audio-ad interfaces and their out-of-line destructors.
#include "platform/audioads/audio_ad_plugin.h"
#include "platform/audioads/icon_ad_sdk.h"

namespace platform {
namespace {
// Not owned: each slot points at an object that lives elsewhere and clears the slot when it goes.
AudioAdPlugin* gPlugin = nullptr;
IconAdSdk* gIconSdk = nullptr;
}  // namespace

const char* toString(AudioAdFormat format) {
  return format == AudioAdFormat::Rewarded ? "rewarded" : "skippable";
}

AudioAdPlugin::~AudioAdPlugin() { uninstall(); }
AudioAdPlugin* AudioAdPlugin::installed() { return gPlugin; }
void AudioAdPlugin::install() { gPlugin = this; }
void AudioAdPlugin::uninstall() {
  // If A installs itself and then B does, destroying A must leave B in place. The test also makes
  // a repeated uninstall() harmless.
  if (gPlugin == this) gPlugin = nullptr;
}

IconAdPlacement::~IconAdPlacement() = default;

IconAdSdk::~IconAdSdk() { uninstall(); }
IconAdSdk* IconAdSdk::installed() { return gIconSdk; }
void IconAdSdk::install() { gIconSdk = this; }
void IconAdSdk::uninstall() {
  if (gIconSdk == this) gIconSdk = nullptr;
}

}  // namespace platform
