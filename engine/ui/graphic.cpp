/*
 * Reads the fields that drawable components share, for their deserialize methods to call.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/ui_json.h"

namespace gr {

void Graphic::readGraphic(UiJson& in) {
  in.readColor("color", color);
  in.read("raycastTarget", raycastTarget);
  in.read("enabled", enabled);
}

}  // namespace gr
