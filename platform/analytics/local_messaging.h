#pragma once
// LocalMessaging: push messaging of desktop runs and tests. A subscriber gets a fresh
// registration token at the next job step; deliver() hands it a message, as a push would.
// Permission requests are answered with the configured answer (granted unless told otherwise).
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/messaging_service.h"

namespace gr {
class Engine;
}

namespace platform {

class LocalMessaging final : public MessagingService {
 public:
  explicit LocalMessaging(gr::Engine& engine);
  ~LocalMessaging() override;
  LocalMessaging(const LocalMessaging&) = delete;
  LocalMessaging& operator=(const LocalMessaging&) = delete;

  void subscribe(Listener listener) override;
  void requestPermission(const std::string& permission,
                         std::function<void(PermissionAnswer, const std::string&)> answer) override;

  // -- tests and automation
  void deliver(const std::string& from);  // a message from `from` reaches every subscriber
  void setPermissionAnswer(PermissionAnswer answer) { answer_ = answer; }
  const std::string& token() const { return token_; }

 private:
  gr::Engine& engine_;
  std::string token_;
  std::vector<Listener> listeners_;
  PermissionAnswer answer_ = PermissionAnswer::Granted;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
