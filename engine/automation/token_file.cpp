/*
 * Creates the automation token and reads it back. Writing draws random bytes, spells them as hex,
 * fills a temporary file beside the target and renames it into place; a failure after the file is
 * created removes it again.
 */
#include "engine/automation/token_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace gr::automation {
namespace {

// getrandom may return fewer bytes than asked or be interrupted by a signal, so it loops until the
// buffer is full.
bool randomBytes(unsigned char* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::getrandom(out + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> writeTokenFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    if (error) *error = "Failed to write the automation token '" + path + "': " + reason;
    return std::nullopt;
  };
  unsigned char bytes[16];
  if (!randomBytes(bytes, sizeof bytes)) return fail(std::strerror(errno));
  std::string token;
  for (const unsigned char b : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    token += hex;
  }
  // In the same folder as the target, because rename cannot cross file systems.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // 0600 from the start
  if (fd < 0) return fail(std::strerror(errno));
  const std::string text = token + '\n';
  const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                       ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Saved before close, which may overwrite errno.
  const int writeErrno = errno;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = written ? errno : writeErrno;
    ::unlink(temp.c_str());
    return fail(std::strerror(e));
  }
  return token;
}

std::optional<std::string> readTokenFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string token;
  in >> token;
  // An empty or blank file counts as no token.
  if (token.empty()) return std::nullopt;
  return token;
}

}  // namespace gr::automation
