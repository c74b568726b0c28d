#pragma once
// Control_background: the list of the four station areas (its node's children tagged
// "boxing_area", "running_area", "swat_area", "lifting_area"), switched together when an
// activity starts and ends.
// - An area is a trigger collider on the node; its children are what the player sees of it.
// - enableColliderAllArea() switches every area on and shows it, except during the tutorial.
// - When it starts it shows the equipped item's model at each station ("list_item_lift",
//   "list_item_run", "list_item_box", optional; one child per item), before any panel opened.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr {
class Collider;
}

class Control_background : public gr::Behaviour {
 public:
  static inline Control_background* Instant = nullptr;

  std::vector<gr::Node*> list_area;  // the station areas, in scene order

  void enableColliderAllArea();
  void visibleColliderAllArea();
  void showAllArea(bool show);

  // One area: the trigger on or off, and its visible children shown or hidden.
  static void switchArea(gr::Node& area, bool on);
  static void showArea(gr::Node& area, bool show);
  static bool isStationTag(const std::string& tag);
  // Of a station's model group, only child `item` shows (a group may be null).
  static void showStationModel(gr::Node* group, int item);
  void showStationModels();

  void awake() override;
  void start() override;
  void onDestroy() override;
};
