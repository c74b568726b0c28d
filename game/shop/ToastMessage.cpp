/*
 * Shows one reusable notice on a canvas that is made on first use and outlives scene changes.
 * show() finds that node by name or builds it, then sets the text and the time left and makes the
 * box visible; update() counts the time down and hides the box again.
 */
#include "game/shop/ToastMessage.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

ToastMessage* ToastMessage::find(gr::Engine& engine) {
  gr::Node* n = engine.scene().findByName(kNodeName);
  // A node already marked destroyed may still be found by name; treating it as absent makes show()
  // build a new one.
  return n && !n->destroyed() ? n->getComponent<ToastMessage>() : nullptr;
}

ToastMessage& ToastMessage::show(gr::Engine& engine, const std::string& text, float seconds) {
  ToastMessage* toast = find(engine);
  if (!toast) {
    gr::Node& root = engine.scene().createNode(kNodeName);
    root.setPersistent(true);
    gr::RectTransform& r = root.rectTransform();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    root.addComponent<gr::Canvas>().sortOrder = kSortOrder;
    toast = &root.addComponent<ToastMessage>();
    // Must run before the lines below, which use the label_ and box_ it sets.
    toast->build();
  }
  toast->text_ = text;
  toast->label_->setText(text);
  toast->left_ = seconds;
  toast->box_->setActive(true);
  if (auto* automation = gr::automation::Context::of(engine)) automation->messages().append(text);
  return *toast;
}

void ToastMessage::build() {
  gr::Node& box = node().createChild("Box");
  gr::RectTransform& r = box.rectTransform();
  r.anchorMin = r.anchorMax = {0.5f, 1.0f};
  r.pivot = {0.5f, 1.0f};
  r.anchoredPosition = {0.0f, -36.0f};
  r.sizeDelta = {1240.0f, 100.0f};
  auto& img = box.addComponent<gr::Image>();
  img.sprite = "pill";
  img.color = {0.16f, 0.66f, 0.33f, 0.96f};
  img.gradientTo = {0.09f, 0.52f, 0.25f, 0.96f};
  img.outlineColor = {1, 1, 1, 0.85f};
  img.outlineWidth = 3.0f;
  img.raycastTarget = false;
  gr::Node& label = box.createChild("Text");
  gr::RectTransform& lr = label.rectTransform();
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 1};
  // With the anchors stretched, the label is 60 units narrower than the box: 1240 - 60 = 1180.
  lr.sizeDelta = {-60.0f, 0.0f};
  auto& t = label.addComponent<gr::Text>();
  t.fontSize = 38.0f;
  t.bold = true;
  t.bestFit = true;
  t.minSize = 18.0f;
  t.color = glm::vec4(1.0f);
  t.raycastTarget = false;
  box_ = &box;
  label_ = &t;
  // Only the box is hidden, never the node, which keeps receiving updates.
  box.setActive(false);
}

bool ToastMessage::showing() const { return box_ && box_->activeSelf(); }

void ToastMessage::update() {
  if (!showing()) return;
  left_ -= time().unscaledDeltaTime;
  if (left_ <= 0.0) box_->setActive(false);
}
