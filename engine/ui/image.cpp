/*
 * Loads an image from its scene-file entry: the shared Graphic fields first, then its own, with
 * finish() called last.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/ui_json.h"

namespace gr {

void Image::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readGraphic(in);
  in.read("sprite", sprite);
  in.read("cornerRadius", cornerRadius);
  in.readColor("gradientTo", gradientTo);
  in.readColor("outlineColor", outlineColor);
  in.read("outlineWidth", outlineWidth);
  in.readEnum("fillMethod", fillMethod,
              {{"None", FillMethod::None},
               {"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}});
  in.read("fillAmount", fillAmount);
  // Brings scene data into range: 1.5 becomes 1 and -0.2 becomes 0. Code that sets the field
  // directly does not pass through here.
  fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  in.read("fillClockwise", fillClockwise);
  in.read("fillOrigin", fillOrigin);
  in.finish();
}

}  // namespace gr
