/*
 * Turns the command line into an Options record plus a verdict: run, or exit at once with text and
 * a code. CLI11 writes each value straight into the record and applies the check attached to that
 * option; a rule that spans two options is tested by hand after the parse. The size stays text in
 * the record, so the same parser first validates it here and later converts it when the window is
 * configured. The world-time host is derived afterwards from the finished record.
 */
#include "app/options.h"

#include <algorithm>

#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/device_clock.h"
#include "engine/http/url.h"
#include "game/gym/CanvasManager.h"

namespace gr::app {

bool parseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The last %c exists to catch trailing text: "1024x768" converts three items and passes,
  // "1024x768p" converts four and "1024" only one, so both fail.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  // Written only once every check has passed, so a caller's defaults survive a false return.
  width = w;
  height = h;
  return true;
}

// Prints nothing itself: runGymRise writes out and err, then looks at run.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  CLI::App cli{"Gym Rise: a 3D idle-training game.", "gymrise"};
  cli.set_version_flag("--version", std::string("gymrise ") + GR_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window, frames of --dt each");
  cli.add_flag("--automation", o.automation, "Speak the automation protocol on stdin/stdout");
  cli.add_option("--automation-port", o.automationPort, "Serve the automation protocol on 127.0.0.1:N")
      ->check(CLI::Range(1, 65535));
  cli.add_option("--data-dir", o.dataDir, "Folder of the preferences and the log (default: $XDG_DATA_HOME/gymrise)");
  cli.add_option("--seed", o.seed, "Seed of the random source (default: 1 headless, else the clock)");
  // The lower bound keeps dt above zero, which runStatus divides by: 3 s at 1/60 gives 180 frames.
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds (default: 1/60)")->check(CLI::Range(0.0001, 1.0 / 3.0));
  cli.add_option("--scene", o.scene, std::string("First scene (default: ") + kDefaultScene + ")");
  cli.add_flag("--offscreen", o.offscreen, "Draw into an offscreen surface (no display needed)");
  cli.add_option("--size", o.size, "Window or offscreen size in pixels, WxH (default: 1280x720)")
      ->check([](const std::string& text) {
        // Scratch values: the check only judges the text, and an empty string tells CLI11 that it
        // is valid.
        int w = 0, h = 0;
        return parseSize(text, w, h) ? std::string{} : "expected WxH with each side 64..8192, e.g. 1024x768";
      });
  cli.add_option("--render-scale", o.renderScale,
                 "Draw the 3D scene at this share of the window's width and height, the UI at full size "
                 "(default: 0.7 on a software renderer, else 1)")
      ->check(CLI::Range(0.25, 1.0));
  // 0 is accepted and differs from unset: the run opens, draws no frame and ends.
  cli.add_option("--frames", o.frames, "Stop after N frames (status and windowed runs)")->check(CLI::NonNegativeNumber);
  cli.add_option("--remote-config", o.remoteConfig,
                 "Remote configuration from this JSON file, or 'off' for a phone without network");
  cli.add_option("--remote-config-url", o.remoteConfigUrl, "Fetch the remote configuration from this URL");
  cli.add_option("--analytics-url", o.analyticsUrl, "Upload analytics events to this collector");
  cli.add_option("--ads-settings", o.adsSettings, "Settings of the simulated ad networks (JSON)");
  cli.add_option("--store-catalogue", o.storeCatalogue,
                 "The local store's listing (JSON; default: content/store/catalogue.json)");
  cli.add_option("--storefront", o.storefront,
                 "Currency code whose prices the local store shows (default: the listing's, USD)")
      ->check([](const std::string& text) {
        // Only the shape is checked: "USD" passes, "usd" and "US" do not.
        const bool code =
            text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        return code ? std::string{} : "expected a three-letter currency code such as USD or EUR";
      });
  cli.add_option("--consent", o.consent,
                 "Answer the privacy consent form at once (default: the player answers it; headless, the "
                 "'consent' command)")
      ->check(CLI::IsMember({"accept", "decline", "unknown"}));
  cli.add_option("--clock-offset", o.clockOffset,
                 "Move the device clock by SECONDS from the wall clock (may be negative; the game's frame "
                 "time is not moved)")
      ->check(CLI::Range(-DeviceClock::kMaxOffset, DeviceClock::kMaxOffset));
  cli.add_option("--world-time-url", o.worldTimeUrl,
                 "Ask this http://host[:port] for the world time (default: a public host in windowed play, "
                 "none headless or under automation)")
      ->check([](const std::string& text) {
        std::string reason;
        const std::optional<Url> url = parseUrl(text, &reason);
        if (!url) return "not a URL: " + reason;
        // The explicit std::string matters: every return of this lambda must have the same type
        // for it to be deduced.
        if (url->target != "/") return std::string("give the host only; the path is the game's own");
        return std::string{};
      });
  try {
    // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
    // must come first; otherwise --help would end with exit code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    parsed.out = cli.help();
    return parsed;
  } catch (const CLI::CallForVersion&) {
    parsed.out = cli.version() + "\n";
    return parsed;
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = 2;
    parsed.err = std::string("gymrise: ") + e.what() + "\n\n" + cli.help();
    return parsed;
  }
  // Tested after the parse because the two options may come in either order. Neither headless mode
  // opens a port, so the request would otherwise be ignored silently.
  if (o.automationPort && o.headless) {
    parsed.exitCode = 2;
    parsed.err =
        "gymrise: --automation-port serves windowed runs; a headless run speaks the protocol on stdin "
        "(--automation)\n\n" +
        cli.help();
    return parsed;
  }
  parsed.run = true;
  return parsed;
}

std::string worldTimeHostFor(const Options& options) {
  if (!options.worldTimeUrl.empty()) return options.worldTimeUrl;
  // The port counts by being present, whatever its number. With --offscreen alone the result is
  // "", while an explicit URL has already won above, even headless.
  const bool player = !options.headless && !options.offscreen && !options.automation && !options.automationPort;
  return player ? CanvasManager::kPublicWorldTimeHost : "";
}

}  // namespace gr::app
