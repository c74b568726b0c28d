#pragma once
// AudioAdSettings: the audio-ad set-up of a run, the "audio_ads" block of the ad settings file
// (content/ads/settings.json or the file the command line names): the icon SDK's identifiers
// and how the simulated audio player and icon SDK behave.
// - A missing file or block, a malformed file or a field of the wrong type is logged with the
//   file and the field and leaves that field's default; the identifiers have no built-in
//   values, so a run without them simply fails to start the icon SDK.
// - Identifiers that do not look like the SDK's (application key 8-4-4-4-12 hexadecimal,
//   placement id 9 digits, publisher user id 22 letters and digits) are kept but warned
//   about. No log line ever shows an identifier's value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_settings.h"

namespace platform {

struct IconAdIds {
  std::string applicationKey;
  std::string placementId;
  std::string publisherUserId;
};

struct AudioAdSimulation {
  double fill = 1.0;          // share of audio requests that get an ad (0..1)
  double requestDelay = 0.5;  // seconds from a request to playback
  double skippableSeconds = 15.0;
  double rewardedSeconds = 20.0;
  double initDelay = 0.5;  // seconds from the icon SDK's start to its answer
  bool initFails = false;
  double iconFill = 1.0;
  double iconSeconds = 15.0;            // how long an icon ad stays up untouched
  std::string sound = "clip_audio_ad";  // the catalogue sound the ads play
  std::vector<AdCreative> creatives;
  std::uint64_t seed = 11;
};

struct AudioAdSettings {
  IconAdIds icon;
  AudioAdSimulation simulation;
  std::string source;  // the file read, for log lines
};

bool looksLikeIconApplicationKey(std::string_view text);
bool looksLikeIconPlacementId(std::string_view text);
bool looksLikeIconPublisherUserId(std::string_view text);

// Reads the "audio_ads" block of `path`; false when the file is missing or malformed.
bool loadAudioAdSettings(const std::string& path, AudioAdSettings& out);
bool parseAudioAdSettings(std::string_view json, const std::string& source, AudioAdSettings& out);

}  // namespace platform
