// Render components from scene data: every type by name, fields read, typos reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/field_reader.h"
#include "engine/render/floating_label.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// The cast checks the class as well as the name: a name registered for another type fails just as
// an unknown one does.
template <class T>
bool creates(const char* type) {
  auto c = ComponentRegistry::instance().create(type);
  return c && dynamic_cast<T*>(c.get());
}

TEST(RenderComponentsTest, EveryTypeIsRegisteredByName) {
  Engine engine;  // registers the engine's components
  EXPECT_TRUE(creates<MeshVisual>("MeshVisual"));
  EXPECT_TRUE(creates<Camera>("Camera"));
  EXPECT_TRUE(creates<CameraFollow>("CameraFollow"));
  EXPECT_TRUE(creates<Light>("Light"));
  EXPECT_TRUE(creates<LineRenderer>("LineRenderer"));
  EXPECT_TRUE(creates<ParticleSystem>("ParticleSystem"));
  EXPECT_TRUE(creates<FloatingLabel>("FloatingLabel"));
  EXPECT_TRUE(creates<HumanoidVisual>("HumanoidVisual"));
}

// Reading goes on past a bad field and the errors are thrown together at the end. The good fields
// must therefore hold their new values even though deserialize() threw.
TEST(RenderComponentsTest, AMalformedFieldKeepsItsDefaultAndNamesItself) {
  MeshVisual v;
  const auto data = nlohmann::json::parse(
      R"({"mesh": "prop/bench", "color": "#FF000080", "emissive": [1, 2], "shininess": "shiny", "wave": 0.05})");
  // Caught by hand because both the message and the state left behind are checked; EXPECT_THROW
  // would give only the type.
  try {
    v.deserialize(data);
    FAIL() << "two malformed fields must be reported";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("emissive: expected a colour"), std::string::npos) << what;
    EXPECT_NE(what.find("shininess: expected number, got string"), std::string::npos) << what;
  }
  EXPECT_EQ(v.mesh(), "prop/bench");
  // The last two hex digits are the alpha: 0x80 is 128, about 0.502 of 255, and an alpha below one
  // is what makes the material transparent.
  EXPECT_NEAR(v.material.baseColor.a, 128 / 255.0f, 1e-4f);
  EXPECT_TRUE(v.material.transparent());
  // A list of two is rejected whole; its first number does not end up in the red channel.
  EXPECT_EQ(v.material.emissive, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(v.material.shininess, 0.25f);
  EXPECT_FLOAT_EQ(v.material.wave, 0.05f);
}

TEST(RenderComponentsTest, ColoursReadAsListsOrText) {
  // One key for each form: three numbers (alpha becomes 1), four numbers, hex text, a colour name,
  // then text with a digit that is not hex and a list that is too short.
  const auto data = nlohmann::json::parse(R"({"a": [1, 0.5, 0], "b": [0, 0, 1, 0.25], "c": "#3A8DF7", "d": "white",
                                              "e": "#GG0000", "f": [1, 2]})");
  FieldReader r(data);
  EXPECT_EQ(r.color("a", {}), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(r.color("b", {}), glm::vec4(0, 0, 1, 0.25f));
  // Blue is the last pair, F7, which is 247 of 255 or about 0.969.
  EXPECT_NEAR(r.color("c", {}).b, 0xF7 / 255.0f, 1e-5f);
  EXPECT_EQ(r.color("d", {}), glm::vec4(1.0f));
  const glm::vec4 fallback{0.1f, 0.2f, 0.3f, 1.0f};
  EXPECT_EQ(r.color("e", fallback), fallback);
  EXPECT_EQ(r.color("f", fallback), fallback);
  EXPECT_EQ(r.color("missing", fallback), fallback);
  // The reads above return their fallback without throwing; finish() is the one call that turns
  // the collected errors into an exception.
  EXPECT_THROW(r.finish(), std::runtime_error) << "two malformed colours";
}

TEST(RenderComponentsTest, ASceneFileBuildsEveryComponent) {
  // The engine must exist before instantiate(), because its construction registers the component
  // types that the JSON names.
  Engine engine;
  const auto desc = nlohmann::json::parse(R"({"name": "Set", "children": [
    {"name": "Cam", "components": [{"type": "Camera", "fov": 35, "near": 0.5, "far": 90, "sky": false,
                                    "clearColor": [0.1, 0.2, 0.3], "skyHorizon": [1, 0, 0]}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8, "shadows": false, "ambient": 0.4}]},
    {"name": "Rope", "components": [{"type": "LineRenderer", "points": [[0,0,0],[1,1,1]], "width": 0.1,
                                     "color": [1, 0, 0], "loop": true}]},
    {"name": "Tag", "components": [{"type": "FloatingLabel", "text": "+5", "size": 0.5, "offset": [0, 2, 0]}]},
    {"name": "Fx", "components": [{"type": "ParticleSystem", "burst": 3, "rate": 2.5, "seed": 4,
                                   "startColor": "#FFFF00"}]}
  ]})");
  std::vector<std::string> errors;
  Node* root = engine.scene().instantiate(desc, nullptr, "inline", &errors);
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const auto* cam = root->find("Cam")->getComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->fov, 35.0f);
  EXPECT_FALSE(cam->sky);
  // The JSON gives skyHorizon but no fog colour, so this red can come only from the horizon.
  EXPECT_EQ(cam->fogColor, glm::vec3(1, 0, 0)) << "fog follows the horizon colour unless given";
  EXPECT_FALSE(root->find("Sun")->getComponent<Light>()->shadows);
  const auto* rope = root->find("Rope")->getComponent<LineRenderer>();
  EXPECT_EQ(rope->points.size(), 2u);
  EXPECT_EQ(rope->endColor, glm::vec4(1, 0, 0, 1)) << "one colour: both ends";
  EXPECT_EQ(root->find("Tag")->getComponent<FloatingLabel>()->text, "+5");
  const auto* fx = root->find("Fx")->getComponent<ParticleSystem>();
  EXPECT_EQ(fx->seed, 4u);
  // Six hex digits carry no alpha, so it becomes 1.
  EXPECT_EQ(fx->startColor, glm::vec4(1, 1, 0, 1));
}

// Uses the real scene data instead of inline JSON, so an edit to that scene can break this test:
// it must keep six builds under World/Builds and a Canvas at the top.
TEST(RenderComponentsTest, TheShowroomLoadsWithoutErrors) {
  Engine engine;
  ASSERT_TRUE(engine.scene().loadNow("Scenes/Showroom"));
  EXPECT_TRUE(engine.scene().loadErrors().empty()) << engine.scene().loadErrors().front();
  std::vector<HumanoidVisual*> builds;
  engine.scene().roots()[0]->scene().find("World/Builds")->getComponentsInChildren(builds);
  // Stops the test here on a wrong count, since the loop below indexes six entries.
  ASSERT_EQ(builds.size(), 6u);
  // The components come back in the order of the hierarchy, so the builds must stay numbered 0 to
  // 5 from first to last; reordering the nodes fails here.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(builds[static_cast<size_t>(i)]->build, i);
  EXPECT_NE(engine.scene().find("Canvas"), nullptr) << "the UI fills this canvas";
}

TEST(RgbaImageTest, WritesPngsAndSaysWhyItCannot) {
  RgbaImage image;
  std::string error;
  // Logging to stderr is off only around the writes that are meant to fail, which keeps the test
  // output quiet, and is back on before the write that must succeed.
  log::setStderr(false);
  EXPECT_FALSE(image.writePng("/tmp/never.png", &error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  image.resize(4, 2);
  // Row 1, column 3 of a 4 wide image is pixel 7, and at four bytes each its red byte is at 28.
  // That is the last pixel, so swapping x and y in at() would show up.
  image.pixels[((1 * 4) + 3) * 4] = 200;
  EXPECT_EQ(image.at(3, 1).r, 200);
  EXPECT_EQ(image.at(4, 0), glm::u8vec4(0)) << "out of range reads zero";
  EXPECT_FALSE(image.writePng("/nonexistent-dir/x.png", &error));
  log::setStderr(true);
  EXPECT_NE(error.find("Failed to write screenshot '/nonexistent-dir/x.png'"), std::string::npos) << error;
  // The process id keeps test processes running side by side from writing and removing the same
  // file.
  const auto path = std::filesystem::temp_directory_path() / ("gr_png_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(image.writePng(path.string(), &error)) << error;
  // A PNG signature alone takes 8 bytes, so a larger file has content after it.
  EXPECT_GT(std::filesystem::file_size(path), 8u);
  std::filesystem::remove(path);
}

TEST(NullRendererTest, HasNoPixelsAndSaysSo) {
  NullRenderer r;
  RgbaImage image;
  // Given a size first, so that the empty image below proves readPixels() cleared it and did not
  // merely leave it alone.
  image.resize(2, 2);
  EXPECT_FALSE(r.readPixels(image));
  EXPECT_TRUE(image.empty());
  std::string error;
  EXPECT_FALSE(r.screenshot("/tmp/x.png", &error));
  EXPECT_NE(error.find("headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace gr
