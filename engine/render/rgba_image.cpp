/*
 * Stores, samples and saves an image as one row-major byte array, four bytes a pixel.
 */
#include "engine/render/rgba_image.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/log.h"

namespace gr {

void RgbaImage::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  // Widened before multiplying so that large sizes don't overflow int; assign also resets old
  // pixels to transparent black.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

glm::u8vec4 RgbaImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
  // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool RgbaImage::writePng(const std::string& path, std::string* error) const {
  auto fail = [&](const std::string& why) {
    const std::string message = "Failed to write screenshot '" + path + "': " + why;
    log::error("render", message);
    if (error) *error = message;
    return false;
  };
  if (empty()) return fail("the image is empty");
  // The flip flag is process-wide in stb: pin it for this write (rows are already top first).
  stbi_flip_vertically_on_write(0);
  // The last argument is the row stride in bytes: rows are packed with no padding.
  const int ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
  if (!ok) return fail("cannot create the file (missing folder or no permission?)");
  return true;
}

}  // namespace gr
