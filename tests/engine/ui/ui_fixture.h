#pragma once
// A canvas on a headless engine (1920x1080 screen, so screen and reference pixels agree until a
// test changes the screen) and helpers to build rects and tap them.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"

namespace gr::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : canvasNode(engine.scene().createNode("Canvas")) { canvas = &canvasNode.addComponent<Canvas>(); }

  Input& input() { return engine.input(); }
  EventSystem& ui() { return engine.ui(); }

  // A node with a rect (pivot centred) and, unless told otherwise, an Image that takes hits.
  Node& box(Node& parent, const std::string& name, glm::vec2 pos, glm::vec2 size, bool image = true,
            glm::vec2 anchorMin = glm::vec2(0.0f), glm::vec2 anchorMax = glm::vec2(0.0f)) {
    Node& n = parent.createChild(name);
    RectTransform& rt = n.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    if (image) n.addComponent<Image>();
    return n;
  }

  void frame(float dt = 0.02f) { engine.frame(dt); }
  void touch(int id, TouchPhase phase, glm::vec2 at) { input().injectTouch(id, phase, at.x, at.y); }
  // Down and up at one point, in one frame.
  void tap(glm::vec2 at, int id = 1) {
    touch(id, TouchPhase::Began, at);
    touch(id, TouchPhase::Ended, at);
    frame();
  }

  Engine engine;
  Node& canvasNode;
  Canvas* canvas = nullptr;
};

}  // namespace gr::test
