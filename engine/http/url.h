#pragma once
// The parts of an http:// or https:// URL that a request needs.
// - No user info, no fragments sent; spaces and control characters are refused rather than
//   guessed at (the request goes out exactly as written).
// - IPv6 hosts are written in brackets: http://[::1]:8080/.
#include <optional>
#include <string>
#include <string_view>

namespace gr {

struct Url {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without brackets
  int port = 0;        // the scheme's default when the URL has none
  std::string target;  // path and query, at least "/"

  // "scheme://host:port" (brackets back around an IPv6 host)
  std::string origin() const;
};

// nullopt with `reason` set when the text is not a URL this client can fetch.
std::optional<Url> parseUrl(std::string_view text, std::string* reason);

}  // namespace gr
