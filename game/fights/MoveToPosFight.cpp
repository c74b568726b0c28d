/*
 * Moves gym figures between their starting place and a spectator place around a fight. The static
 * forms walk the scene's roots on each call and apply the single-figure step to what they find, so
 * no list has to be kept up to date.
 */
#include "game/fights/MoveToPosFight.h"

#include "engine/core/content_fields.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

void MoveToPosFight::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("pos_visiter_slap", pos_visiter_slap);
  in.finish();
}

// Read once, before a fight moves the figure; this is the only place to return to.
void MoveToPosFight::awake() { pos_ori = node().localPosition(); }

std::vector<MoveToPosFight*> MoveToPosFight::all(const gr::Scene& scene) {
  std::vector<MoveToPosFight*> out;
  for (gr::Node* root : scene.roots()) root->getComponentsInChildren<MoveToPosFight>(out, true);
  return out;
}

void MoveToPosFight::showNotice(bool show) {
  if (gr::Node* notice = node().find("spin_notice")) notice->setActive(show);
}

void MoveToPosFight::gotoCherringSlap() {
  // A tween still running would drag the figure off the place set next.
  gr::tween::kill(node());
  node().setLocalPosition(pos_visiter_slap);
  showNotice(false);
}

void MoveToPosFight::continousAfterFight() {
  gr::tween::kill(node());
  node().setLocalPosition(pos_ori);
  // The spectator step does not touch this flag; goToBattleAll raises it and only the return
  // lowers it.
  isGotoBattle = false;
  showNotice(true);
}

void MoveToPosFight::gotoCherringSlapAll(const gr::Scene& scene) {
  for (MoveToPosFight* m : all(scene)) m->gotoCherringSlap();
}

void MoveToPosFight::continousAfterFightAll(const gr::Scene& scene) {
  for (MoveToPosFight* m : all(scene)) m->continousAfterFight();
}

void MoveToPosFight::goToBattleAll(const gr::Scene& scene) {
  for (MoveToPosFight* m : all(scene)) m->isGotoBattle = true;
}
