#pragma once
// The command line of `gymrise`:
//   gymrise [--headless] [--automation] [--automation-port N] [--data-dir DIR] [--seed N]
//           [--dt SECONDS] [--scene NAME] [--offscreen] [--frames N] [--remote-config FILE|off]
//           [--remote-config-url URL] [--analytics-url URL] [--ads-settings FILE]
//           [--store-catalogue FILE] [--storefront CODE]
//           [--size WxH] [--render-scale S] [--consent accept|decline|unknown]
//           [--clock-offset SECONDS] [--world-time-url URL] [--help] [--version]
// - Without --scene the run starts in the loading scene, as a player's launch does; --scene
//   starts the services at once and enters that scene (the quick start).
// - A wrong option prints what is wrong and the usage on stderr: exit code 2.
// - --help and --version print on stdout: exit code 0.
// - The world time is asked of --world-time-url; without it only a player's windowed run (no
//   --headless, --offscreen or automation) asks the public host, so tests never reach the network.
#include <cstdint>
#include <optional>
#include <string>

namespace gr::app {

// The scene a run starts in without --scene: the loading scene, which enters the gym.
inline constexpr const char* kDefaultScene = "Scenes/Loading";

struct Options {
  bool headless = false;
  bool automation = false;            // the protocol on stdin/stdout
  std::optional<int> automationPort;  // the protocol on 127.0.0.1:N (windowed runs)
  std::string dataDir;                // empty: defaultDataDir()
  std::optional<std::uint64_t> seed;  // unset: 1 headless, the clock otherwise
  double dt = 1.0 / 60.0;             // the fixed frame of headless runs and of `advance`
  std::string scene = kDefaultScene;
  bool offscreen = false;              // draw without a display (CI screenshots, benchmarks)
  std::optional<std::int64_t> frames;  // stop after this many frames
  std::string remoteConfig;            // a JSON file of remote values, or "off" (a phone without network)
  std::string remoteConfigUrl;         // fetch the remote values over HTTP instead
  std::string analyticsUrl;            // upload the analytics queue to this collector
  std::string adsSettings;             // the simulated ad networks' settings (default: content/ads/settings.json)
  std::string storeCatalogue;          // the local store's listing (default: content/store/catalogue.json)
  std::string storefront;              // currency code of the local store's prices; empty: the listing's
  std::string size;                    // "WxH" of the window or offscreen surface; empty: 1280x720
  double renderScale = 0.0;            // share of each side the 3D scene is drawn at; 0: the renderer's choice
  std::string consent;                 // answers the consent form at once; empty: the player (or `consent`) answers
  double clockOffset = 0.0;            // seconds the device clock is moved from the wall clock (may be negative)
  std::string worldTimeUrl;            // http://host[:port] of the world-time service; empty: see above
};

struct ParsedCommandLine {
  bool run = false;  // false: exit at once with `exitCode`
  int exitCode = 0;
  std::string out;  // for stdout (help, version)
  std::string err;  // for stderr (what is wrong, then the usage)
  Options options;
};

// "1024x768" -> 1024, 768 (each side 64..8192); false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// The world-time host a run asks: the option, else the public host for a player's window, else
// none ("").
std::string worldTimeHostFor(const Options& options);

}  // namespace gr::app
