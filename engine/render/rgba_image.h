#pragma once
// RgbaImage: 8-bit RGBA pixels, top row first (screenshots, render tests).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gr {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  void resize(int w, int h);
  glm::u8vec4 at(int x, int y) const;  // (0, 0) top-left; out of range gives 0
  // Writes a PNG; false with "Failed to write screenshot '<path>': <reason>" in `error`.
  bool writePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace gr
