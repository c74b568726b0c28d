/*
 * Fades up to three scene lights between their day colours and a night level, and swaps the
 * camera's sky and fog between a day and a night set. deserialize() reads paths and skies, and
 * start() then fills only what was left empty, from the scene or the built-in pair. stepLights()
 * moves the fade by one count per call and reverses it at either end. changeSkyNight() is
 * independent of that fade: it touches only isNight and the camera. Both look their targets up
 * through the stored links on each call instead of keeping pointers.
 */
#include "game/widgets/ControlSkyBox.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/render/camera.h"
#include "engine/render/field_reader.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"

namespace {

// The day colours of the three gym lights, 0..255.
constexpr double kDay[ControlSkyBox::kLights][3] = {{255, 245, 218}, {255, 233, 170}, {255, 233, 170}};

// A built-in pair for scenes that give none: the gym's blue day and a deep evening.
const ControlSkyBox::SkyMaterial kDefaultDay{{0.36f, 0.62f, 0.98f}, {0.80f, 0.91f, 1.0f}, {0.80f, 0.91f, 1.0f}};
const ControlSkyBox::SkyMaterial kDefaultNight{{0.04f, 0.05f, 0.16f}, {0.20f, 0.16f, 0.36f}, {0.14f, 0.12f, 0.26f}};

template <class T>
void collect(const gr::Scene& scene, std::vector<T*>& out) {
  for (const gr::Node* root : scene.roots()) root->getComponentsInChildren<T>(out, true);
}

}  // namespace

// An index outside the table uses the nearest light, so 7 reads light 2. Light 1 gives 255, 233,
// 170 over 255, about (1, 0.914, 0.667).
glm::vec3 ControlSkyBox::dayColor(int i) {
  const auto& d = kDay[std::clamp(i, 0, kLights - 1)];
  return glm::vec3(static_cast<float>(d[0] / 255.0), static_cast<float>(d[1] / 255.0),
                   static_cast<float>(d[2] / 255.0));
}

glm::vec3 ControlSkyBox::colorAt(int i, bool dimming, double count) {
  const auto& d = kDay[std::clamp(i, 0, kLights - 1)];
  glm::vec3 c;
  for (int k = 0; k < 3; ++k) {
    // Linear in count: dimming starts at the day value and reaches kNight at kDimFrames, while
    // brightening runs back over kBrightenFrames. Halfway through dimming, a channel sits midway
    // between its day value and kNight.
    const double v = dimming ? (d[k] - (d[k] - kNight) * count / kDimFrames) / 255.0
                             : std::min(1.0, (kNight + (d[k] - kNight) * count / kBrightenFrames) / 255.0);
    c[k] = static_cast<float>(std::max(0.0, v));
  }
  return c;
}

void ControlSkyBox::stepLights() {
  ++count_frame;
  // The red channel alone decides the phase; doubles keep 100000 steps exact.
  const double red = colorAt(0, isDimming, count_frame).r * 255.0;
  // Every channel covers the same fraction of its own range at a given count, so all reach their
  // end together and light 0's red can stand for them. The 1e-3 margin absorbs the rounding from
  // colorAt() returning floats.
  const bool turn = isDimming ? red <= kNight + 1e-3 : red >= kDay[0][0] - 1e-3;
  const std::vector<gr::Light*> bound = boundLights();
  for (size_t i = 0; i < bound.size(); ++i) bound[i]->color = colorAt(static_cast<int>(i), isDimming, count_frame);
  // The end colour is already on the lights here. Restarting the count at 0 makes the next step
  // leave from that same colour, without a jump.
  if (turn) {
    isDimming = !isDimming;
    count_frame = 0;
  }
}

void ControlSkyBox::changeSkyNight(bool night) {
  // Recorded before the camera lookup, so the flag changes even when there is no camera to
  // repaint.
  isNight = night;
  gr::Camera* cam = boundCamera();
  if (!cam) return;
  const size_t index = night ? 1 : 0;
  // The built-in pair covers a call made before start() has completed the list.
  const SkyMaterial& sky = index < skies.size() ? skies[index] : (night ? kDefaultNight : kDefaultDay);
  cam->skyTop = sky.top;
  cam->skyHorizon = sky.horizon;
  cam->fogColor = sky.fog;
}

std::vector<gr::Light*> ControlSkyBox::boundLights() const {
  std::vector<gr::Light*> out;
  for (const gr::NodeLink& link : lights)
    if (gr::Node* n = link.get(node()))
      if (auto* l = n->getComponent<gr::Light>()) out.push_back(l);
  return out;
}

gr::Camera* ControlSkyBox::boundCamera() const {
  // A named camera that can't be found gives nullptr; the search through the scene is only for an
  // empty path.
  if (!camera.path().empty()) {
    gr::Node* n = camera.get(node());
    return n ? n->getComponent<gr::Camera>() : nullptr;
  }
  std::vector<gr::Camera*> all;
  collect(scene(), all);
  return all.empty() ? nullptr : all.front();
}

void ControlSkyBox::deserialize(const nlohmann::json& data) {
  if (!data.is_object()) return;
  // Problems are gathered and thrown together at the end, so one bad field doesn't keep the others
  // from being read.
  std::string errors;
  if (auto it = data.find("lights"); it != data.end()) {
    if (it->is_array() && it->size() <= kLights &&
        std::all_of(it->begin(), it->end(), [](auto& p) { return p.is_string(); }))
      for (const auto& p : *it) lights.emplace_back(p.template get<std::string>());
    else
      errors += "field 'lights' expects up to three path strings";
  }
  if (auto it = data.find("camera"); it != data.end()) {
    if (it->is_string())
      camera.setPath(it->get<std::string>());
    else
      errors += std::string(errors.empty() ? "" : "; ") + "field 'camera' expects a path string";
  }
  if (auto it = data.find("skies"); it != data.end() && it->is_array()) {
    const SkyMaterial fallback[2] = {kDefaultDay, kDefaultNight};
    for (size_t i = 0; i < it->size(); ++i) {
      // Entry 0 falls back to the day set, and every later entry to the night set.
      const SkyMaterial& def = fallback[std::min<size_t>(i, 1)];
      gr::FieldReader in((*it)[i]);
      // Read ahead of the push because it doubles as the fog colour when the entry has no "fog".
      const glm::vec3 horizon = in.color3("horizon", def.horizon);
      skies.push_back({in.color3("top", def.top), horizon, in.color3("fog", in.has("fog") ? def.fog : horizon)});
      try {
        in.finish();
      } catch (const std::exception& e) {
        errors += std::string(errors.empty() ? "" : "; ") + "skies[" + std::to_string(i) + "]: " + e.what();
      }
    }
  } else if (it != data.end()) {
    errors += std::string(errors.empty() ? "" : "; ") + "field 'skies' expects an array";
  }
  if (!errors.empty()) throw std::runtime_error(errors);
}

void ControlSkyBox::awake() {
  if (!Instance) Instance = this;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void ControlSkyBox::start() {
  // No day sky given: the camera's own, so the night can always be undone.
  if (skies.empty()) {
    const gr::Camera* cam = boundCamera();
    skies.push_back(cam ? SkyMaterial{cam->skyTop, cam->skyHorizon, cam->fogColor} : kDefaultDay);
  }
  // Must follow the day entry: changeSkyNight() reads index 0 as day and 1 as night.
  if (skies.size() < 2) skies.push_back(kDefaultNight);
  if (!lights.empty()) return;
  // No lights named: take the scene's first three, by path so a destroyed one is never used.
  std::vector<gr::Light*> all;
  collect(scene(), all);
  for (size_t i = 0; i < all.size() && i < kLights; ++i) lights.emplace_back("/" + all[i]->node().path());
}

void ControlSkyBox::onDestroy() {
  // Only the registered instance clears the pointer; destroying another one leaves it in place.
  if (Instance == this) Instance = nullptr;
}

void ControlSkyBox::registerAutomation(gr::automation::Registry& registry) {
  using C = ControlSkyBox;
  auto c = registry.controller("ControlSkyBox", &C::Instance);
  GR_REGISTER_FIELDS(c, CONTROLSKYBOX_FIELDS);
  c.field("isNight", [](C& s) { return s.isNight; });
  c.field("lightColors", [](C& s) {
    std::vector<std::vector<float>> out;
    for (gr::Light* l : s.boundLights()) out.push_back({l->color.r, l->color.g, l->color.b});
    return out;
  });
  c.method("changeSkyNight", &C::changeSkyNight);
}
