/*
 * Turns the two command-line options into one choice of source, and names that choice for logs.
 * Whether a file exists is not checked here; that shows when a fetch reads it.
 */
#include "platform/remote_config/remote_config_options.h"

#include "engine/http/url.h"

namespace platform {

std::optional<RemoteConfigOptions> RemoteConfigOptions::fromCommandLine(std::string_view remoteConfig,
                                                                        std::string_view remoteConfigUrl,
                                                                        std::string* error) {
  auto fail = [error](std::string why) -> std::optional<RemoteConfigOptions> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Tested first, so "off" together with a URL is refused as well.
  if (!remoteConfig.empty() && !remoteConfigUrl.empty()) {
    return fail("--remote-config and --remote-config-url name two sources; give one");
  }
  if (!remoteConfigUrl.empty()) {
    std::string reason;
    if (!gr::parseUrl(remoteConfigUrl, &reason)) {
      return fail("--remote-config-url '" + std::string(remoteConfigUrl) + "' is not a URL: " + reason);
    }
    return url(std::string(remoteConfigUrl));
  }
  // The word "off" is reserved; a file of that name can be given as "./off".
  if (remoteConfig == "off") return off();
  if (!remoteConfig.empty()) return file(std::string(remoteConfig));
  return content();
}

std::string RemoteConfigOptions::describe() const {
  switch (source) {
    case Source::Content: return std::string("content/") + kContentFile;
    case Source::File:
    case Source::Url: return location;
    case Source::Off: return "off";
    // location holds the whole JSON text here, so a fixed phrase keeps it out of the logs.
    case Source::Document: return "an inline document";
  }
  return "?";
}

}  // namespace platform
