#include "app/game_app.h"

#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_services.h"
#include "app/presenter.h"
#include "app/quit_signal.h"
#include "engine/automation/context.h"
#include "engine/automation/line_server.h"
#include "engine/automation/session.h"
#include "engine/automation/token_file.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_locale.h"
#include "game/gym/CanvasManager.h"
#include "game/register_game_components.h"
#include "game/services/AudioAds.h"
#include "game/services/QuickStart.h"
#include "game/startup/Lobby.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace gr::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStatusSeconds = 3.0;  // a headless run without --automation plays this long
constexpr int kPollMs = 50;             // how often a waiting run looks at the quit signals

void printErr(const std::string& text) { std::fprintf(stderr, "gymrise: %s\n", text.c_str()); }

std::uint64_t seedFor(const Options& o) {
  if (o.seed) return *o.seed;
  if (o.headless) return 1;  // headless runs are reproducible by default
  return static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
}

// Milliseconds since the process started (the kernel's start time, 10 ms steps), so the
// figure includes loading the binary; -1 when /proc cannot tell.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i != 22) continue;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started) * 1000.0;
  }
  return -1.0;
}

std::string msText(double ms) { return ms < 0.0 ? "?" : std::to_string(static_cast<long>(ms + 0.5)); }

// The token is this run's only: the file goes when the port closes.
struct TokenFileGuard {
  std::string path;
  TokenFileGuard() = default;
  TokenFileGuard(const TokenFileGuard&) = delete;
  TokenFileGuard& operator=(const TokenFileGuard&) = delete;
  ~TokenFileGuard() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() { teardown(); }

int runGymRise(int argc, const char* const* argv) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
  if (!parsed.err.empty()) std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.run) return parsed.exitCode;
  installQuitSignals();
  GameApp app(std::move(parsed.options));
  return app.run();
}

int GameApp::run() {
  if (!open()) return 1;
  int code = 0;
  if (options_.headless && options_.automation)
    code = runProtocol();
  else if (options_.headless)
    code = runStatus();
  else
    code = runWindowed();
  teardown();
  return code;
}

bool GameApp::open() {
  // Where the start-up time goes, for the one line logged at the end.
  std::string steps;
  auto last = Clock::now();
  auto mark = [&](const char* step) {
    const auto now = Clock::now();
    steps += (steps.empty() ? "" : ", ") + std::string(step) + " " +
             msText(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
  std::string error;
  std::unique_ptr<SqlitePrefs> prefs = SqlitePrefs::open(dataDir_, &error);
  if (!prefs) {
    printErr(error);
    return false;
  }
  if (!log::openFile(dataDir_))
    printErr("the log stays on stderr only (the folder '" + dataDir_ + "' is not writable)");

  EngineConfig config;
  config.seed = seedFor(options_);
  config.headless = options_.headless && !options_.offscreen;
  mark("prefs");
  engine_ = std::make_unique<Engine>(config);
  engine_->setPrefs(std::move(prefs));
  engine_->deviceClock().setOffset(options_.clockOffset);  // before any scene reads the time
  CanvasManager::world_time_host = worldTimeHostFor(options_);
  context_ = std::make_unique<automation::Context>(*engine_);
  context_->screenshotDir = dataDir_ + "/screenshots";
  session_ = std::make_unique<automation::Session>(*context_, static_cast<float>(options_.dt));
  session_->setInterrupt(quitSignalled);

  mark("engine");
  if (!options_.headless || options_.offscreen) {
    Presenter::Config pc;
    pc.offscreen = options_.offscreen;
    if (!options_.size.empty()) parseSize(options_.size, pc.width, pc.height);
    pc.renderScale = static_cast<float>(options_.renderScale);
    pc.screenshotDir = dataDir_ + "/screenshots";
    // A player back from another window finds a finished ad waiting to be closed, as on a phone.
    pc.onFocusGained = [this] {
      if (platform::LocalAds* ads = platform::services(*engine_).localAds()) ads->notifyForeground();
      if (AudioAds::Instant) AudioAds::Instant->OnApplicationPause(false);
    };
    // A window in the back is a phone app in the background: the icon-ad SDK hears of both.
    pc.onFocusLost = [] {
      if (AudioAds::Instant) AudioAds::Instant->OnApplicationPause(true);
      if (CanvasManager::Instants) CanvasManager::Instants->OnApplicationPause(true);
    };
    presenter_ = Presenter::create(*engine_, pc, &error);
    if (presenter_ && !options_.offscreen) engine_->setLocaleSource(sdlPreferredLocales);
    if (!presenter_) {
      printErr(error);
      return false;
    }
    context_->screenshot = [p = presenter_.get()](const std::string& file, std::string* why) {
      return p->screenshot(file, why);
    };
    context_->present = [p = presenter_.get()] { p->present(); };
  }

  if (presenter_) mark("window");
  registerGameComponents();
  std::unique_ptr<platform::Services> services = buildServices(*engine_, options_, dataDir_, &error);
  if (!services) {
    printErr(error);
    return false;
  }
  engine_->setServices(std::move(services));
  registerServiceAutomation(*context_);
  mark("services");
  // Before the first command: the scene is there and awake/onEnable ran; start waits for a frame.
  // The loading scene is a player's launch (consent, services, the gym); any other scene is the
  // quick start, with the services started at once.
  bool loaded = false;
  if (options_.scene == Lobby::kSceneName) {
    loaded = Lobby::enter(*engine_);
  } else {
    QuickStartOptions start;
    start.scene = options_.scene;
    loaded = quickStart(*engine_, start);
  }
  if (!loaded) {
    printErr("Failed to load scene '" + options_.scene + "' (the log says why)");
    return false;
  }
  mark("scene");
  log::info("app", "Started in scene '" + options_.scene + "', data folder '" + dataDir_ + "', " +
                       msText(msSinceProcessStart()) + " ms after process start (ms: " + steps + ")");
  return true;
}

int GameApp::runStatus() {
  const float dt = static_cast<float>(options_.dt);
  const std::int64_t frames =
      options_.frames.value_or(static_cast<std::int64_t>(std::ceil(kStatusSeconds / dt - 1e-6)));
  const auto began = Clock::now();
  std::int64_t ran = 0;
  for (; ran < frames && !quitSignalled(); ++ran) engine_->frame(dt);
  const double wall = std::chrono::duration<double>(Clock::now() - began).count();
  const double fps = wall > 0.0 ? static_cast<double>(ran) / wall : 0.0;
  std::printf("gymrise %s: scene '%s', %zu nodes, %lld frames, game time %.2f s, %.0f fps\n", GR_VERSION,
              engine_->scene().name().c_str(), engine_->scene().nodeCount(), static_cast<long long>(ran),
              engine_->time().time, fps);
  std::fflush(stdout);
  return 0;
}

int GameApp::runProtocol() {
  std::string error;
  automation::LineServer::Config lc;
  lc.inFd = STDIN_FILENO;
  lc.outFd = STDOUT_FILENO;
  auto server = automation::LineServer::start(lc, &error);
  if (!server) {
    printErr(error);
    return 1;
  }
  const auto handler = [this](std::string_view line) { return session_->handle(line); };
  const auto quitting = [this] { return session_->quitRequested(); };
  while (!quitSignalled()) {
    server->wait(kPollMs);
    const bool open = server->serve(handler, quitting);
    if (quitting() || !open) break;  // quit, or EOF on stdin (which means quit)
  }
  return 0;
}

int GameApp::runWindowed() {
  std::unique_ptr<automation::LineServer> server;
  TokenFileGuard tokenFile;
  if (options_.automationPort || options_.automation) {
    automation::LineServer::Config lc;
    std::string error;
    if (options_.automationPort) {
      // Loopback is not enough: any local process could drive the game. The token is in a file
      // only this user can read.
      lc.port = *options_.automationPort;
      lc.tokenFile = dataDir_ + "/" + automation::kTokenFileName;
      const std::optional<std::string> token = automation::writeTokenFile(lc.tokenFile, &error);
      if (!token) {
        printErr(error);
        return 1;
      }
      lc.token = *token;
      tokenFile.path = lc.tokenFile;
    }
    if (options_.automation) {
      lc.inFd = STDIN_FILENO;
      lc.outFd = STDOUT_FILENO;
    }
    server = automation::LineServer::start(lc, &error);
    if (!server) {
      printErr(error);
      return 1;
    }
    if (server->port() > 0)
      log::info("automation",
                "Listening on 127.0.0.1:" + std::to_string(server->port()) + " (token in '" + lc.tokenFile + "')");
  }
  const auto handler = [this](std::string_view line) { return session_->handle(line); };
  const auto quitting = [this] { return session_->quitRequested(); };
  auto last = Clock::now();
  for (std::int64_t frame = 0; !quitSignalled(); ++frame) {
    if (options_.frames && frame >= *options_.frames) break;
    if (!presenter_->pumpEvents()) break;
    // Commands run between frames, as in a headless run.
    if (server && (!server->serve(handler, quitting) || quitting())) break;
    const auto now = Clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    last = now;
    engine_->frame(options_.offscreen ? static_cast<float>(options_.dt) : real);
    presenter_->present();
    if (frame == 0)
      log::info("app", "First frame of '" + engine_->scene().name() + "' drawn " + msText(msSinceProcessStart()) +
                           " ms after process start");
  }
  return 0;
}

void GameApp::teardown() {
  if (tornDown_ || !engine_) return;
  tornDown_ = true;
  engine_->shutdown();            // every onDestroy runs: what a scene stores on its end is stored
  engine_->setServices(nullptr);  // the last events are committed before the save is flushed
  engine_->prefs().flush();
  engine_->prefs().close();
  log::info("app", "Closed");
  log::flush();
  log::closeFile();
}

}  // namespace gr::app
