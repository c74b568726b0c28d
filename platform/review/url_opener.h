#pragma once
// UrlOpener: hands a link (a store page) to the system. The local one only logs and records:
// desktops have no store app, and a link is never given to a shell.
// - open() refuses anything but a "market://" or "https://" link made of URL characters, so a
//   text from a remote configuration cannot smuggle in a command or a local file.
// - The run's opener is in its engine's record; without one callers fall back to a
//   LoggingUrlOpener.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener();
  static bool acceptable(std::string_view url);

  // False (and a logged error) for a refused link.
  bool open(const std::string& url);

 protected:
  virtual void openAccepted(const std::string& url) = 0;
};

class LoggingUrlOpener : public UrlOpener {
 public:
  const std::vector<std::string>& opened() const { return opened_; }

 protected:
  void openAccepted(const std::string& url) override;

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
