#pragma once
// Reads a remote-configuration document: a JSON object of keys to strings, numbers or booleans
// (objects are kept as their JSON text, for "config_ingame").
// - A document that is not a JSON object fails whole, with the reason; so does one nested
//   deeper than gr::kMaxJsonDepth ("the document is nested deeper than 64 levels (at byte 70)"),
//   refused on its text before anything parses it.
// - A member of another kind (null, array) is logged with its key and left out, so that key's
//   default stays; the other members are read.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct RemoteDocument {
  std::vector<std::pair<std::string, std::string>> values;  // in document order, keys unique
};

std::optional<RemoteDocument> parseRemoteDocument(std::string_view text, const std::string& source,
                                                  std::string* reason);

}  // namespace platform
