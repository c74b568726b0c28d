// Levels of detail as the renderer's scene walk picks them: by size on screen, shadows never
// from the far level, and props under a pixel left out of the picture but not of the shadows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/scene_collector.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

class LodCollectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    Node& cam = engine->scene().createNode("Camera");
    cam.addComponent<Camera>().farPlane = 2000.0f;
    cam.setLocalPosition({0, 1, 0});
    cam.lookAt({0, 1, -1});
    engine->scene().createNode("Sun").addComponent<Light>();
    options.viewport = {1280, 720};
  }
  // One prop in front of the camera, `metres` away.
  const FrameData& collectAt(float metres, const char* mesh = "prop/dumbbell") {
    if (!prop) prop = &engine->scene().createNode("Prop");
    if (!prop->getComponent<MeshVisual>()) prop->addComponent<MeshVisual>(mesh);
    prop->setLocalPosition({0, 1, -metres});
    collector.collect(engine->scene(), library, options, frame);
    return frame;
  }
  MeshHandle drawn() const { return frame.opaque.empty() ? kNoMesh : frame.opaque.front().mesh; }

  std::unique_ptr<Engine> engine;
  Node* prop = nullptr;
  MeshLibrary library;
  SceneCollector collector;
  CollectOptions options;
  FrameData frame;
};

TEST_F(LodCollectTest, TheLevelFollowsTheSizeOnScreenAndShadowsStopAtLevelTwo) {
  // The dumbbell is about 0.27 m in radius; at 720 lines a metre one metre away is ~770 px.
  struct Case {
    float metres;
    int level;
  };
  const Case cases[] = {{1.5f, 0}, {3.0f, 1}, {6.0f, 2}, {12.0f, 3}, {200.0f, 3}};
  const MeshHandle full = library.find("prop/dumbbell");
  for (const Case& c : cases) {
    collectAt(c.metres);
    ASSERT_EQ(frame.opaque.size(), 1u) << c.metres << " m";
    EXPECT_EQ(drawn(), library.lod(full, c.level)) << c.metres << " m";
    for (const DrawBatch& b : frame.shadow)
      EXPECT_NE(b.mesh, library.lod(full, kLodCount - 1)) << "the far level drops parts: no shadow from it";
  }
}

TEST_F(LodCollectTest, APropUnderAPixelIsNotDrawnButStillCastsItsShadow) {
  // A crumb: the dumbbell at a 500th of its size, 10 m away, is a fortieth of a pixel.
  collectAt(10.0f);
  prop->setLocalScale(glm::vec3(0.002f));
  collectAt(10.0f);
  EXPECT_TRUE(frame.opaque.empty());
  EXPECT_EQ(frame.stats.culled, 1);
  EXPECT_EQ(frame.shadow.size(), 1u) << "its shadow is the light's business";
  prop->setLocalScale(glm::vec3(1.0f));
  collectAt(10.0f);
  EXPECT_EQ(frame.opaque.size(), 1u);
  EXPECT_EQ(frame.stats.culled, 0);
}

}  // namespace
}  // namespace gr
