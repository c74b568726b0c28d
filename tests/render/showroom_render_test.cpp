// The showroom drawn for real at 1280x720 with its labels and UI: every prop and body build,
// twice with the same seed, the same picture. GR_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/render/gles3/gles_renderer.h"
#include "engine/render/gles3/label_pass.h"
#include "engine/render/gles3/ui_overlay_pass.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/sdl/window.h"
#include "render/gl_required.h"

namespace gr {
namespace {

class ShowroomRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.offscreen = true;
    std::string error;
    window_ = Window::create(options, &error).release();
    if (!window_) {
      skip_ = "no GL ES 3 context: " + error;
      return;
    }
    renderer_ = createGlesRenderer(*window_, &error).release();
    if (!renderer_) return;
    if (auto ui = UiOverlayPass::create(&error)) {
      renderer_->addOverlay(std::make_unique<LabelPass>(ui->painter()));
      renderer_->addOverlay(std::move(ui));
    }
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GR_SKIP_WITHOUT_GL(skip_);
    ASSERT_NE(renderer_, nullptr);
  }
  // The showroom after `frames` frames of a run seeded with `seed`, optionally moving the camera.
  static RgbaImage shoot(uint64_t seed, int frames, const glm::vec3* eye = nullptr, const glm::vec3* target = nullptr) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    EXPECT_TRUE(engine.scene().loadNow("Scenes/Showroom"));
    if (eye) {
      Node* cam = engine.scene().find("Environment/Camera");
      cam->setLocalPosition(*eye);
      cam->lookAt(*target);
    }
    for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    renderer_->render(engine.scene());
    RgbaImage image;
    EXPECT_TRUE(renderer_->readPixels(image));
    return image;
  }
  static void keep(const RgbaImage& image, const char* name) {
    if (const char* dir = std::getenv("GR_SCREENSHOT_DIR"); dir && *dir) image.writePng(std::string(dir) + "/" + name);
  }

  static inline Window* window_ = nullptr;
  static inline GlesRenderer* renderer_ = nullptr;
  static inline std::string skip_;
};

TEST_F(ShowroomRenderTest, TheSameSeedDrawsTheSameImage) {
  const RgbaImage first = shoot(42, 45), second = shoot(42, 45);
  keep(first, "screenshot-showroom.png");
  ASSERT_EQ(first.width, 1280);
  ASSERT_EQ(first.height, 720);
  EXPECT_TRUE(first.pixels == second.pixels);
  // Animation, particles and water all move: a later frame differs.
  EXPECT_FALSE(first.pixels == shoot(42, 90).pixels);
}

TEST_F(ShowroomRenderTest, EveryBodyBuildUpClose) {
  const glm::vec3 eye{0.0f, 1.5f, 11.2f}, target{0.0f, 1.2f, 5.0f};
  const RgbaImage image = shoot(7, 30, &eye, &target);
  keep(image, "screenshot-builds.png");
  // Six characters stand across the middle of the picture: the band is far from uniform.
  int changes = 0;
  for (int x = 1; x < image.width; ++x) changes += image.at(x, 400) != image.at(x - 1, 400);
  EXPECT_GT(changes, 60);
}

}  // namespace
}  // namespace gr
