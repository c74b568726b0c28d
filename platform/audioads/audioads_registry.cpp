// The out-of-line destructors of the audio-ad interfaces.
#include "platform/audioads/audio_ad_plugin.h"
#include "platform/audioads/icon_ad_sdk.h"

namespace platform {

const char* toString(AudioAdFormat format) { return format == AudioAdFormat::Rewarded ? "rewarded" : "skippable"; }

AudioAdPlugin::~AudioAdPlugin() = default;

IconAdPlacement::~IconAdPlacement() = default;

IconAdSdk::~IconAdSdk() = default;

}  // namespace platform
