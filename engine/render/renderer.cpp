/*
 * Turns the last rendered frame into a PNG through readPixels(), passing on the reason when there
 * is no frame or the write fails.
 */
#include "engine/render/renderer.h"

namespace gr {

bool Renderer::screenshot(const std::string& path, std::string* error) {
  RgbaImage image;
  if (!readPixels(image)) {
    if (error) *error = "Failed to take screenshot '" + path + "': this renderer draws no pixels (headless run)";
    return false;
  }
  return image.writePng(path, error);
}

}  // namespace gr
