/*
 * Checks how a URL's text is split into the parts a request needs, and which texts are refused
 * with which reason. Both tests walk a table, and the trace names the row that failed, so a new
 * case is just one more row.
 */
#include "engine/http/url.h"

#include <gtest/gtest.h>

namespace gr {
namespace {

TEST(UrlTest, SplitsWhatARequestNeeds) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* target;
    const char* origin;
  };
  const Case cases[] = {
      {"http://example.com", "http", "example.com", 80, "/", "http://example.com:80"},
      {"HTTPS://Example.com/a/b?x=1&y=2", "https", "Example.com", 443, "/a/b?x=1&y=2", "https://Example.com:443"},
      {"http://127.0.0.1:8080/time", "http", "127.0.0.1", 8080, "/time", "http://127.0.0.1:8080"},
      {"http://host?q=1", "http", "host", 80, "/?q=1", "http://host:80"},
      {"http://host/path#fragment", "http", "host", 80, "/path", "http://host:80"},
      {"http://[::1]:9000/x", "http", "::1", 9000, "/x", "http://[::1]:9000"},
      {"https://[2001:db8::2]", "https", "2001:db8::2", 443, "/", "https://[2001:db8::2]:443"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    const auto url = parseUrl(c.text, &reason);
    ASSERT_TRUE(url.has_value()) << reason;
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
    // The origin spells out the port even when the text did not, and puts the brackets back around
    // an IPv6 host.
    EXPECT_EQ(url->origin(), c.origin);
  }
}

TEST(UrlTest, RefusesWhatItCannotFetch) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Ports must lie in 1 to 65535, so 0 and 65536 sit just outside. The line break case matters
  // because it would otherwise end the request line and start a header of its own.
  const Case cases[] = {
      {"example.com/path", "not an http:// or https:// URL"},
      {"ftp://example.com/file", "unsupported scheme 'ftp'"},
      {"http://", "the URL has no host"},
      {"http://:80/", "the URL has no host"},
      {"http://host:0/", "bad port '0'"},
      {"http://host:65536/", "bad port '65536'"},
      {"http://host:8o/", "bad port '8o'"},
      {"http://[::1/", "unclosed '['"},
      {"http://[::1]x/", "unexpected text after the host"},
      {"http://user:pw@host/", "user names in URLs are not supported"},
      {"http://host/a path", "contains a space"},
      {"http://host/\r\nX-Injected: 1", "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    EXPECT_FALSE(parseUrl(c.text, &reason).has_value());
    // Only a part of the message is compared, which leaves room for the parser to add detail.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace gr
