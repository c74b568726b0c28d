#pragma once
// The sound catalogue: every sound the game can play, by the id game code names it with
// (the clip_... fields), with its kind, length and recipe. The recipes live in
// sound_effects.cpp and music_tracks.cpp; the catalogue itself is constant data.
//
// Effects: clip_button clip_victory clip_victory2 clip_victory3 clip_lose clip_slap
//   clip_big_slap clip_hit clip_big_hit clip_att_miss clip_nockout clip_finish_him clip_jump
//   clip_toilet clip_lift clip_squat clip_punch clip_punch2 clip_treadmill clip_coin
//   clip_upgrade clip_eating clip_love_protein clip_footstep clip_exit clip_person_view
//   clip_smile clip_audio_ad (the simulated audio ads' spot)
// Music (loops): clip_background_training clip_background_training2 clip_background_fighting
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace gr {

enum class SoundKind { Effect, Music };

struct SoundSpec {
  const char* id;
  SoundKind kind;
  float seconds;  // music: one loop
  float peak;     // loudness after normalising, of full scale
  void (*compose)(SynthBuffer&);
};

const std::vector<SoundSpec>& soundCatalog();
const SoundSpec* findSound(std::string_view id);
// Renders a sound; the same spec always gives the same samples.
PcmBuffer synthesize(const SoundSpec& spec);

}  // namespace gr
