#pragma once
// MessagingService: push messaging (registration token, received messages) and the runtime
// permission it needs, as the analytics wrapper listens to them.
// - Main thread only; every answer comes later, on the main thread.
// - installed(): the one service of the run; nullptr when there is none.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };
const char* toString(PermissionAnswer answer);
std::optional<PermissionAnswer> permissionAnswerFromString(std::string_view text);

class MessagingService {
 public:
  struct Listener {
    std::function<void(const std::string& token)> tokenReceived;
    std::function<void(const std::string& from)> messageReceived;
  };

  virtual ~MessagingService();
  static MessagingService* installed();

  // The token arrives soon after; messages whenever they come.
  virtual void subscribe(Listener listener) = 0;
  virtual void requestPermission(const std::string& permission,
                                 std::function<void(PermissionAnswer, const std::string& permission)> answer) = 0;

 protected:
  void install();
  void uninstall();
};

}  // namespace platform
