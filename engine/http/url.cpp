/*
 * Splits a URL into scheme, host, port and target in one pass from left to right, and puts the
 * first three back together for the HTTP library. Each check returns at once through failWith(),
 * so the reason names the first problem found. Only the scheme is lowercased; host and target keep
 * their spelling.
 */
#include "engine/http/url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace gr {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // Going through unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool hasUnsafeChar(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::optional<Url> failWith(std::string* reason, std::string text) {
  // `reason` may be null when the caller doesn't want the text.
  if (reason) *reason = std::move(text);
  return std::nullopt;
}

}  // namespace

std::string Url::origin() const {
  // A colon can only be in the host if it came from brackets, so "::1" with port 8080 gives
  // "[::1]:8080" after the scheme.
  const bool ipv6 = host.find(':') != std::string::npos;
  return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Url> parseUrl(std::string_view text, std::string* reason) {
  if (hasUnsafeChar(text)) return failWith(reason, "the URL contains a space or a control character");
  const std::size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return failWith(reason, "not an http:// or https:// URL");
  Url url;
  url.scheme = lower(text.substr(0, schemeEnd));
  if (url.scheme != "http" && url.scheme != "https") {
    return failWith(reason, "unsupported scheme '" + url.scheme + "' (only http and https)");
  }
  std::string_view rest = text.substr(schemeEnd + 3);
  // Without a '#', find() returns npos and substr() keeps everything.
  rest = rest.substr(0, rest.find('#'));
  const std::size_t authorityEnd = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authorityEnd);
  const std::string_view target = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
  // A query directly after the host still needs a path: "?x=1" becomes "/?x=1".
  url.target = target.empty() ? "/" : (target.front() == '?' ? "/" + std::string(target) : std::string(target));
  if (authority.find('@') != std::string_view::npos) return failWith(reason, "user names in URLs are not supported");

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return failWith(reason, "unclosed '[' in the host");
    // For "[::1]:8080" the bracket closes at index 4, so three characters from index 1 give "::1"
    // and ":8080" is left for the port.
    url.host = std::string(authority.substr(1, close - 1));
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return failWith(reason, "unexpected text after the host");
    if (!after.empty()) portText = after.substr(1);
  } else {
    const std::size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (url.host.empty()) return failWith(reason, "the URL has no host");

  url.port = url.scheme == "https" ? 443 : 80;
  // A bare trailing colon leaves this empty and keeps the default port.
  if (!portText.empty()) {
    int port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing text such as "80a", which from_chars would otherwise read as
    // 80.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
      return failWith(reason, "bad port '" + std::string(portText) + "'");
    }
    url.port = port;
  }
  return url;
}

}  // namespace gr
