#pragma once
#include "engine/audio/audio_device.h"

namespace gr {
class NullAudio final : public AudioDevice {};
}  // namespace gr
