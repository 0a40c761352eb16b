// The tool's own files: a game record read bounded, never waiting on a pipe; a match record
// written only as a new file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli.h"

namespace TsGame::Cli {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string* text,
                   std::string* error) {
  // Non-blocking: a pipe without a writer would otherwise hold the open for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = Reason(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    *error = Reason(errno);
  } else if (!S_ISREG(info.st_mode)) {
    ok = false;
    *error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    ok = false;
    *error = "larger than " + std::to_string(maxBytes) + " bytes";
  }
  text->clear();
  char chunk[65536];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      *error = Reason(errno);
    } else if (n == 0) {
      break;
    } else if (text->size() + static_cast<size_t>(n) > maxBytes) {  // grown since fstat
      ok = false;
      *error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
      text->append(chunk, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return ok;
}

bool WriteNewFile(const std::string& path, const std::string& text, std::string* error) {
  // O_EXCL: an existing name, a symbolic link included, is refused, never written through.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = errno == EEXIST ? "it exists already (records are written to new files only)"
                             : Reason(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = Reason(n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    *error = Reason(errno);
    return false;
  }
  return true;
}

}  // namespace TsGame::Cli
