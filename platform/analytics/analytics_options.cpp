/*
 * Builds the analytics options from command-line values, refusing a bad collector URL at start-up,
 * and derives the queue's file path.
 */
#include "platform/analytics/analytics_options.h"

#include "engine/http/url.h"

namespace platform {

std::optional<AnalyticsOptions> AnalyticsOptions::fromCommandLine(std::string dataDir, std::string_view analyticsUrl,
                                                                  std::string* error) {
  AnalyticsOptions options;
  options.dataDir = std::move(dataDir);
  if (!analyticsUrl.empty()) {
    std::string reason;
    // The parse result is only a check; the URL is stored exactly as given.
    if (!gr::parseUrl(analyticsUrl, &reason)) {
      if (error) *error = "--analytics-url '" + std::string(analyticsUrl) + "' is not a URL: " + reason;
      return std::nullopt;
    }
    options.uploadUrl = std::string(analyticsUrl);
  }
  return options;
}

// An empty folder must not become "/analytics.sqlite3", a file in the root directory.
std::string AnalyticsOptions::queuePath() const { return dataDir.empty() ? std::string() : dataDir + "/" + kFileName; }

}  // namespace platform
