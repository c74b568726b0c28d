/*
 * Registers the UI component types, plus the virtual joystick from the input code, with the shared
 * ComponentRegistry.
 */
#include "engine/engine.h"
#include "engine/input/virtual_joystick.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_listener.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace gr {

// A lookup by name finds one of these types only once this has run. The strings are separate from
// the C++ class names, so renaming a class does not change the name it is registered under.
void registerUiComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<Canvas>("Canvas");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<Toggle>("Toggle");
  r.add<ToggleGroup>("ToggleGroup");
  r.add<Slider>("Slider");
  r.add<Scrollbar>("Scrollbar");
  r.add<ScrollRect>("ScrollRect");
  r.add<Mask>("Mask");
  r.add<RectMask>("RectMask");
  r.add<LayoutGroup>("LayoutGroup");
  r.add<PointerListener>("PointerListener");
  r.add<VirtualJoystick>("VirtualJoystick");
}

}  // namespace gr
