#pragma once
// FontBytes: the bytes of a font file, mapped read-only from disk (only the glyph tables the
// game touches become resident: the CJK font is 5 MB) or owned in memory (tests, bundles).
// - Not copyable; moving keeps the mapping.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gr {

class FontBytes {
 public:
  FontBytes() = default;
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  FontBytes(FontBytes&& other) noexcept;
  FontBytes& operator=(FontBytes&& other) noexcept;

  // False with `error` ("cannot open the file", ...) when the file cannot be mapped.
  bool map(const std::string& path, std::string* error);
  void assign(std::vector<uint8_t> bytes);
  void clear();

  const uint8_t* data() const { return mapped_ ? mapped_ : owned_.data(); }
  size_t size() const { return mapped_ ? mappedSize_ : owned_.size(); }

 private:
  std::vector<uint8_t> owned_;
  const uint8_t* mapped_ = nullptr;
  size_t mappedSize_ = 0;
};

}  // namespace gr
