#pragma once
// Where the local remote-configuration service gets the operator's values from.
// - Content (default): content/remote/config.json, as a phone with network gets them.
// - File: any file of the same shape (--remote-config FILE).
// - Url: an HTTP GET off the main thread, with a timeout (--remote-config-url URL).
// - Off: a phone without network: every fetch fails and no key arrives (--remote-config off).
// - Document: a document given as text (tests, automation).
// The document is a JSON object whose members are the remote keys, each a string, number or
// boolean; "config_ingame" may be an object or a string holding one.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct RemoteConfigOptions {
  enum class Source { Content, File, Url, Off, Document };
  static constexpr const char* kContentFile = "remote/config.json";  // under the content folder
  static constexpr double kDefaultTimeoutSeconds = 10.0;

  Source source = Source::Content;
  std::string location;  // File: the path; Url: the URL; Document: the JSON text
  double timeoutSeconds = kDefaultTimeoutSeconds;

  static RemoteConfigOptions content() { return {}; }
  static RemoteConfigOptions file(std::string path) { return {Source::File, std::move(path)}; }
  static RemoteConfigOptions url(std::string url) { return {Source::Url, std::move(url)}; }
  static RemoteConfigOptions off() { return {Source::Off, {}}; }
  static RemoteConfigOptions document(std::string json) { return {Source::Document, std::move(json)}; }

  // The two options of the command line as given (empty: not given). "off" as --remote-config
  // means no network. nullopt with `error` set for an unusable combination or URL.
  static std::optional<RemoteConfigOptions> fromCommandLine(std::string_view remoteConfig,
                                                            std::string_view remoteConfigUrl, std::string* error);

  // For logs: "content/remote/config.json", the file, the URL, "off", "an inline document".
  std::string describe() const;
};

}  // namespace platform
