#pragma once
// ControlSkyBox: the gym's sky and its light cycle. One per scene, published in Instance.
// - The lights dim slowly from their day colours to 10/255 per channel over 100000 frames
//   (about 28 minutes at 60 fps), then brighten back in 200 frames, and so on; the count is
//   in frames, not seconds, as the gym has always done.
//   dimming:    channel = (day - (day - 10) * count_frame / 100000) / 255
//   brightening: channel = min(1, (10 + (day - 10) * count_frame / 200) / 255)
//   The phase turns when the first light's red reaches 10/255 (dimming) or its day value
//   (brightening); count_frame then starts again from 0.
// - Light i (0..2) has the day colour (255, 245, 218), (255, 233, 170), (255, 233, 170).
// - changeSkyNight(night) puts sky material 1 (night) or 0 (day) on the camera's sky.
// Scene-file fields: "lights" (up to three paths to Light nodes; default: the scene's first
//   three Lights), "camera" (path to the Camera node; default: the scene's first Camera),
//   "skies" ([{"top": colour, "horizon": colour, "fog": colour}, ...]: day, night; no day
//   sky: the camera's own at start; no night sky: a built-in deep evening; no fog: the horizon).
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

namespace gr {
class Camera;
class Light;
namespace automation {
class Registry;
}
}  // namespace gr

class ControlSkyBox : public gr::Behaviour {
 public:
  static inline ControlSkyBox* Instance = nullptr;
  static constexpr int kLights = 3;
  static constexpr double kDimFrames = 100000.0;
  static constexpr double kBrightenFrames = 200.0;
  static constexpr double kNight = 10.0;

  struct SkyMaterial {
    glm::vec3 top;
    glm::vec3 horizon;
    glm::vec3 fog;
  };

  std::vector<gr::NodeLink> lights;
  gr::NodeLink camera;
  std::vector<SkyMaterial> skies;
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROLSKYBOX_FIELDS(X) \
  X(int, count_frame, 0)        \
  X(bool, isDimming, true)
  CONTROLSKYBOX_FIELDS(GR_DECLARE_FIELD)
  bool isNight = false;

  void changeSkyNight(bool night);
  // One frame of the light cycle (update calls it).
  void stepLights();
  // Light i's colour at `count` frames into a phase (i is clamped to 0..2).
  static glm::vec3 colorAt(int i, bool dimming, double count);
  static glm::vec3 dayColor(int i);

  void awake() override;
  void start() override;
  void update() override { stepLights(); }
  void onDestroy() override;
  void deserialize(const nlohmann::json& data) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  std::vector<gr::Light*> boundLights() const;
  gr::Camera* boundCamera() const;
};
