/*
 * Opens an SDL window with a GL ES context, drains SDL's event queue into the game's input and
 * presents frames. create() fills the Impl step by step, and a failure at one step drops the
 * Window, whose Impl then releases the handles made so far. pumpEvents() splits the events: quit
 * and window events are settled here, while the rest go on to SdlInput with the window's current
 * sizes.
 */
#include "engine/sdl/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/sdl/sdl_input.h"

namespace gr {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool fullscreen = false;
  bool videoInit = false;
  uint64_t presents = 0;
  std::string driver, glVersion, glRenderer;
  SdlInput input;

  // The context goes before the window it was made for, and the subsystems after both. Null
  // handles and videoInit skip the steps create() did not reach.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

namespace {

const char* kNoDisplayAdvice =
    "no display to open a window on. Run with --headless (no graphics) or --offscreen "
    "(render without a display)";

// Has to run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes.
void requestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Needs a current context; without one glGetString gives null, which must not reach the
// std::string constructor, hence "?".
std::string glString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
  std::unique_ptr<Window> w(new Window());
  Impl& d = *w->impl_;
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error) *error = "Failed to open window '" + options.title + "': " + why;
    return nullptr;
  };
  d.offscreen = options.offscreen;
  if (options.offscreen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // an earlier offscreen window must not stick
  // Fingers arrive as finger events; SDL's mouse copies of them would double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    const std::string why = SDL_GetError();
    return fail(options.offscreen ? "the offscreen video driver is unavailable (" + why + ")"
                                  : std::string(kNoDisplayAdvice) + " (" + why + ")");
  }
  d.videoInit = true;
  d.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  // SDL can start successfully on a driver that shows nothing, for instance when the environment
  // selects it, so a request for a visible window is refused here.
  if (!options.offscreen && (d.driver == "offscreen" || d.driver == "dummy")) return fail(kNoDisplayAdvice);

  requestContext();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.offscreen)
    flags |= SDL_WINDOW_HIDDEN;
  else {
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!d.window) return fail(std::string("SDL could not create it (") + SDL_GetError() + ")");
  d.fullscreen = options.fullscreen && !options.offscreen;
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) return fail(std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
  // The swap interval and glGetString below act on the current context, so it is bound first.
  SDL_GL_MakeCurrent(d.window, d.context);
  // -1 asks for adaptive vsync, which not every driver has; a nonzero result falls back to plain
  // vsync, 1.
  if (options.vsync && !options.offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync || options.offscreen) SDL_GL_SetSwapInterval(0);
  d.glVersion = glString(GL_VERSION);
  d.glRenderer = glString(GL_RENDERER);
  const glm::ivec2 px = w->drawableSize();
  log::info("window", "Opened " + std::to_string(px.x) + "x" + std::to_string(px.y) + " on '" + d.driver +
                          "': " + d.glVersion + " (" + d.glRenderer + ")");
  return w;
}

bool Window::pumpEvents(Input& input) {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit = true; continue;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) onResize(drawableSize());
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Releases made while another window has focus may not arrive here, so held input is let
          // go before the hook runs.
          input.releaseAll();
          if (onFocusLost) onFocusLost();
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusGained) onFocusGained();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        continue;
      case SDL_KEYDOWN:
        // Auto-repeat is filtered out, or holding F11 would flip fullscreen again and again.
        if (!e.key.repeat) {
          if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
          if (e.key.keysym.sym == SDLK_F3 && onToggleStats) onToggleStats();
          if (e.key.keysym.sym == SDLK_F12 && onScreenshot) onScreenshot();
        }
        break;
      default: break;
    }
    // Sizes are read anew for each event, so a resize or F11 earlier in the same batch already
    // counts for the mouse positions after it.
    impl_->input.handle(e, input, size(), drawableSize());
  }
  return quit;
}

void Window::swap() {
  if (impl_->offscreen)
    glFinish();
  else
    SDL_GL_SwapWindow(impl_->window);
  ++impl_->presents;
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

bool Window::offscreen() const { return impl_->offscreen; }
bool Window::fullscreen() const { return impl_->fullscreen; }

// Flips the flag first, since the SDL call reads the new value, and flips it back if SDL refuses.
// onResize runs either way, and SDL may report the same change again as a SIZE_CHANGED event, so
// one switch can call the hook twice.
void Window::toggleFullscreen() {
  if (impl_->offscreen) return;
  impl_->fullscreen = !impl_->fullscreen;
  if (SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning("window", std::string("Failed to switch fullscreen 'window': ") + SDL_GetError());
    impl_->fullscreen = !impl_->fullscreen;
  }
  if (onResize) onResize(drawableSize());
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
uint64_t Window::presentCount() const { return impl_->presents; }
const std::string& Window::videoDriver() const { return impl_->driver; }
const std::string& Window::glVersion() const { return impl_->glVersion; }
const std::string& Window::glRenderer() const { return impl_->glRenderer; }

}  // namespace gr
