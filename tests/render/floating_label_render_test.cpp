// Floating labels reach the screen through the UI painter, where the 3D pass placed them.
#include "engine/render/camera.h"
#include "engine/render/floating_label.h"
#include "engine/render/gles3/label_pass.h"
#include "engine/render/gles3/ui_overlay_pass.h"
#include "engine/scene/node.h"
#include "render/gl_required.h"
#include "render/render_fixture.h"

namespace gr::testing {
namespace {

using FloatingLabelRenderTest = RenderFixture;

// Bright pixels (the white label) inside a box around (cx, cy), top-left origin.
int brightPixels(const RgbaImage& image, int cx, int cy, int half) {
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      const glm::u8vec4 c = image.at(x, y);
      n += c.r > 200 && c.g > 200 && c.b > 200;
    }
  return n;
}

TEST_F(FloatingLabelRenderTest, ChineseTextShowsAtItsAnchorAndNowhereElse) {
  std::string error;
  auto ui = UiOverlayPass::create(&error);
  if (!ui) GR_SKIP_WITHOUT_GL("no UI painter: " << error);
  // A renderer of its own: overlays stay with a renderer, and the suite's is shared.
  auto renderer = createGlesRenderer(window(), &error);
  ASSERT_TRUE(renderer) << error;
  renderer->addOverlay(std::make_unique<LabelPass>(ui->painter()));
  renderer->addOverlay(std::move(ui));

  Node& cam = scene().createNode("Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.sky = false;
  camera.clearColor = {0.1f, 0.1f, 0.2f, 1.0f};
  cam.setLocalPosition({0, 1, 5});
  cam.lookAt({0, 1, 0});
  Node& npc = scene().createNode("Npc");
  auto& label = npc.addComponent<FloatingLabel>();
  label.text = "你好";
  label.size = 0.8f;
  label.offset = {0, 1, 0};
  Node& behind = scene().createNode("Behind");
  behind.addComponent<FloatingLabel>().text = "后面";
  behind.setLocalPosition({0, 1, 9});

  renderer->render(scene());
  RgbaImage image;
  ASSERT_TRUE(renderer->readPixels(image));
  keep(image, "floating_label.png");
  EXPECT_GT(brightPixels(image, kWidth / 2, kHeight / 2, kHeight / 6), 30) << "the label's glyphs at the centre";
  EXPECT_EQ(brightPixels(image, kWidth / 6, kHeight / 2, kHeight / 8), 0) << "nothing to its left";
  label.text.clear();
  renderer->render(scene());
  ASSERT_TRUE(renderer->readPixels(image));
  EXPECT_EQ(brightPixels(image, kWidth / 2, kHeight / 2, kHeight / 6), 0) << "an empty label draws nothing";
}

}  // namespace
}  // namespace gr::testing
