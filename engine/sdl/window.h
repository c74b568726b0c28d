#pragma once
// Window: the SDL2 window and its OpenGL ES 3.0 context (or, offscreen, an EGL pbuffer with no
// display at all). No SDL or GL type shows here, so the app includes it freely.
// - create() fails with a sentence a player can act on: no display means "use --headless
//   (no graphics) or --offscreen (render without a display)".
// - pumpEvents() feeds every SDL event to the engine's Input (mouse = touch 0, fingers,
//   keys, the first gamepad) and answers whether the user asked to quit.
// - F11 toggles fullscreen here; F3 and F12 call the hooks (stats overlay, screenshot) and
//   still reach the game as keys.
// - swap() shows the frame; offscreen it waits for the GPU (glFinish) instead, as a swap
//   does nothing there and frame timing would lie.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace gr {

class Input;

struct WindowOptions {
  std::string title = "Gym Rise";
  int width = 1280;  // window size in screen points (a high-DPI drawable has more pixels)
  int height = 720;
  bool offscreen = false;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool highDpi = true;
};

class Window {
 public:
  static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // True once the user closed the window (or sent SDL_QUIT).
  bool pumpEvents(Input& input);
  void swap();

  glm::ivec2 size() const;          // screen points
  glm::ivec2 drawableSize() const;  // pixels
  bool offscreen() const;
  bool fullscreen() const;
  void toggleFullscreen();
  void setTitle(const std::string& title);
  uint64_t presentCount() const;           // swaps so far
  const std::string& videoDriver() const;  // "x11", "wayland", "offscreen", ...
  const std::string& glVersion() const;    // GL_VERSION of the context
  const std::string& glRenderer() const;   // GL_RENDERER ("llvmpipe ...")

  // -- hooks (run inside pumpEvents)
  std::function<void()> onToggleStats;              // F3
  std::function<void()> onScreenshot;               // F12
  std::function<void(glm::ivec2 pixels)> onResize;  // the drawable changed size
  std::function<void()> onFocusGained;              // the player came back to the window
  std::function<void()> onFocusLost;                // the player switched to another window

 private:
  Window();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gr
