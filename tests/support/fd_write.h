#pragma once
// Writes every byte to a pipe or file, across short writes and interrupted calls: how the
// killed-child tests report their progress to the parent.
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace gr::testing {

inline bool writeAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= std::size_t(n);
  }
  return true;
}

}  // namespace gr::testing
