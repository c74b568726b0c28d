/*
 * Stands in for a push service by posting each answer to the engine's job queue, so callbacks run
 * from a job. The jobs check alive_ before they use the object.
 */
#include "platform/analytics/local_messaging.h"

#include <random>

#include "engine/engine.h"

namespace platform {
namespace {

std::string freshToken() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device device;
  std::string token = "local:";
  // The alphabet has exactly 64 characters; the modulus must change with it.
  for (int i = 0; i < 40; ++i) token += kAlphabet[device() % 64];
  return token;
}

}  // namespace

LocalMessaging::LocalMessaging(gr::Engine& engine) : engine_(engine), token_(freshToken()) {}
LocalMessaging::~LocalMessaging() = default;

void LocalMessaging::subscribe(Listener listener) {
  // Copied here first, since the job below takes the original by move.
  listeners_.push_back(listener);
  std::weak_ptr<bool> alive = alive_;
  engine_.jobs().post([this, alive, listener = std::move(listener)] {
    if (!alive.expired() && listener.tokenReceived) listener.tokenReceived(token_);
  });
}

void LocalMessaging::requestPermission(const std::string& permission,
                                       std::function<void(PermissionAnswer, const std::string&)> answer) {
  std::weak_ptr<bool> alive = alive_;
  // answer_ is read when the job runs, not when permission is requested.
  engine_.jobs().post([this, alive, permission, answer = std::move(answer)] {
    if (!alive.expired() && answer) answer(answer_, permission);
  });
}

void LocalMessaging::deliver(const std::string& from) {
  std::weak_ptr<bool> alive = alive_;
  // listeners_ is read in the job, so a subscriber added before it runs also gets the message.
  engine_.jobs().post([this, alive, from] {
    if (alive.expired()) return;
    for (const Listener& l : listeners_)
      if (l.messageReceived) l.messageReceived(from);
  });
}

}  // namespace platform
