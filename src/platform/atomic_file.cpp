/*
 * Turns a failure at any step up to the rename into false plus a reason, removing the temporary
 * file once it exists, so the target changes only at the rename. The write, the sync and the close
 * must all succeed before the rename may run.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Platform {

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    // A signal that arrives before any byte is written is no failure, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the data: of 10 bytes with 4 taken, the next pass sends the
    // last 6.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::filesystem::path dir = file.parent_path();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot create the folder: " + ec.message());

  // mkstemp replaces the X characters in place, so `name` holds the real path afterwards.
  std::string name = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
  bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  // Saved here because close and unlink may overwrite errno.
  const int writeErrno = errno;
  if (::close(fd) != 0) written = false;
  if (!written) {
    ::unlink(name.c_str());
    return fail(std::string("cannot write the temporary file: ") + std::strerror(writeErrno));
  }
  if (::rename(name.c_str(), file.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(name.c_str());
    return fail(std::string("cannot replace the file: ") + std::strerror(renameErrno));
  }
  // An empty parent means a bare file name, whose folder is the current one.
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // makes the rename durable; the data is written either way
    ::close(dirFd);
  }
  return true;
}

}  // namespace Platform
