#pragma once
// InGameAdBoard: an ad board on a gym wall, showing simulated creatives in turn (a glowing
// screen in the creative's colours, an icon, a Chinese title and slogan).
// - The remote switch InGame_ad_on_off is read every frame: off hides the board's "Display"
//   child (the board itself stays enabled, so it comes back when the switch does).
// - hideAll()/showAll() are the scene controller's operations over every board; a board hidden
//   that way stays hidden until shown again, whatever the switch says.
// - Bad creatives (no slogan, unknown colour) are logged with the board's name and skipped;
//   with none left the built-in creatives are used.
// Prefab: content/prefabs/InGameAdBoard.json; the front faces the board's local +Z.
// Scene-file fields: "interval" (seconds per creative), "startIndex" (default: the board's
// place in the scene, so neighbours differ), "creatives":
// [{"title": "...", "slogan": "...", "colors": ["#RRGGBB", "#RRGGBB"], "icon": "prim/star",
//   "iconScale": 1}].
// Children it drives (optional, by name under "Display"): "Screen", "Stripe", "Icon",
// "Title", "Slogan", "Lamp".
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class InGameAdBoard : public gr::Behaviour {
 public:
  struct Creative {
    std::string title;
    std::string slogan;
    glm::vec4 primary{1.0f};
    glm::vec4 secondary{1.0f};
    std::string icon = "prim/star";
    float iconScale = 1.0f;  // props come at real size, primitives at 1 m
  };
  static const std::vector<Creative>& defaultCreatives();

  static constexpr float kMinInterval = 1.0f;
  static constexpr float kIconSpinDegrees = 45.0f;  // the icon turns slowly: the eye finds the board

  float interval = 8.0f;
  std::vector<Creative> creatives;

  int currentIndex() const { return index_; }
  const Creative& current() const;
  void showCreative(int index);  // wraps around
  // The board's picture is up: the switch is on and the scene controller did not hide it.
  bool displayed() const;

  // Every board of the scene, in creation order.
  static const std::vector<InGameAdBoard*>& all();
  static void hideAll();
  static void showAll();

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onDestroy() override;
  void update() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void applyVisibility();
  void paint();

  gr::Node* display_ = nullptr;
  gr::Node* icon_ = nullptr;
  glm::vec3 iconScale_{1.0f};
  float spin_ = 0.0f;
  int index_ = -1;  // -1: the board's place among the scene's boards
  float shownFor_ = 0.0f;
  bool hiddenByScene_ = false;
};
