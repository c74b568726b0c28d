/*
 * Converts ad formats to their report names and back, matching exactly against the same names so
 * each spelling exists once.
 */
#include "platform/ads/ad_types.h"

namespace platform {

const char* toString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  return "?";
}

std::optional<AdFormat> adFormatFromString(std::string_view text) {
  // A new format must join this list to be recognised.
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    if (text == toString(f)) return f;
  return std::nullopt;
}

}  // namespace platform
