// Camera projection helpers and the follow behaviour, headless.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

// Projects known world points to pixels and back, then steps engines frame by frame to check how a
// following camera moves. The projection test runs no frame: it places a camera node and asks its
// component directly. The follow tests share a fixture with one engine, a player node and a camera
// node. They set positions or the target path before calling engine.frame, because the first frame
// is where the camera snaps into place and where a bad path gets reported.
TEST(CameraTest, ScreenPointsAndRaysAgree) {
  Engine engine;
  Node& n = engine.scene().createNode("Camera");
  auto& cam = n.addComponent<Camera>();
  n.setLocalPosition({0, 5, 10});
  n.lookAt({0, 0, 0});
  const glm::vec2 viewport{1280, 720};
  const glm::vec3 centre = cam.worldToScreen({0, 0, 0}, viewport);
  EXPECT_NEAR(centre.x, 640.0f, 0.5f);
  EXPECT_NEAR(centre.y, 360.0f, 0.5f);
  EXPECT_NEAR(centre.z, glm::length(glm::vec3(0, 5, 10)), 1e-3f);
  // Up in the world is up on the screen (origin top-left), right is right.
  EXPECT_LT(cam.worldToScreen({0, 1, 0}, viewport).y, centre.y);
  EXPECT_GT(cam.worldToScreen({1, 0, 0}, viewport).x, centre.x);
  EXPECT_LT(cam.worldToScreen({0, 0, 30}, viewport).z, 0.0f) << "behind the camera";
  for (glm::vec2 pixel : {glm::vec2(100, 80), glm::vec2(1200, 700), glm::vec2(640, 360)}) {
    const Ray ray = cam.screenPointToRay(pixel, viewport);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Any distance along the ray must project back to the pixel it came from; 7 units is an
    // arbitrary point in front of the camera.
    const glm::vec3 hit = ray.origin + ray.direction * 7.0f;
    const glm::vec3 back = cam.worldToScreen(hit, viewport);
    EXPECT_NEAR(back.x, pixel.x, 0.05f);
    EXPECT_NEAR(back.y, pixel.y, 0.05f);
  }
}

class CameraFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = &engine.scene().createNode("Player");
    cam = &engine.scene().createNode("Camera");
    follow = &cam->addComponent<CameraFollow>();
    follow->targetPath = "/Player";
    follow->offset = {0, 4, -6};
  }
  Engine engine;
  Node* target = nullptr;
  Node* cam = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, SnapsAtStartThenEasesAfterTheTarget) {
  // Set before the first frame, so the snap lands on target plus offset: (2, 0, 0) + (0, 4, -6) =
  // (2, 4, -6).
  target->setLocalPosition({2, 0, 0});
  engine.frame(1.0f / 60.0f);
  EXPECT_NEAR(glm::distance(cam->position(), glm::vec3(2, 4, -6)), 0.0f, 1e-4f);
  // The camera aims one unit above the target's origin, not at its feet.
  EXPECT_GT(glm::dot(cam->forward(), glm::normalize(glm::vec3(2, 1, 0) - cam->position())), 0.999f) << "looks at it";
  target->setLocalPosition({12, 0, 0});
  engine.frame(1.0f / 60.0f);
  const float afterOne = cam->position().x;
  EXPECT_GT(afterOne, 2.0f);
  EXPECT_LT(afterOne, 12.0f) << "smoothing: not there in one frame";
  for (int i = 0; i < 240; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_NEAR(cam->position().x, 12.0f, 1e-3f);
}

TEST_F(CameraFollowTest, TheEaseDoesNotDependOnTheFrameRate) {
  engine.frame(1.0f / 60.0f);
  Engine other;
  Node& t2 = other.scene().createNode("Player");
  Node& c2 = other.scene().createNode("Camera");
  auto& f2 = c2.addComponent<CameraFollow>();
  f2.targetPath = "/Player";
  f2.offset = follow->offset;
  other.frame(1.0f / 30.0f);
  target->setLocalPosition({10, 0, 0});
  t2.setLocalPosition({10, 0, 0});
  // 30 steps of 1/60 s and 15 steps of 1/30 s both cover 0.5 s. Easing by a fixed fraction per
  // frame would be applied twice as often here and end nearer the target.
  for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
  for (int i = 0; i < 15; ++i) other.frame(1.0f / 30.0f);
  EXPECT_NEAR(cam->position().x, c2.position().x, 1e-3f);
}

TEST_F(CameraFollowTest, AMissingTargetIsABindingErrorNotACrash) {
  follow->targetPath = "/Nobody";
  log::setStderr(false);
  engine.frame(1.0f / 60.0f);
  // The second frame shows that the failed binding is recorded once, not once per frame.
  engine.frame(1.0f / 60.0f);
  log::setStderr(true);
  ASSERT_EQ(engine.scene().bindErrors().size(), 1u);
  EXPECT_NE(engine.scene().bindErrors()[0].find("/Nobody"), std::string::npos);
}

}  // namespace
}  // namespace gr
