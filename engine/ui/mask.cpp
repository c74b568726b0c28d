/*
 * Loads the mask's single setting, showMaskGraphic, from its scene-file data.
 */
#include "engine/ui/mask.h"

#include "engine/ui/ui_json.h"

namespace gr {

void Mask::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("showMaskGraphic", showMaskGraphic);
  in.finish();
}

}  // namespace gr
