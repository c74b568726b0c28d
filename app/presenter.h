#pragma once
// Presenter: the window (or offscreen surface) and GL renderer of a run that draws.
// Wraps engine/sdl and engine/render/gles3 so GameApp reads the same whatever they become.
#include <functional>
#include <memory>
#include <string>

namespace gr {
class Engine;
}

namespace gr::app {

class Presenter {
 public:
  struct Config {
    bool offscreen = false;  // no display: an EGL pbuffer surface
    int width = 1280;
    int height = 720;
    float renderScale = 0.0f;             // 0: the renderer picks (below 1 on a software rasterizer)
    std::string screenshotDir;            // where F12 saves
    std::function<void()> onFocusGained;  // the window came back to the front (ads resume)
    std::function<void()> onFocusLost;    // the window went to the back (the app pauses)
  };
  // Installs its renderer (and, in a window, the sound device) in `engine`, and takes them out
  // again when destroyed. nullptr with the reason when there is no window to open.
  static std::unique_ptr<Presenter> create(Engine& engine, const Config& config, std::string* error);
  virtual ~Presenter() = default;

  // Feeds the window's events to the engine's input; false once the window was closed.
  virtual bool pumpEvents() = 0;
  // Shows the frame the engine drew (waits for vsync in a window).
  virtual void present() = 0;
  // Writes the last drawn frame as a PNG.
  virtual bool screenshot(const std::string& file, std::string* error) = 0;
};

}  // namespace gr::app
