#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gr {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The outcome of one request; a failure is a value like any other, never an exception.
// - ok: the exchange completed AND the status is 2xx. A 404 has ok == false, status 404 and
//   the server's body; a transport failure has status 0.
// - error: empty when ok, else "Failed to <METHOD> '<url>': <reason>".
struct HttpResponse {
  bool ok = false;
  int status = 0;
  std::string body;
  std::string error;
  HttpHeaders headers;  // as the server sent them

  // The first header of that name, compared without case; empty when absent.
  std::string header(std::string_view name) const;
};

}  // namespace gr
