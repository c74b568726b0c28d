// The GL renderer on a real offscreen context: pictures, not calls.
#include <stb/stb_image.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gles3/stats_overlay.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "render/render_fixture.h"

namespace gr::testing {
namespace {

// Renders small scenes into an offscreen window and checks the pixels that come back. The fixture
// tests place nodes on the lit stage, call draw() to render once and read the picture, then
// compare colours at the picture's centre or where pixelOf() projects a world point. Engine,
// scene, camera and light are new for each fixture test, but window and renderer are static and
// shared by the suite, so changes belong in the scene. The last test opens a window of its own and
// needs no fixture.
class GlesRendererTest : public LitStageFixture {
 protected:
  // The node takes the mesh's name, so several nodes may share one. The returned visual belongs to
  // its node; callers use it to alter the material before drawing.
  MeshVisual& put(const char* mesh, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f),
                  glm::vec4 color = glm::vec4(1.0f)) {
    Node& n = scene().createNode(mesh);
    n.setLocalPosition(at);
    n.setLocalScale(scale);
    auto& v = n.addComponent<MeshVisual>(mesh);
    v.material.baseColor = color;
    return v;
  }
  // Alpha is dropped and the bytes are widened to int, so failures print numbers instead of
  // characters and differences may go below zero.
  static glm::ivec3 rgb(const RgbaImage& image, int x, int y) { return glm::ivec3(glm::u8vec3(image.at(x, y))); }
};

TEST_F(GlesRendererTest, AnEmptySceneIsTheClearColour) {
  const RgbaImage image = draw();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) {
      const glm::ivec3 c = rgb(image, x, y);
      // The stage clears to (0.2, 0.4, 0.6): times 255 that is 51, 102 and 153, with one step
      // allowed for rounding.
      ASSERT_NEAR(c.r, 51, 1);
      ASSERT_NEAR(c.g, 102, 1);
      ASSERT_NEAR(c.b, 153, 1);
      ASSERT_EQ(image.at(x, y).a, 255);
    }
}

TEST_F(GlesRendererTest, ALitBoxShowsInTheCentreWithALitTopAndADarkerSide) {
  put("prim/box", {0, 0, 0}, glm::vec3(1.5f), {0.9f, 0.2f, 0.2f, 1.0f});
  // Without shadows, the top and front differ only by how they face the light.
  light->shadows = false;
  const RgbaImage image = draw();
  const glm::ivec3 centre = rgb(image, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, centre.g + 40) << "the red box covers the centre";
  EXPECT_GT(centre.r, centre.b + 40);
  // Scaled to 1.5, the box has its faces 0.75 from its centre, so these are the middles of the top
  // and front faces.
  const glm::ivec2 top = pixelOf({0, 0.75f, 0}), front = pixelOf({0, 0, 0.75f});
  const glm::ivec3 topColour = rgb(image, top.x, top.y + 2), frontColour = rgb(image, front.x, front.y);
  EXPECT_GT(topColour.r, frontColour.r) << "the light comes from above";
  const glm::ivec3 corner = rgb(image, 2, 2);
  EXPECT_NEAR(corner.b, 153, 1) << "the background stays the clear colour";
}

TEST_F(GlesRendererTest, ABoxCastsAShadowOnTheFloor) {
  put("prim/box", {0, -0.05f, 0}, {20, 0.1f, 20}, {0.9f, 0.9f, 0.9f, 1.0f});  // floor
  put("prim/box", {0, 1.5f, 0}, glm::vec3(0.8f));
  const glm::vec3 dir = light->direction();
  // Solves 1.5 + t * dir.y = 0 for t, which needs a light that points downwards. With dir.y =
  // -0.5, for example, the ray would travel t = 3.
  const glm::vec3 under = glm::vec3(0, 1.5f, 0) + dir * (1.5f / -dir.y);  // where the light ray meets y = 0
  const RgbaImage lit = [&] {
    light->shadows = false;
    return draw();
  }();
  light->shadows = true;
  const RgbaImage shadowed = draw();
  const glm::ivec2 p = pixelOf(under);
  // The spot must lie inside the picture before its pixels are read; a change of camera or sun
  // could push it out.
  ASSERT_TRUE(p.x > 0 && p.y > 0 && p.x < kWidth && p.y < kHeight);
  EXPECT_LT(rgb(shadowed, p.x, p.y).r + 25, rgb(lit, p.x, p.y).r) << "the floor under the box is darker";
  const glm::ivec2 away = pixelOf({2.0f, 0, 1.5f});
  EXPECT_NEAR(rgb(shadowed, away.x, away.y).r, rgb(lit, away.x, away.y).r, 2) << "elsewhere nothing changed";
}

// The still casters' shadows are cached between frames: a caster that moves must take its
// shadow along, and one that stops must keep it.
TEST_F(GlesRendererTest, AShadowFollowsItsCasterAcrossFrames) {
  put("prim/box", {0, -0.05f, 0}, {20, 0.1f, 20}, {0.9f, 0.9f, 0.9f, 1.0f});
  Node& caster = scene().createNode("Caster");
  caster.addComponent<MeshVisual>("prim/box");
  caster.setLocalScale(glm::vec3(0.8f));
  put("prim/sphere", {-2.0f, 0.4f, 1.5f}, glm::vec3(0.8f));  // stays put: its shadow is cached
  const glm::vec3 dir = light->direction();
  // Same projection as groundShadowOf(): follow the light from the caster's centre down to y = 0.
  auto shadowSpot = [&](glm::vec3 at) { return pixelOf(at + dir * (at.y / -dir.y)); };
  auto darkAt = [&](const RgbaImage& image, glm::ivec2 p) { return rgb(image, p.x, p.y).r < 215; };  // lit: 255
  const glm::vec3 a{-0.8f, 1.5f, 0.0f}, b{1.2f, 1.5f, 0.0f};
  caster.setLocalPosition(a);
  for (int i = 0; i < 3; ++i) draw();  // long enough for everything to count as still
  RgbaImage image = draw();
  EXPECT_TRUE(darkAt(image, shadowSpot(a)));
  EXPECT_FALSE(darkAt(image, shadowSpot(b)));
  const glm::ivec2 sphereShadow = shadowSpot({-2.0f, 0.4f, 1.5f});
  EXPECT_TRUE(darkAt(image, sphereShadow));
  caster.setLocalPosition(b);
  // One draw only: the first frame after the move must already be right, before the caster can
  // count as still again.
  image = draw();
  EXPECT_FALSE(darkAt(image, shadowSpot(a))) << "the old shadow is gone";
  EXPECT_TRUE(darkAt(image, shadowSpot(b)));
  EXPECT_TRUE(darkAt(image, sphereShadow));
  for (int i = 0; i < 3; ++i) image = draw();  // now still again: back in the cache
  EXPECT_TRUE(darkAt(image, shadowSpot(b)));
  EXPECT_FALSE(darkAt(image, shadowSpot(a)));
}

// A character's shadow is redrawn each frame over a copy of the cached map that covers only
// where it was and is: walking must leave no trail and never cut its shadow short.
TEST_F(GlesRendererTest, AWalkingCharactersShadowLeavesNoTrail) {
  Node& walker = shadowWalkStage();                                            // with a still caster in the cache
  auto shadowSpot = [&](float x) { return groundShadowOf({x, 1.1f, 0.0f}); };  // of the chest
  auto darkAt = [&](const RgbaImage& image, glm::ivec2 p) { return rgb(image, p.x, p.y).r < 215; };
  // One call is one rendered frame, so the order of calls is the walk as the shadow code sees it.
  auto goTo = [&](float x) {
    walker.setLocalPosition({x, 0, 0});
    return draw();
  };
  for (int i = 0; i < 3; ++i) goTo(-1.2f);
  RgbaImage image = goTo(-1.2f);
  ASSERT_TRUE(darkAt(image, shadowSpot(-1.2f)));
  // Walking, then a jump of more than a body's length (a station's teleport).
  for (float x : {-0.9f, -0.6f, -0.3f}) EXPECT_TRUE(darkAt(goTo(x), shadowSpot(x))) << "with the walker at " << x;
  // From -0.3 to 1.5 is 1.8 units in a single frame, so the old and new shadows lie well apart and
  // both places must be updated.
  image = goTo(1.5f);
  EXPECT_TRUE(darkAt(image, shadowSpot(1.5f)));
  EXPECT_FALSE(darkAt(image, shadowSpot(-0.3f))) << "where it jumped from is lit again";
  EXPECT_FALSE(darkAt(image, shadowSpot(-1.2f))) << "and so is where it started";
  EXPECT_TRUE(darkAt(image, groundShadowOf({-2.0f, 0.4f, 1.5f}))) << "the cached shadow stays";
}

TEST_F(GlesRendererTest, SkyIsAGradientFromHorizonToTop) {
  camera->sky = true;
  camera->skyTop = {0.1f, 0.2f, 0.9f};
  camera->skyHorizon = {0.9f, 0.9f, 1.0f};
  scene().find("Camera")->lookAt({0, 3, 0});  // level: the horizon mid-screen
  const RgbaImage image = draw();
  // Two rows above the middle is just over the horizon, and row 2 is near the top of the view. The
  // view need not reach the zenith, so only part of the full red difference (0.9 against 0.1) is
  // demanded.
  const glm::ivec3 high = rgb(image, kWidth / 2, 2), horizon = rgb(image, kWidth / 2, kHeight / 2 - 2);
  EXPECT_LT(high.r, horizon.r - 60);
  EXPECT_GT(high.b, 180);
}

TEST_F(GlesRendererTest, SeeThroughMeshesBlendWithWhatIsBehind) {
  auto& glass = put("prim/box", {0, 0, 0}, glm::vec3(1.5f), {1.0f, 1.0f, 1.0f, 0.5f});
  // Lighting would tint the white, and the sums below need exactly 255 from the glass.
  glass.material.unlit = true;
  const glm::ivec3 c = rgb(draw(), kWidth / 2, kHeight / 2);
  // Half glass, half background: red (255 + 51) / 2 = 153, blue (255 + 153) / 2 = 204. Blending a
  // second layer, such as the box's far side, would raise red to 204 and fail.
  EXPECT_NEAR(c.r, (255 + 51) / 2, 6);
  EXPECT_NEAR(c.b, (255 + 153) / 2, 6);
}

TEST_F(GlesRendererTest, InstancingKeepsDrawCallsFew) {
  for (int i = 0; i < 50; ++i) put("prim/sphere", {-2.5f + 0.1f * static_cast<float>(i), 0, 0}, glm::vec3(0.2f));
  for (int i = 0; i < 30; ++i) put("prim/box", {-1.5f + 0.1f * static_cast<float>(i), 1, 0}, glm::vec3(0.2f));
  // Shadow casters would need draws of their own and blur the count.
  light->shadows = false;
  draw();
  // The numbers are those of the draw just made. All 50 + 30 meshes must be in view, or the
  // instance count falls short of 80.
  const RenderStats s = renderer().stats();
  EXPECT_EQ(s.instances, 80);
  EXPECT_LE(s.drawCalls, 6) << "80 meshes in a handful of instanced draws";
}

TEST_F(GlesRendererTest, ParticlesShowAndRepeat) {
  Node& fx = scene().createNode("Fx");
  auto& p = fx.addComponent<ParticleSystem>();
  // Nothing may be emitted before play(), as the first picture is the one without sparks.
  p.playOnAwake = false;
  p.burst = 40;
  p.speed = 0.6f;
  p.spread = 180.0f;
  p.gravity = 0.0f;
  // Equal start and end values keep size and colour the same whatever a particle's age.
  p.startSize = p.endSize = 0.35f;
  p.startColor = p.endColor = {1.0f, 1.0f, 0.2f, 1.0f};
  const RgbaImage before = draw();
  p.play();
  // Drawing does not advance the particles, so time is stepped by hand. At speed 0.6 they drift
  // about 0.12 in 0.2 s, less than their size of 0.35, and still cover the centre.
  p.simulate(0.2f);
  const RgbaImage after = draw();
  const glm::ivec3 c = rgb(after, kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 150) << "yellow sparks over the centre";
  EXPECT_NE(before.pixels, after.pixels);
  EXPECT_EQ(after.pixels, draw().pixels) << "drawing is repeatable";
}

TEST_F(GlesRendererTest, WaterMovesWithGameTime) {
  auto& water = put("prop/pool_water", {0, 0.5f, 0});
  water.material.wave = 0.08f;
  camera->sky = false;
  const RgbaImage first = draw();
  // Half a second of game time; the waves move with the engine's frames, not with the number of
  // draws.
  for (int i = 0; i < 30; ++i) engine_->frame(1.0f / 60.0f);
  EXPECT_NE(first.pixels, draw().pixels);
}

TEST_F(GlesRendererTest, APresentedFrameCanStillBeRead) {
  put("prim/sphere", {0, 0, 0});
  const RgbaImage before = draw();
  // A swap may leave the back buffer undefined, yet the read below must return the same bytes
  // without another render.
  window().swap();
  RgbaImage after;
  ASSERT_TRUE(renderer().readPixels(after));
  EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(GlesRendererTest, ScreenshotsArePngsOfTheFrame) {
  put("prim/box", {0, 0, 0}, glm::vec3(1.5f), {0.1f, 0.9f, 0.1f, 1.0f});
  const RgbaImage image = draw();
  // The process id keeps test runs going on side by side from overwriting each other's file.
  const auto path = std::filesystem::temp_directory_path() / ("gr_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(renderer().screenshot(path.string(), &error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, so byte offsets match those of the
  // picture in memory.
  stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // Row 90, column 160 at four bytes a pixel: (90 * 320 + 160) * 4 = 115840. Adding 1 picks green,
  // the box's strong channel.
  const size_t centre = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
  EXPECT_EQ(png[centre + 1], image.pixels[centre + 1]) << "rows are top first in the file too";
  EXPECT_EQ(png[4 * 3], image.pixels[4 * 3]);
  stbi_image_free(png);
  std::filesystem::remove(path);
  // This failure is expected, so its log line is kept off the console until the call is done.
  log::setStderr(false);
  EXPECT_FALSE(renderer().screenshot("/nonexistent-dir/shot.png", &error));
  log::setStderr(true);
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(GlesRendererTest, WithoutACameraTheScreenIsPlainAndSafe) {
  scene().find("Camera")->setActive(false);
  put("prim/box", {0, 0, 0});
  const RgbaImage image = draw();
  // The box sits at the centre, so a centre equal to the corner means it was not drawn.
  EXPECT_EQ(image.at(0, 0), image.at(kWidth / 2, kHeight / 2));
}

TEST_F(GlesRendererTest, TheStatsOverlayDrawsBarsAndHandsOnItsNumbers) {
  StatsOverlay stats(renderer());
  std::string text;
  stats.textSink = [&](glm::vec2, const std::string& s, float) { text = s; };
  OverlayContext context{{kWidth, kHeight}, nullptr};
  const RgbaImage plain = draw();
  stats.draw(scene(), context);  // hidden: only counts the frame
  RgbaImage image;
  // Reads the frame as the overlay left it; calling draw() here would render the scene again and
  // hide anything the overlay had added.
  ASSERT_TRUE(renderer().readPixels(image));
  EXPECT_EQ(image.pixels, plain.pixels);
  EXPECT_TRUE(text.empty());
  stats.toggle();
  // A new scene frame comes first, since the overlay paints over what is already there.
  draw();
  stats.draw(scene(), context);
  ASSERT_TRUE(renderer().readPixels(image));
  EXPECT_NE(rgb(image, 12, 8), rgb(plain, 12, 8)) << "the panel sits in the top-left corner";
  EXPECT_EQ(rgb(image, kWidth - 5, kHeight - 5), rgb(plain, kWidth - 5, kHeight - 5));
  EXPECT_NE(text.find("fps"), std::string::npos) << text;
  EXPECT_NE(text.find("draws"), std::string::npos) << text;
}

TEST(WindowTest, NoDisplaySaysWhatToDoInstead) {
  // Must be set before the window is created, which is when the driver is chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // as on a machine with no display
  WindowOptions options;
  options.offscreen = false;
  std::string error;
  auto window = Window::create(options, &error);
  if (window) GTEST_SKIP() << "a display is available here (" << window->videoDriver() << ")";
  EXPECT_NE(error.find("Failed to open window"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  EXPECT_NE(error.find("--offscreen"), std::string::npos) << error;
}

}  // namespace
}  // namespace gr::testing
