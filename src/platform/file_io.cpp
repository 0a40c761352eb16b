/*
 * Reads, replaces and copies small files through POSIX calls, turning errno into text for the
 * caller. WriteAtomically and RemoveStaleTemporaries both resolve the path with WriteTarget first,
 * so the clean-up looks in the folder where the temporaries were made. Writing follows a fixed
 * order: write everything, sync, close, and in WriteAtomically rename, then sync the folder. The
 * functions share no mutable state, and JsonNestingWithin works on text alone.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

namespace Platform::FileIO {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
constexpr std::size_t kCopyChunk = 64 * 1024;
constexpr int kMaxCopyNumber = 99;
// mkostemp needs the name to end in six X characters and replaces them with its own.
// IsTemporaryName relies on the same shape: a dot and six letters or digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string ErrnoText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }
  // Closes now; false when the close reports an error (a write the disk refused late).
  bool Close() {
    // The descriptor is forgotten before the close, so the destructor cannot close the same number
    // again, which another thread may have been given by then.
    const int fd = _fd;
    _fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int _fd;
};

bool WriteAll(int fd, const char* at, std::size_t left) {
  while (left > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped; one
    // interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, and the callers build their message from errno.
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to `size` bytes; the count read, or -1 with errno set.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// Makes a new name in `dir` durable; a failure here is not worth reporting (the data is
// written and synced).
void SyncDirectory(const fs::path& dir) {
  // An empty path is the parent of a bare file name, which means the current folder.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsTemporaryName(const std::string& name, const std::string& target) {
  // For the target "save.json" (9 characters) a temporary has 9 + 7 = 16, with the dot at index 9.
  // "save.json.tmp" has 13 and is refused here.
  if (name.size() != target.size() + kTemporarySuffix.size()) return false;
  if (name.compare(0, target.size(), target) != 0 || name[target.size()] != '.') return false;
  for (std::size_t i = target.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

ReadResult ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
  ReadResult result;
  // Non-blocking: opening a pipe without a writer would otherwise wait for ever.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    const int error = errno;
    result.status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (error != ENOENT) result.error = ErrnoText("cannot be opened", error);
    return result;
  }
  struct stat info {};
  // Examines the open descriptor rather than the path, so the checks hold for the very file that
  // is read, even if the name is replaced meanwhile.
  if (::fstat(fd.Get(), &info) != 0) {
    result.status = ReadStatus::Unreadable;
    result.error = ErrnoText("cannot be examined", errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = ReadStatus::NotRegular;
    result.error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return result;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  // Read to one byte past the limit: the file may have grown since fstat.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    // A full buffer means the file may go on. With a limit of 15 and a size of 10 the buffer
    // starts at 11 bytes and grows to min(16, 23) = 16; if all 16 fill, the file is over the
    // limit. For an unchanged file the spare byte lets the next read report the end without
    // growing.
    if (used == bytes.size()) {
      if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
      }
      bytes.resize(std::min(maxBytes + 1, bytes.size() * 2 + 1));
    }
    const ssize_t n = ReadSome(fd.Get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      result.status = ReadStatus::Unreadable;
      result.error = ErrnoText("cannot be read", errno);
      return result;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  result.status = ReadStatus::Read;
  result.bytes = std::move(bytes);
  return result;
}

std::optional<fs::path> WriteTarget(const fs::path& file, std::string* error) {
  fs::path at = file;
  // Follows up to 40 links; the extra round is there to see that the fortieth led to something
  // other than a link. A loop of links uses up the rounds and ends in the ELOOP message.
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::is_symlink(status)) return at;  // missing or not a link: the name itself
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      if (error) *error = "cannot read the link " + at.string() + ": " + ec.message();
      return std::nullopt;
    }
    // A relative link counts from the folder that holds it: /a/save pointing to b/data leads to
    // /a/b/data.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  if (error) *error = ErrnoText("cannot follow " + file.string(), ELOOP);
  return std::nullopt;
}

bool WriteAtomically(const fs::path& file, std::string_view data, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string linkError;
  const std::optional<fs::path> target = WriteTarget(file, &linkError);
  if (!target) return fail(linkError);
  const fs::path dir = target->parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
  }

  // The temporary lies beside the target because rename cannot cross file systems. mkostemp writes
  // the real name into this string, which the later unlink and rename use.
  std::string temporary = target->string() + std::string(kTemporarySuffix);
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) return fail(ErrnoText("cannot create a temporary file", errno));
  // The sync must come before the rename; otherwise a power cut could leave the target's name on
  // data that never reached the disk.
  bool written = WriteAll(fd.Get(), data.data(), data.size()) && ::fsync(fd.Get()) == 0;
  // Saved before Close can overwrite errno. A close error is taken only when the writing had
  // succeeded, so the first failure is the one reported.
  int writeErrno = errno;
  if (!fd.Close() && written) {
    written = false;
    writeErrno = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return fail(ErrnoText("cannot write the temporary file", writeErrno));
  }
  if (::rename(temporary.c_str(), target->c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    return fail(ErrnoText("cannot replace the file", renameErrno));
  }
  SyncDirectory(dir);
  return true;
}

std::optional<fs::path> KeepCopy(const fs::path& source, const std::string& suffix,
                                 std::string* error) {
  auto fail = [error](std::string why) -> std::optional<fs::path> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking, so that a pipe does not hold up the open before the check below refuses it.
  Descriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0) return fail(ErrnoText("cannot open " + source.string(), errno));
  struct stat info {};
  if (::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return fail(source.string() + " is not a regular file");

  const std::string base = source.string() + suffix;
  fs::path copy;
  int out = -1;
  // Only a taken name moves on to the next number; another error ends the search. With the suffix
  // ".bak", "save.json.bak" is tried first, then "save.json.bak.1".
  for (int number = 0; number <= kMaxCopyNumber && out < 0; ++number) {
    copy = number == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(number));
    // O_EXCL refuses every existing name, a symbolic link (even one to nothing) included.
    out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) return fail(ErrnoText("cannot create " + copy.string(), errno));
  }
  if (out < 0) return fail("no free name for a copy beside " + base);
  // From here the descriptor is closed on each way out, an exception included.
  Descriptor outFd(out);

  std::vector<char> chunk(kCopyChunk);
  bool copied = true;
  int copyErrno = 0;
  for (;;) {
    const ssize_t n = ReadSome(in.Get(), chunk.data(), chunk.size());
    if (n < 0) {
      copied = false;
      copyErrno = errno;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(outFd.Get(), chunk.data(), static_cast<std::size_t>(n))) {
      copied = false;
      copyErrno = errno;
      break;
    }
  }
  if (copied && ::fsync(outFd.Get()) != 0) {
    copied = false;
    copyErrno = errno;
  }
  if (!outFd.Close() && copied) {
    copied = false;
    copyErrno = errno;
  }
  if (!copied) {
    ::unlink(copy.c_str());  // ours: made above with O_EXCL
    return fail(ErrnoText("cannot write " + copy.string(), copyErrno));
  }
  SyncDirectory(copy.parent_path());
  return copy;
}

int RemoveStaleTemporaries(const fs::path& file, std::chrono::seconds minimumAge) {
  const std::optional<fs::path> target = WriteTarget(file, nullptr);
  if (!target) return 0;
  const fs::path dir = target->parent_path().empty() ? fs::path(".") : target->parent_path();
  const std::string name = target->filename().string();
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (auto it = fs::begin(entries); it != fs::end(entries); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    if (!IsTemporaryName(entry.path().filename().string(), name)) continue;
    std::error_code statError;
    // The status is that of the entry itself, so a symbolic link with a matching name is left
    // alone.
    if (entry.symlink_status(statError).type() != fs::file_type::regular) continue;
    const auto written = fs::last_write_time(entry.path(), statError);
    // A file whose age cannot be read is kept. With a minimum of 60 seconds, one written 59
    // seconds ago stays and one written 60 seconds ago goes.
    if (statError || now - written < minimumAge) continue;
    if (fs::remove(entry.path(), statError)) ++removed;
  }
  return removed;
}

// Counts open brackets without checking that their kinds match. With maxDepth 2, "[[1]]" passes
// and the third bracket of "[[[" returns false at once.
bool JsonNestingWithin(std::string_view json, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : json) {
    // Brackets inside a string do not count. A backslash takes away the meaning of the next
    // character, so an escaped quote does not end the string.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) return false;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace Platform::FileIO
