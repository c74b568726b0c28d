#pragma once
// One offscreen GL window and renderer for a whole test suite (SDL offscreen driver: an EGL
// pbuffer, no display). Tests skip, saying why, where no GL ES 3 context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gles3/gles_renderer.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/sdl/window.h"
#include "render/gl_required.h"

namespace gr::testing {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    window_ = Window::create(options, &error).release();
    if (!window_) {
      skip_ = "no GL ES 3 context: " + error;
      return;
    }
    renderer_ = createGlesRenderer(*window_, &error).release();
    if (!renderer_) failure_ = error;
  }
  static void TearDownTestSuite() {
    delete renderer_;  // before the window: it needs the context
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GR_SKIP_WITHOUT_GL(skip_);
    ASSERT_TRUE(failure_.empty()) << failure_;
    engine_ = std::make_unique<Engine>();
  }

  Scene& scene() { return engine_->scene(); }
  GlesRenderer& renderer() { return *renderer_; }
  Window& window() { return *window_; }

  RgbaImage draw() { return draw(scene()); }
  static RgbaImage draw(Scene& s) {
    renderer_->render(s);
    RgbaImage image;
    EXPECT_TRUE(renderer_->readPixels(image));
    return image;
  }
  // Keeps a picture for people to look at when GR_SCREENSHOT_DIR is set.
  static void keep(const RgbaImage& image, const std::string& name) {
    if (const char* dir = std::getenv("GR_SCREENSHOT_DIR"); dir && *dir) image.writePng(std::string(dir) + "/" + name);
  }

  std::unique_ptr<Engine> engine_;
  static inline Window* window_ = nullptr;
  static inline GlesRenderer* renderer_ = nullptr;
  static inline std::string skip_;
  static inline std::string failure_;
};

// The stage most picture tests draw on: a camera at (0, 3, 6) looking at the origin over a
// blue-grey clear colour, no sky or fog, and a sun from above and behind the scene.
class LitStageFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Node& cam = scene().createNode("Camera");
    camera = &cam.addComponent<Camera>();
    camera->sky = false;
    camera->fog = false;
    camera->clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
    cam.setLocalPosition({0, 3, 6});
    cam.lookAt({0, 0, 0});
    Node& sun = scene().createNode("Sun");
    light = &sun.addComponent<Light>();
    sun.setEulerAngles({60, 20, 0});
  }
  // Where a world point lands in the picture (origin top-left).
  glm::ivec2 pixelOf(glm::vec3 world) const {
    const glm::vec3 p = camera->worldToScreen(world, glm::vec2(kWidth, kHeight));
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // Where the sun's shadow of a world point falls on the ground (y = 0), in the picture.
  glm::ivec2 groundShadowOf(glm::vec3 world) const {
    const glm::vec3 dir = light->direction();
    return pixelOf(world + dir * (world.y / -dir.y));
  }
  // A light floor, a still sphere casting into the shadow cache at (-2, 0.4, 1.5), and a walking
  // character to move about; returns the character.
  Node& shadowWalkStage() {
    Node& floor = scene().createNode("prim/box");
    floor.setLocalPosition({0, -0.05f, 0});
    floor.setLocalScale({20, 0.1f, 20});
    floor.addComponent<MeshVisual>("prim/box").material.baseColor = {0.9f, 0.9f, 0.9f, 1.0f};
    Node& still = scene().createNode("prim/sphere");
    still.setLocalPosition({-2.0f, 0.4f, 1.5f});
    still.setLocalScale(glm::vec3(0.8f));
    still.addComponent<MeshVisual>("prim/sphere");
    Node& walker = scene().createNode("Walker");
    walker.addComponent<HumanoidVisual>();
    return walker;
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
};

}  // namespace gr::testing
