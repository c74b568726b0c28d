/*
 * Builds what a drawing run needs: a window or offscreen surface, a GLES renderer with its
 * overlays and, for a real window, sound. The renderer and sound device are handed to the engine,
 * while the returned presenter owns the window and only borrows the engine, so it must be
 * destroyed first. Each frame the caller pumps events, lets the engine draw, then presents.
 */
#include "app/presenter.h"

#include <ctime>
#include <filesystem>

#include "engine/audio/null/null_audio.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/gles3/gles_renderer.h"
#include "engine/render/gles3/label_pass.h"
#include "engine/render/gles3/stats_overlay.h"
#include "engine/render/gles3/ui_overlay_pass.h"
#include "engine/render/gles3/ui_painter.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/window.h"

namespace gr::app {
namespace {

std::string screenshotName(const std::string& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return dir + "/gymrise-" + stamp + ".png";
}

class SdlPresenter final : public Presenter {
 public:
  SdlPresenter(Engine& engine, std::unique_ptr<Window> window, const Config& config)
      : engine_(engine), window_(std::move(window)) {
    // Looks the renderer up through the engine on each call, so no pointer to a replaced renderer
    // is kept.
    window_->onResize = [this](glm::ivec2 pixels) { engine_.renderer().resize(pixels); };
    window_->onFocusGained = config.onFocusGained;
    window_->onFocusLost = config.onFocusLost;
    // The folder is copied into the callback because config is only borrowed during construction.
    // The result of creating it is not read; what gets logged is the outcome of screenshot().
    window_->onScreenshot = [this, dir = config.screenshotDir] {
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      std::string error;
      const std::string file = screenshotName(dir);
      if (screenshot(file, &error))
        log::info("app", "Saved screenshot '" + file + "'");
      else
        log::error("app", error);
    };
  }
  // GL and audio resources go while their context still exists.
  ~SdlPresenter() override {
    // Done in the body because window_ is destroyed only after it. The null devices leave the
    // engine with something valid to call during the rest of its life.
    engine_.setRenderer(std::make_unique<NullRenderer>());
    engine_.setAudio(std::make_unique<NullAudio>());
  }

  // The sense is inverted: the window answers true when it was closed, the presenter false.
  bool pumpEvents() override { return !window_->pumpEvents(engine_.input()); }
  void present() override { window_->swap(); }
  bool screenshot(const std::string& file, std::string* error) override {
    return engine_.renderer().screenshot(file, error);
  }

 private:
  Engine& engine_;
  std::unique_ptr<Window> window_;
};

}  // namespace

std::unique_ptr<Presenter> Presenter::create(Engine& engine, const Config& config, std::string* error) {
  WindowOptions options;
  options.width = config.width;
  options.height = config.height;
  options.offscreen = config.offscreen;
  std::unique_ptr<Window> window = Window::create(options, error);
  if (!window) return nullptr;
  std::string why;
  GlesRendererOptions look;
  look.renderScale = config.renderScale;
  // The first failure goes to a local string, so error stays untouched when the retry without
  // shadows succeeds.
  std::unique_ptr<GlesRenderer> renderer = createGlesRenderer(*window, &why, look);
  if (!renderer) {
    log::warning("app", "Failed to create the renderer with shadows: " + why + "; retrying without");
    GlesRendererOptions plain = look;
    plain.shadows = false;
    renderer = createGlesRenderer(*window, error, plain);
    if (!renderer) return nullptr;
  }
  // The UI is drawn over the 3D frame; without its font the game cannot be played.
  std::unique_ptr<UiOverlayPass> ui = UiOverlayPass::create(error);
  // On this return the locals go in reverse order, the renderer before the window it draws on.
  if (!ui) return nullptr;
  // Labels and the F3 overlay draw through the painter: added first, they are released first.
  UiPainter& painter = ui->painter();
  renderer->addOverlay(std::make_unique<LabelPass>(painter));
  auto stats = std::make_unique<StatsOverlay>(*renderer);
  stats->textSink = [&painter](glm::vec2 at, const std::string& text, float px) {
    painter.drawTextAt(at, text, px, glm::vec4(1.0f));
  };
  // The raw pointer is taken before stats is moved into the renderer, which then owns the overlay.
  window->onToggleStats = [s = stats.get()] { s->toggle(); };
  renderer->addOverlay(std::move(stats));
  renderer->addOverlay(std::move(ui));
  // The first change to the engine: every step that can return nullptr is above, so a failed
  // create leaves it as it was.
  engine.setRenderer(std::move(renderer));
  if (!config.offscreen) {
    auto audio = std::make_unique<SdlAudio>();
    audio->open();  // never fails the game: it plays silently at worst
    engine.setAudio(std::move(audio));
  }
  return std::make_unique<SdlPresenter>(engine, std::move(window), config);
}

}  // namespace gr::app
