#pragma once
// MessagingService: push messaging (registration token, received messages) and the runtime
// permission it needs, as the analytics wrapper listens to them.
// - Main thread only; every answer comes later, on the main thread.
// - The run's service is in its engine's record (platform::services(engine).messaging()).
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
  // The token arrives soon after; messages whenever they come.
  virtual void subscribe(Listener listener) = 0;
  virtual void requestPermission(const std::string& permission,
                                 std::function<void(PermissionAnswer, const std::string& permission)> answer) = 0;
};

}  // namespace platform
