/*
 * Registers the AudioSource component type under the name "AudioSource".
 */
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace gr {
void registerAudioComponents() { ComponentRegistry::instance().add<AudioSource>("AudioSource"); }
}  // namespace gr
