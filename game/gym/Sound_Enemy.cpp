/*
 * Sends the opponent's clip ids to the audio device while the sound switch is on. The first
 * component to wake claims Instance, which the static play and the automation entries go through.
 */
#include "game/gym/Sound_Enemy.h"

#include "engine/audio/audio_device.h"
#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "game/state/common.h"

using Ultility::common;

void Sound_Enemy::awake() {
  if (!Instance) Instance = this;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// A duplicate that never claimed Instance leaves the working one in place.
void Sound_Enemy::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Sound_Enemy::playSound(const std::string& clip) {
  if (!common::isSound || clip.empty()) return;
  engine().audio().play(gr::AudioPlayer::Opponent, clip);
}

void Sound_Enemy::registerAutomation(gr::automation::Registry& registry) {
  auto c = registry.controller("Sound_Enemy", &Sound_Enemy::Instance);
  c.method("playSound", &Sound_Enemy::playSound);
  c.method("playSoundNow", &Sound_Enemy::playSoundNow);
}
