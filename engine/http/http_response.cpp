/*
 * Looks a header up by scanning in order; lengths must match first, so a mere prefix is not
 * accepted.
 */
#include "engine/http/http_response.h"

#include <strings.h>

namespace gr {

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return {};
}

}  // namespace gr
