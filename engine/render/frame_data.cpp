/*
 * Resets a frame for refilling: the vectors are emptied but keep their capacity, while view, light
 * and stats return to their defaults.
 */
#include "engine/render/frame_data.h"

namespace gr {

void FrameData::clear() {
  hasCamera = false;
  time = 0.0f;
  view = {};
  light = {};
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadowInstances.clear();
  shadow.clear();
  skinned.clear();
  joints.clear();
  particles.clear();
  lines.clear();
  labels.clear();
  stats = {};
}

}  // namespace gr
