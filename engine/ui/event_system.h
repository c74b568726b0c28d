#pragma once
// EventSystem: the UI side of input. Owns the screen size, knows the canvases, hit-tests
// pointers and sends them to UI components. Engine::frame calls processInput at step 1, right
// after Input::beginFrame.
// - Hit-testing (raycast): canvases from the highest sort order down; inside a canvas later
//   siblings first, children before their parent. The first node that is active, has an enabled
//   Graphic with raycastTarget, contains the point, lies inside every Mask/RectMask above it and
//   has no CanvasGroup with blocksRaycasts off above it, is the hit.
// - A touch whose Began hits the UI belongs to the UI until it ends (Input hands its events here
//   and keeps it out of the game's touches); every other touch is a game touch.
// - Dispatch rules (press, drag, click) are in pointer_handler.h.
// - Floating joysticks registered here read the frame's game touches after the UI took its own,
//   so they are up to date before any fixed step or update reads them.
// - The constructor wires the engine's Input: the clock, the UI claim and the screen size.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/touch.h"

namespace gr {

class Engine;
class Canvas;
class Node;
class LayoutDriver;
class LayoutGroup;
class PointerHandler;
class VirtualJoystick;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  void processInput();

  // -- screen (pixels); headless default 1920x1080
  void setScreenSize(int width, int height);
  glm::vec2 screenSize() const { return screen_; }
  // Screen pixels per reference pixel of the first canvas in draw order (the default canvas
  // settings when there is none); the automation and Input convert with it.
  float referenceScale() const;
  glm::vec2 screenToReference(glm::vec2 screen) const { return screen / referenceScale(); }
  glm::vec2 referenceToScreen(glm::vec2 reference) const { return reference * referenceScale(); }

  // -- hit-testing (layout is brought up to date first)
  Node* raycast(glm::vec2 screenPoint);
  Node* hitTestReference(glm::vec2 referencePoint) { return raycast(referenceToScreen(referencePoint)); }
  bool isPointerOverUI(glm::vec2 screenPoint) { return raycast(screenPoint) != nullptr; }
  // True while touch `touchId` (0: the mouse) is down and belongs to the UI.
  bool pointerOverUI(int touchId) const;
  // Screen position of the UI pointer event dispatched last (a finger's or the mouse's): a
  // click listener reads where its own touch is here; the mouse position is 0 on a touch screen.
  glm::vec2 lastPointerPosition() const { return lastPointer_; }

  // Screen pixels a pointer must move before a thresholded drag starts (scroll views).
  float dragThreshold = 10.0f;

  // -- canvases
  // Root canvases (not nested in another) that are active, in draw order.
  std::vector<Canvas*> canvases() const;
  // Brings every canvas's layout up to date: runs the registered layout drivers of the active
  // canvases (parents first, twice so groups of groups settle) the first time it is asked in a
  // frame, and again in the same frame only when something it reads changed since
  // (Scene::layoutVersion, the screen size, a layout group's fields). Hit-tests and rect queries
  // call it; nodes keep their own spaces (ui_layout.h), so a pass walks the drivers, not the tree.
  void updateLayout();
  // Moves when every cached UI space is void: the screen size or a canvas changed.
  uint64_t layoutEpoch() const { return layoutEpoch_; }
  void registerCanvas(Canvas* canvas);
  void unregisterCanvas(Canvas* canvas);

  // -- layout drivers (LayoutDriver registers itself while attached)
  void registerDriver(LayoutDriver* driver, Node* node);
  void unregisterDriver(LayoutDriver* driver);

  // -- layout groups (LayoutGroup registers itself while attached)
  void registerLayoutGroup(LayoutGroup* group);
  void unregisterLayoutGroup(LayoutGroup* group);

  // -- joysticks (VirtualJoystick registers itself while enabled)
  void registerJoystick(VirtualJoystick* joystick);
  void unregisterJoystick(VirtualJoystick* joystick);

 private:
  struct HandlerRef {
    PointerHandler* handler = nullptr;
    std::weak_ptr<void> token;
    Node* node = nullptr;
    PointerHandler* get() const { return token.expired() ? nullptr : handler; }
  };
  struct Pointer {
    HandlerRef press;
    HandlerRef drag;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = true;
    bool inside = true;
  };

  void dispatch(const TouchEvent& e);
  void pointerDown(const TouchEvent& e);
  void pointerMove(const TouchEvent& e, Pointer& p);
  void pointerUp(const TouchEvent& e, Pointer& p);
  HandlerRef pressHandlerAt(Node* hit) const;
  HandlerRef dragHandlerAt(Node* hit) const;
  void syncInput();
  void checkCanvasSizes();
  void runDrivers();
  // The active canvases not nested in another, in registration order; found again only when
  // the scene's structure version or the registered canvases moved.
  const std::vector<Canvas*>& rootCanvases() const;

  Engine& engine_;
  glm::vec2 screen_{1920.0f, 1080.0f};
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> roots_;
  mutable uint64_t rootsVersion_ = ~uint64_t{0};  // the scene's structure version roots_ was found at
  mutable bool rootsStale_ = true;
  std::vector<VirtualJoystick*> joysticks_;
  std::vector<LayoutGroup*> groups_;
  struct Driver {
    LayoutDriver* driver;
    Node* node;
  };
  std::vector<Driver> drivers_;  // in registration order
  uint64_t layoutEpoch_ = 1;
  std::map<int, Pointer> pointers_;
  glm::vec2 lastPointer_{0.0f};
  int64_t laidOutFrame_ = -1;
  uint64_t laidOutVersion_ = 0;
  glm::vec2 laidOutScreen_{0.0f};
};

}  // namespace gr
