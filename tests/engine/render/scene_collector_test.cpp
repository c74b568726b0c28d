// The renderer's scene walk, headless: what gets drawn, batched, culled and sorted.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/floating_label.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/particle_system.h"
#include "engine/render/rig/humanoid_parts.h"
#include "engine/render/scene_collector.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// One collector and one frame serve every collect() in a test. A second call therefore also checks
// that nothing of the previous walk remains, as when shadows or lines have to disappear again.
class SceneCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    camera = &scene().createNode("Camera");
    camera->addComponent<Camera>();
    // The camera stands at z = 10 and looks towards -Z, slightly down. Tests place things by this:
    // a z well above 10 is behind it, and (0, 1, 0) is the centre of the view.
    camera->setLocalPosition({0, 2, 10});
    camera->lookAt({0, 1, 0});
  }
  Scene& scene() { return engine->scene(); }
  // The position is relative to the parent when one is given, otherwise to the scene root.
  Node& box(const std::string& name, glm::vec3 at, const char* mesh = "prim/box", Node* parent = nullptr) {
    Node& n = scene().createNode(name, parent);
    n.addComponent<MeshVisual>(mesh);
    n.setLocalPosition(at);
    return n;
  }
  // The returned reference is the shared frame, so the next call overwrites whatever a test still
  // refers to in it.
  const FrameData& collect() {
    collector.collect(scene(), library, options, frame);
    return frame;
  }
  // Counts opaque instances only; see-through, skinned and shadow draws are in lists of their own.
  uint32_t drawnInstances() const {
    uint32_t n = 0;
    for (const DrawBatch& b : frame.opaque) n += b.count;
    return n;
  }

  // Held by pointer so that a test can replace the whole engine while the collector and library
  // live on.
  std::unique_ptr<Engine> engine;
  Node* camera = nullptr;
  MeshLibrary library;
  SceneCollector collector;
  CollectOptions options;
  FrameData frame;
};

TEST_F(SceneCollectorTest, RepeatedMeshesBecomeOneInstancedBatch) {
  // The boxes run from x = -5 to 4.5 in steps of 0.5, all in view, so culling does not affect the
  // count.
  for (int i = 0; i < 20; ++i) box("Box" + std::to_string(i), {-5.0f + 0.5f * static_cast<float>(i), 0, 0});
  box("Ball", {0, 0, 1}, "prim/sphere");
  collect();
  ASSERT_TRUE(frame.hasCamera);
  ASSERT_EQ(frame.opaque.size(), 2u);
  EXPECT_EQ(frame.opaque[0].count + frame.opaque[1].count, 21u);
  EXPECT_EQ(frame.stats.instances, 21);
  EXPECT_LT(frame.opaque[0].mesh, frame.opaque[1].mesh) << "batches in mesh order";
  // The instance carries the node's matrix.
  const DrawBatch& boxes = frame.opaque[0].count == 20 ? frame.opaque[0] : frame.opaque[1];
  EXPECT_FLOAT_EQ(frame.instances[boxes.first].model[3].x, -5.0f);
}

TEST_F(SceneCollectorTest, CullsWhatTheCameraCannotSee) {
  box("InFront", {0, 1, 0});
  // 20 units behind the camera.
  box("Behind", {0, 1, 30});
  box("FarLeft", {-200, 1, 0});
  collect();
  EXPECT_EQ(drawnInstances(), 1u);
  EXPECT_EQ(frame.stats.culled, 2);
}

TEST_F(SceneCollectorTest, InactiveSubtreesAndUiNodesAreSkipped) {
  Node& hidden = box("Hidden", {0, 1, 0});
  // The child is active itself and is hidden only through its parent.
  box("Child", {1, 0, 0}, "prim/box", &hidden);
  hidden.setActive(false);
  Node& ui = scene().createNode("Canvas");
  // Asking for the rect transform is what makes this a UI node, and its whole subtree is then left
  // out, meshes included.
  ui.rectTransform();
  box("UiChild", {0, 1, 0}, "prim/box", &ui);
  box("Visible", {0, 1, 0});
  collect();
  EXPECT_EQ(drawnInstances(), 1u);
  hidden.setActive(true);
  collect();
  // Hidden, its child and Visible; the mesh under the canvas stays out.
  EXPECT_EQ(drawnInstances(), 3u);
}

TEST_F(SceneCollectorTest, WorldMatricesComposeDownTheTree) {
  Node& parent = scene().createNode("Parent");
  parent.setLocalPosition({1, 0, 0});
  parent.setLocalEulerAngles({0, 90, 0});
  parent.setLocalScale(glm::vec3(2.0f));
  box("Child", {0, 0, 1}, "prim/box", &parent);
  collect();
  ASSERT_EQ(drawnInstances(), 1u);
  const glm::vec4 p = frame.instances[frame.opaque[0].first].model[3];
  const glm::vec3 expected = glm::vec3(scene().find("Parent/Child")->worldMatrix()[3]);
  EXPECT_NEAR(p.x, expected.x, 1e-5f);
  EXPECT_NEAR(p.z, expected.z, 1e-5f);
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0), then
  // moved by 1 to x = 3. Applying the steps in another order gives a different x.
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);
}

TEST_F(SceneCollectorTest, WithoutACameraNothingIsDrawn) {
  camera->setActive(false);
  box("Box", {0, 1, 0});
  collect();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.opaque.empty());
}

TEST_F(SceneCollectorTest, TheDeepestCameraWins) {
  Node& top = scene().createNode("TopCamera");
  auto& c = top.addComponent<Camera>();
  c.depth = 5;
  c.fov = 30.0f;
  top.setLocalPosition({0, 30, 0});
  // The view is straight down, parallel to +Y, which cannot serve as the up vector; -Z fixes the
  // roll instead.
  top.lookAt({0, 0, 0}, {0, 0, -1});
  collect();
  EXPECT_FLOAT_EQ(frame.view.fov, 30.0f);
  EXPECT_NEAR(frame.view.eye.y, 30.0f, 1e-4f);
}

TEST_F(SceneCollectorTest, SeeThroughMeshesDrawLastFarToNear) {
  // Created out of order on purpose. From the camera the distances are about 14, 8 and 11, so the
  // expected order is z = -4, -1, 2.
  for (float z : {-4.0f, 2.0f, -1.0f}) {
    Node& n = box("Glass" + std::to_string(z), {0, 1, z});
    n.getComponent<MeshVisual>()->material.baseColor.a = 0.5f;
  }
  box("Solid", {0, 1, 0});
  collect();
  EXPECT_EQ(drawnInstances(), 1u);
  // The three share a mesh but stay separate batches, because each needs its own place in the
  // depth order.
  ASSERT_EQ(frame.transparent.size(), 3u);
  // Starts above any distance in the scene so that the first batch passes.
  float previous = 1e9f;
  for (const DrawBatch& b : frame.transparent) {
    const float depth = glm::distance(glm::vec3(frame.instances[b.first].model[3]), frame.view.eye);
    EXPECT_LT(depth, previous);
    previous = depth;
  }
}

TEST_F(SceneCollectorTest, ShadowCastersAreTheirOwnListAndRespectTheFlag) {
  Node& sun = scene().createNode("Sun");
  sun.addComponent<Light>();
  sun.setEulerAngles({60, 0, 0});
  box("Caster", {0, 1, 0});
  box("NoShadow", {1, 1, 0}, "prim/sphere").getComponent<MeshVisual>()->castShadows = false;
  box("OffScreenCaster", {0, 1, 12});  // behind the camera, but its shadow may fall in view
  collect();
  ASSERT_TRUE(frame.light.shadows);
  uint32_t casters = 0;
  for (const DrawBatch& b : frame.shadow) casters += b.count;
  // Caster and OffScreenCaster. Culling this list by the camera's view would lose the second one.
  EXPECT_EQ(casters, 2u);
  sun.getComponent<Light>()->shadows = false;
  collect();
  EXPECT_FALSE(frame.light.shadows);
  EXPECT_TRUE(frame.shadow.empty());
}

TEST_F(SceneCollectorTest, FarMeshesUseCoarserLevelsOfDetail) {
  box("Near", {0, 1, 6}, "prim/sphere");
  box("Far", {0, 1, -150}, "prim/sphere");
  // The far sphere is about 160 units away; the far plane is moved out so that it gets a coarse
  // mesh instead of being culled.
  camera->getComponent<Camera>()->farPlane = 500.0f;
  collect();
  ASSERT_EQ(frame.opaque.size(), 2u);
  const MeshHandle full = library.find("prim/sphere");
  // Relies on the full mesh sorting before its coarser levels, since batches go by handle.
  EXPECT_EQ(frame.opaque[0].mesh, full);
  EXPECT_EQ(frame.opaque[1].mesh, library.lod(full, kLodCount - 1));
}

TEST_F(SceneCollectorTest, ComponentsAddedLaterAreSeen) {
  Node& n = scene().createNode("Late");
  n.setLocalPosition({0, 1, 0});
  // Collected once without the mesh, so that anything remembered about the node from this walk
  // would be out of date in the next.
  collect();
  EXPECT_EQ(drawnInstances(), 0u);
  n.addComponent<MeshVisual>("prim/box");
  collect();
  EXPECT_EQ(drawnInstances(), 1u);
}

// A scene rebuilt in a new engine reuses node ids and often addresses: nothing of the old
// one may leak into the new frame.
TEST_F(SceneCollectorTest, ANewSceneShowsOnlyItsOwnContent) {
  box("A", {0, 1, 0});
  collect();
  // This destroys the old scene, which leaves the camera pointer dangling until it is set again
  // below. The collector and the frame are kept, since they are what could carry old content over.
  engine = std::make_unique<Engine>();
  camera = &scene().createNode("Camera");
  camera->addComponent<Camera>();
  camera->setLocalPosition({0, 2, 10});
  camera->lookAt({0, 1, 0});
  Node& lineNode = scene().createNode("A");
  lineNode.addComponent<LineRenderer>().points = {{0, 1, 0}, {1, 1, 0}};
  collect();
  EXPECT_EQ(drawnInstances(), 0u);
  // One segment is two triangles, six vertices.
  EXPECT_EQ(frame.lines.size(), 6u);
}

TEST_F(SceneCollectorTest, TwoLibrariesNeverShareHandles) {
  MeshLibrary other;
  // Loading another mesh first shifts the numbering, so a handle from one library would name the
  // wrong mesh in the other.
  other.find("prop/bench");  // different handles in the other library
  box("Ball", {0, 1, 0}, "prim/sphere");
  SceneCollector second;
  FrameData otherFrame;
  second.collect(scene(), other, options, otherFrame);
  collect();
  ASSERT_EQ(frame.opaque.size(), 1u);
  ASSERT_EQ(otherFrame.opaque.size(), 1u);
  // Finding the text at position 0 is a prefix test, so a suffix on the mesh name is accepted.
  EXPECT_EQ(library.name(frame.opaque[0].mesh).rfind("prim/sphere", 0), 0u);
  EXPECT_EQ(other.name(otherFrame.opaque[0].mesh).rfind("prim/sphere", 0), 0u);
}

TEST_F(SceneCollectorTest, LinesAreCameraFacingRibbons) {
  auto& line = scene().createNode("Line").addComponent<LineRenderer>();
  line.points = {{-1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
  line.width = 0.2f;
  line.color = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  collect();
  ASSERT_EQ(frame.lines.size(), 2u * 6u);
  EXPECT_EQ(frame.lines.front().color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(frame.lines.back().color, glm::vec4(0, 0, 1, 1));
  // Each vertex lies half the width, 0.1, above or below the line at y = 1. The camera looks
  // slightly down, so the ribbon tilts and the offset comes out a little smaller.
  for (const LineVertex& v : frame.lines) EXPECT_NEAR(std::abs(v.position.y - 1.0f), 0.1f, 0.02f);
  line.loop = true;
  collect();
  // Looping adds a segment from the last point back to the first.
  EXPECT_EQ(frame.lines.size(), 3u * 6u);
  // A single point has no segment to draw.
  line.points.resize(1);
  collect();
  EXPECT_TRUE(frame.lines.empty());
}

TEST_F(SceneCollectorTest, LabelsLandWhereTheirAnchorProjects) {
  Node& n = scene().createNode("Npc");
  auto& label = n.addComponent<FloatingLabel>();
  label.text = "+5";
  label.offset = {0, 0, 0};
  n.setLocalPosition({0, 1, 0});  // where the camera looks: the screen centre
  Node& behind = scene().createNode("Behind");
  behind.addComponent<FloatingLabel>().text = "hidden";
  behind.setLocalPosition({0, 1, 20});
  scene().createNode("Empty").addComponent<FloatingLabel>();
  collect();
  // The label behind the camera and the one without text are both dropped.
  ASSERT_EQ(frame.labels.size(), 1u);
  EXPECT_NEAR(frame.labels[0].screen.x, options.viewport.x * 0.5f, 1.0f);
  EXPECT_NEAR(frame.labels[0].screen.y, options.viewport.y * 0.5f, 1.0f);
  const float nearPixels = frame.labels[0].pixelHeight;
  n.setLocalPosition({0, 1, -10});  // twice as far: half as tall
  collect();
  // The depth goes from about 10.05 to 20.0, a ratio of 0.502, well within the margin.
  EXPECT_NEAR(frame.labels[0].pixelHeight, nearPixels * 0.5f, nearPixels * 0.05f);
}

TEST_F(SceneCollectorTest, ACharacterIsOneSkinnedDrawThroughItsJoints) {
  Node& n = scene().createNode("Hero");
  n.setLocalPosition({1, 0, 0});
  auto& h = n.addComponent<HumanoidVisual>();
  h.shirt = {0, 1, 0};
  collect();
  ASSERT_EQ(frame.skinned.size(), 1u);
  const SkinnedDraw& d = frame.skinned[0];
  EXPECT_TRUE(d.visible);
  EXPECT_EQ(library.mesh(d.mesh).skinned, true);
  // The expected alpha is read from the draw itself, so only the colour is pinned down.
  EXPECT_EQ(d.slots[static_cast<int>(BodySlot::Shirt)], glm::vec4(0, 1, 0, d.slots[2].a));
  ASSERT_EQ(frame.joints.size(), kJointCount);
  EXPECT_NEAR(frame.joints[jointIndex(Joint::Head)][3].x, 1.0f, 1e-4f) << "joints are in world space";
  EXPECT_TRUE(frame.opaque.empty());
  // Copied because d refers into the frame, which the next collect() rewrites.
  const MeshHandle bare = d.mesh;
  h.gloves = true;
  h.holdRight = "prop/dumbbell";
  collect();
  EXPECT_NE(frame.skinned[0].mesh, bare) << "gloves are another body";
  ASSERT_EQ(frame.opaque.size(), 1u) << "the dumbbell rides on the hand";
  const glm::vec3 grip = glm::vec3(frame.instances[frame.opaque[0].first].model[3]);
  // The prop's origin need not match the joint exactly, only stay within 0.1 of it.
  EXPECT_LT(glm::distance(grip, glm::vec3(frame.joints[jointIndex(Joint::HandR)][3])), 0.1f);
  n.setLocalPosition({0, 0, 40});  // behind the camera
  collect();
  EXPECT_TRUE(frame.skinned.empty());
}

TEST_F(SceneCollectorTest, ParticlesOfLiveSystemsAreCollected) {
  Node& n = scene().createNode("Sparks");
  n.setLocalPosition({0, 1, 0});
  auto& p = n.addComponent<ParticleSystem>();
  p.burst = 12;
  p.speed = 0.5f;
  // The burst is emitted inside play(), so there are particles to collect without running a frame.
  p.play();
  collect();
  EXPECT_EQ(frame.particles.size(), 12u);
  EXPECT_EQ(frame.stats.particles, 12);
}

}  // namespace
}  // namespace gr
