/*
 * Checks a link before handing it on: open() refuses and logs what acceptable() rejects, and
 * passes the rest to the subclass's openAccepted(). The logging subclass only records it.
 */
#include "platform/review/url_opener.h"

#include "engine/core/log.h"

namespace platform {
namespace {

constexpr const char* kLog = "url";

bool urlChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Spaces, quotes, semicolons, backslashes and non-ASCII bytes are not in this list, so a link
  // must carry them percent-encoded.
  return std::string_view("-._~:/?#@!&=+,%").find(c) != std::string_view::npos;
}

}  // namespace

UrlOpener::~UrlOpener() = default;

bool UrlOpener::acceptable(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("market://"))
    rest = url.substr(9);
  else if (url.starts_with("https://"))
    rest = url.substr(8);
  else
    return false;
  if (rest.empty()) return false;
  for (char c : rest)
    if (!urlChar(c)) return false;
  return true;
}

bool UrlOpener::open(const std::string& url) {
  if (!acceptable(url)) {
    gr::log::error(kLog, "Failed to open URL '" + url + "': only market:// and https:// links are opened");
    return false;
  }
  openAccepted(url);
  return true;
}

void LoggingUrlOpener::openAccepted(const std::string& url) {
  opened_.push_back(url);
  gr::log::info(kLog, "Open URL '" + url + "'");
}

}  // namespace platform
