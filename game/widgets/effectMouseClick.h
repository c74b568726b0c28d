#pragma once
// effectMouseClick: the tap effect. When created it scatters three copies of its particle
// picture around the tap (copy i of 1..3: whole-number offsets in [-30 + 10(i-1), 30 - 10(i-1)),
// scale 1 - 0.3 i, a random opacity in 0.2..0.8, each fading out in 1 s); the whole effect
// fades out in 1 s and is then destroyed.
// - spawn() is how the scene controller makes one: it instantiates the prefab
//   content/prefabs/effectMouseClick.json under the effect layer, under the finger.
// Scene-file fields: "picture" (path to the particle picture, an Image; default "picture").
#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

namespace gr {
class Image;
}

class effectMouseClick : public gr::Behaviour {
 public:
  static constexpr int kCopies = 3;
  static constexpr float kSeconds = 1.0f;

  gr::NodeLink picture{"picture"};

  // The effect layer's local point under a pointer (screen pixels, origin bottom-left) on a
  // canvas of `canvasSize` reference pixels drawn at `scale` screen pixels per reference pixel.
  static glm::vec2 localPoint(glm::vec2 pointer, float scale, glm::vec2 canvasSize);
  // A new tap effect under `layer` at the pointer; the scale comes from the layer's Canvas.
  // nullptr (logged) when the prefab cannot be built.
  static effectMouseClick* spawn(gr::Node& layer, glm::vec2 pointer);

  void awake() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  void addCopy(const gr::Node& templ, const gr::Image& image, int i);
};
