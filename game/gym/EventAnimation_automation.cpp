// EventAnimation as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/EventAnimation.h"

// Called from awake by a player instance. The quoted names are what automation clients use, so
// renaming a method in C++ should leave its string alone.
void EventAnimation::registerAutomation(gr::automation::Registry& registry) {
  using E = EventAnimation;
  // The address of Instants is passed, not its value, because onDestroy sets that pointer to null.
  auto c = registry.controller("EventAnimation", &E::Instants);
  GR_REGISTER_FIELDS(c, EVENTANIMATION_FIELDS);
  // Unlike the fields, methods are listed by hand, so a new one stays unknown to automation until
  // it gets a line here. These calls act on the real game state: endOfAnimation, for example,
  // credits coins and stores progress.
  c.method("endOfAnimation", &E::endOfAnimation);
  c.method("updateInfoPlayer", &E::updateInfoPlayer);
  c.method("StartDrawPlayer", &E::StartDrawPlayer);
  c.method("addItemEarn", &E::addItemEarn);
  c.method("addItemHP", &E::addItemHP);
  c.method("onTouchUpdateLift", &E::onTouchUpdateLift);
  c.method("onTouchUpdateSwat", &E::onTouchUpdateSwat);
  c.method("onTouchUpdateRun", &E::onTouchUpdateRun);
  c.method("onTouchUpdateBoxing", &E::onTouchUpdateBoxing);
  c.method("CheckShowTutorialUpdateFreeItem", &E::CheckShowTutorialUpdateFreeItem);
  c.method("startCountTimeNoTouchInTraining", &E::startCountTimeNoTouchInTraining);
  c.method("stopCountTimeNoTouchInTraining", &E::stopCountTimeNoTouchInTraining);
  c.method("endOfAnimationJump", &E::endOfAnimationJump);
  c.method("SfxSupper", &E::SfxSupper);
  c.method("soundStepRunMain", &E::soundStepRunMain);
  c.method("soundRunTraining", &E::soundRunTraining);
  c.method("throwBaseBall", &E::throwBaseBall);
  c.method("StrikeBall", &E::StrikeBall);
  c.method("HammerEvent", &E::HammerEvent);
  c.method("EndSuperHummer", &E::EndSuperHummer);
  c.method("prepareTrainingTables", &E::prepareTrainingTables);
}
