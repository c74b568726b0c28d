/*
 * Holds font data either as a private read-only mapping or as an owned vector, never both, because
 * map() and assign() start with clear(). Pointers from data() end with the next of these calls or
 * with destruction.
 */
#include "engine/text/font_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace gr {

FontBytes::~FontBytes() { clear(); }

FontBytes::FontBytes(FontBytes&& other) noexcept { *this = std::move(other); }

FontBytes& FontBytes::operator=(FontBytes&& other) noexcept {
  if (this == &other) return *this;
  clear();
  owned_ = std::move(other.owned_);
  // The source must forget the mapping, or both destructors would unmap it. The address itself
  // does not change, so pointers into it outlive the move.
  mapped_ = std::exchange(other.mapped_, nullptr);
  mappedSize_ = std::exchange(other.mappedSize_, 0);
  return *this;
}

bool FontBytes::map(const std::string& path, std::string* error) {
  clear();
  auto fail = [&](const char* why) {
    if (error) *error = why + std::string(": ") + std::strerror(errno);
    return false;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open the file");
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return fail("cannot read the file size");
  }
  // mmap rejects a length of zero, so an empty file is handled before it.
  if (st.st_size <= 0) {
    ::close(fd);
    return true;  // empty: the caller reports "not a TrueType file"
  }
  void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  // mmap reports failure with MAP_FAILED, which is not null.
  if (p == MAP_FAILED) return fail("cannot map the file");
  mapped_ = static_cast<const uint8_t*>(p);
  mappedSize_ = static_cast<size_t>(st.st_size);
  return true;
}

void FontBytes::assign(std::vector<uint8_t> bytes) {
  clear();
  owned_ = std::move(bytes);
}

void FontBytes::clear() {
  if (mapped_) ::munmap(const_cast<uint8_t*>(mapped_), mappedSize_);
  mapped_ = nullptr;
  mappedSize_ = 0;
  owned_.clear();
}

}  // namespace gr
