/*
 * Builds a purchase confirmation sheet from an embedded JSON scene and turns the player's response
 * into a yes or no for the store that owns it. show() instantiates the scene, fills in the
 * product, attaches the behaviour and wires the buttons; from then on clicks and the back key call
 * answerDialog() on the owner. The owner pointer is the only state the behaviour keeps: once
 * release() clears it, clicks, back and destruction no longer reach the store. A reported build
 * error or a missing button makes show() take the sheet down again and return null.
 */
#include "platform/purchases/store_dialog.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/purchases/local_store.h"

namespace platform {
namespace {

// The store's own sheet: a dimmed game, a white sheet rising from the bottom with the product,
// its price and the two answers, as a phone's store shows it over the game.
const char* kDialog = R"({
 "name": "StoreDialog", "persistent": true,
 "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
 "components": [{"type": "Canvas", "sortOrder": 1100}],
 "children": [
  {"name": "Shade", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
   "components": [{"type": "Image", "color": "#000000A8"}, {"type": "Button", "transition": "None"}]},
  {"name": "Sheet", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "pos": [0, -40], "size": [1180, 600]},
   "components": [{"type": "Image", "sprite": "panel", "color": "#FFFFFF", "gradientTo": "#F3F5F9", "cornerRadius": 48}],
   "children": [
    {"name": "Handle", "rect": {"anchor": [0.5, 1], "pos": [0, -26], "size": [120, 12]},
     "components": [{"type": "Image", "sprite": "pill", "color": "#D1D5DB", "raycastTarget": false}]},
    {"name": "Store", "rect": {"anchor": [0, 1], "pivot": [0, 0.5], "pos": [70, -82], "size": [700, 50]},
     "components": [{"type": "Text", "text": "健身崛起 · 应用内购买", "fontSize": 30, "color": "#6B7280", "align": "Left", "raycastTarget": false}]},
    {"name": "Icon", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [70, -130], "size": [150, 150]},
     "components": [{"type": "Image", "sprite": "rounded", "color": "#FFB347", "gradientTo": "#F07C1E", "cornerRadius": 32, "raycastTarget": false}],
     "children": [{"name": "Picture", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-40, -40]},
                   "components": [{"type": "Image", "sprite": "icon/ticket", "color": "#FFFFFF", "raycastTarget": false}]}]},
    {"name": "Title", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [250, -134], "size": [620, 66]},
     "components": [{"type": "Text", "text": "", "fontSize": 48, "bold": true, "color": "#111827", "align": "Left", "bestFit": true, "minSize": 24, "raycastTarget": false}]},
    {"name": "Description", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [250, -208], "size": [620, 80]},
     "components": [{"type": "Text", "text": "", "fontSize": 32, "color": "#4B5563", "align": "Left", "bestFit": true, "minSize": 18, "raycastTarget": false}]},
    {"name": "Price", "rect": {"anchor": [1, 1], "pivot": [1, 1], "pos": [-70, -134], "size": [260, 66]},
     "components": [{"type": "Text", "text": "", "fontSize": 48, "bold": true, "color": "#111827", "align": "Right", "bestFit": true, "minSize": 24, "raycastTarget": false}]},
    {"name": "Kind", "rect": {"anchor": [1, 1], "pivot": [1, 1], "pos": [-70, -208], "size": [260, 44]},
     "components": [{"type": "Text", "text": "", "fontSize": 28, "color": "#6B7280", "align": "Right", "raycastTarget": false}]},
    {"name": "Line", "rect": {"anchor": [0.5, 1], "pos": [0, -320], "size": [1040, 3]},
     "components": [{"type": "Image", "color": "#E5E7EB", "raycastTarget": false}]},
    {"name": "Account", "rect": {"anchor": [0, 1], "pivot": [0, 0.5], "pos": [70, -370], "size": [1040, 50]},
     "components": [{"type": "Text", "text": "本机测试账户 · 不会产生真实扣款", "fontSize": 28, "color": "#6B7280", "align": "Left", "raycastTarget": false}]},
    {"name": "StoreCancel", "rect": {"anchor": [0.5, 0], "pos": [-280, 100], "size": [480, 116]},
     "components": [{"type": "Image", "sprite": "pill", "color": "#E5E7EB"}, {"type": "Button", "transition": "Scale", "pressedScale": 0.95}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Text", "text": "取消", "fontSize": 42, "bold": true, "color": "#374151", "raycastTarget": false}]}]},
    {"name": "StoreBuy", "rect": {"anchor": [0.5, 0], "pos": [280, 100], "size": [480, 116]},
     "components": [{"type": "Image", "sprite": "pill", "color": "#22A55A", "gradientTo": "#168A47"}, {"type": "Button", "transition": "Scale", "pressedScale": 0.95}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                   "components": [{"type": "Text", "text": "购买", "fontSize": 42, "bold": true, "color": "#FFFFFF", "raycastTarget": false}]}]}
   ]}
 ]})";

// There is no default case, so a compiler that warns about unhandled enum values can point at a
// newly added kind. A value outside the enum falls through to the empty text and leaves the line
// blank.
const char* kindText(ProductKind kind) {
  switch (kind) {
    case ProductKind::Consumable: return "消耗型";
    case ProductKind::NonConsumable: return "永久有效";
    case ProductKind::Subscription: return "订阅 · 可随时取消";
  }
  return "";
}

// A missing node or Text component is skipped silently. Renaming a node in kDialog without
// changing the matching call in show() therefore leaves that text blank instead of failing the
// build.
void setText(gr::Node& root, const char* name, const std::string& value) {
  if (gr::Node* n = root.findDeep(name))
    if (auto* t = n->getComponent<gr::Text>()) t->setText(value);
}

}  // namespace

// The owner is kept as a bare pointer, so it must outlive the dialog or call release() before it
// goes away.
StoreDialog* StoreDialog::show(gr::Engine& engine, LocalStore* owner, const StoreProduct& product) {
  std::vector<std::string> errors;
  gr::Node* root = engine.scene().instantiate(nlohmann::json::parse(kDialog), nullptr, "store dialog", &errors);
  for (const std::string& e : errors) gr::log::error("store", "Failed to build the store dialog: " + e);
  // Without a root there is nothing to fill in or destroy; the errors were logged just above.
  if (!root) return nullptr;
  setText(*root, "Title", product.title);
  setText(*root, "Description", product.description);
  setText(*root, "Price", product.priceText);
  setText(*root, "Kind", kindText(product.kind));
  // Only consumables keep the ticket picture; permanent products and subscriptions both get the
  // star.
  if (gr::Node* picture = root->findDeep("Picture"))
    if (auto* img = picture->getComponent<gr::Image>())
      img->sprite = product.kind == ProductKind::Consumable ? "icon/ticket" : "icon/star";
  auto& dialog = root->addComponent<StoreDialog>(owner);
  // Errors count even when a root came back, so a partly built sheet is not shown. wire() runs
  // only when there were none, and a sheet lacking either button is refused too, since the player
  // could not give both answers.
  if (!errors.empty() || !dialog.wire()) {
    // Released before destroy(), because onDestroy() would otherwise report dialogGone() to the
    // store for a dialog that show() never handed out.
    dialog.release();
    root->destroy();
    return nullptr;
  }
  return &dialog;
}

// Returns true only when both buttons were found and given a listener. The listeners capture this,
// so they rely on the buttons living no longer than the behaviour on their root.
bool StoreDialog::wire() {
  auto hook = [this](const char* name, bool buy) {
    gr::Node* n = node().findDeep(name);
    gr::Button* b = n ? n->getComponent<gr::Button>() : nullptr;
    if (!b) return false;
    // owner_ is read at the time of the click, not captured, so a press that comes after release()
    // does nothing.
    b->onClick.addListener([this, buy] {
      if (owner_) owner_->answerDialog(buy);
    });
    return true;
  };
  // The two names come from LocalStore and must equal the names of the button nodes in kDialog; a
  // mismatch makes show() return null.
  const bool buy = hook(LocalStore::kBuyButton, true);
  const bool cancel = hook(LocalStore::kCancelButton, false);
  return buy && cancel;
}

// Back counts as cancel. The owner is tested first, so a released dialog does not take the press
// away from whatever else listens for it.
void StoreDialog::update() {
  // Taken, so the panel under the sheet does not close on the same press.
  if (owner_ && engine().input().takeBack()) owner_->answerDialog(false);
}

// Tells the store only if the dialog was not released. The pointer is cleared before the call, so
// nothing that dialogGone() triggers can reach the store through this dialog again.
void StoreDialog::onDestroy() {
  if (LocalStore* owner = owner_) {
    owner_ = nullptr;
    owner->dialogGone(this);
  }
}

}  // namespace platform
