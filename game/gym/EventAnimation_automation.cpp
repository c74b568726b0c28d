// EventAnimation as the automation protocol names it.
#include "engine/automation/registry.h"
#include "game/gym/EventAnimation.h"

// Binds protocol names to members of EventAnimation through pointers to members, so nothing is
// read or called while this runs. Each string is the name a script uses, so renaming a C++ member
// is harmless but changing a string breaks the scripts that use it.
void EventAnimation::registerAutomation(gr::automation::Registry& registry) {
  using E = EventAnimation;
  // The registry gets the address of the Instants pointer and not its present value, so
  // registering does not need a character to exist yet.
  auto c = registry.controller("EventAnimation", &E::Instants);
  c.field("isPlayer", &E::isPlayer);
  c.field("list_rate_InCome_And_Exp_level", &E::list_rate_InCome_And_Exp_level);
  c.field("list_rate_Attack_level", &E::list_rate_Attack_level);
  c.field("list_rate_HP_level", &E::list_rate_HP_level);
  c.field("scale_training", &E::scale_training);
  c.field("gold_need_update", &E::gold_need_update);
  c.field("list_rank_level", &E::list_rank_level);
  c.field("Unit_Exp", &E::Unit_Exp);
  c.field("Unit_InCome", &E::Unit_InCome);
  c.field("Unit_HP", &E::Unit_HP);
  c.field("Unit_Dame", &E::Unit_Dame);
  c.field("is_start_count_no_touch", &E::is_start_count_no_touch);
  c.field("count_no_touch", &E::count_no_touch);
  // The methods bound from here on are the ones the game itself uses, with their full effects: one
  // endOfAnimation call credits a whole loop, and an upgrade call spends coins and stores the new
  // level.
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
