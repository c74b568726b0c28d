/*
 * Collects the tagged station areas below its node and switches their triggers and visible
 * children as a group, and picks which equipment model stands at a station. awake has to fill
 * list_area before the group calls have any effect.
 */
#include "game/gym/Control_background.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/state/common.h"

using Ultility::common;

bool Control_background::isStationTag(const std::string& tag) {
  return tag == "boxing_area" || tag == "running_area" || tag == "swat_area" || tag == "lifting_area";
}

void Control_background::awake() {
  Instant = this;
  list_area.clear();
  for (gr::Node* child : node().children())
    if (isStationTag(child->tag())) list_area.push_back(child);
  if (list_area.empty()) scene().addBindError(node().path() + ": no station area below it");
}

void Control_background::start() { showStationModels(); }

void Control_background::showStationModel(gr::Node* group, int item) {
  if (!group) return;
  const auto& models = group->children();
  // Compares child positions with the item id, so the models must be in item order. An id with no
  // matching child hides them all.
  for (size_t i = 0; i < models.size(); ++i) models[i]->setActive(static_cast<int>(i) == item);
}

// The station panels redraw their own group when they open; until then the stored item shows.
void Control_background::showStationModels() {
  showStationModel(scene().findByName("list_item_lift"), common::save_item_lift);
  showStationModel(scene().findByName("list_item_run"), common::save_item_run);
  showStationModel(scene().findByName("list_item_box"), common::save_item_box);
}

void Control_background::onDestroy() {
  if (Instant == this) Instant = nullptr;
}

void Control_background::switchArea(gr::Node& area, bool on) {
  if (auto* c = area.getComponent<gr::Collider>()) c->setEnabled(on);
}

void Control_background::showArea(gr::Node& area, bool show) {
  for (gr::Node* child : area.children()) child->setActive(show);
}

void Control_background::enableColliderAllArea() {
  // Leaves each area as it was during the tutorial, neither switched on nor shown.
  if (common::isTutorial) return;
  for (gr::Node* area : list_area) {
    switchArea(*area, true);
    showArea(*area, true);
  }
}

// Only turns the triggers off; what the player sees of the areas is left to showAllArea.
void Control_background::visibleColliderAllArea() {
  for (gr::Node* area : list_area) switchArea(*area, false);
}

void Control_background::showAllArea(bool show) {
  for (gr::Node* area : list_area) showArea(*area, show);
}
