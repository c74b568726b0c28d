#pragma once
// The secret a TCP automation client sends first (LineServer::Config::token), kept in a file
// only this user can read, so another user of the machine cannot drive the game.
// - writeTokenFile(): a fresh token each call (32 hex digits from the kernel's random source),
//   written to `path` with mode 0600: a new file renamed over the old one, so a reader sees the
//   old token or the new, and a link at `path` is replaced, never followed. nullopt with
//   "Failed to write the automation token '<path>': <reason>" in `error`.
// - readTokenFile(): the token in the file, whitespace trimmed; nullopt when it cannot be read.
#include <optional>
#include <string>

namespace gr::automation {

inline constexpr const char* kTokenFileName = "automation-token";  // in the data folder

std::optional<std::string> writeTokenFile(const std::string& path, std::string* error);
std::optional<std::string> readTokenFile(const std::string& path);

}  // namespace gr::automation
