/*
 * Reads, replaces, copies and renames whole files through POSIX calls, with failures handed back
 * as a status or a reason text instead of half-finished files. A write resolves symbolic links
 * first, checks a linked target through the bounded reader, fills a temporary file in the target's
 * folder and renames it over the target. Copies and set-aside files share one numbered naming
 * scheme and do not replace a name already there. The marker and digit count that name temporaries
 * are also what the clean-up recognises, so both sides must change together.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <vector>

namespace Platform::FileIO {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
constexpr std::size_t kCopyChunk = 64 * 1024;
// Number 0 is the bare suffix, so 0 to 99 gives 100 names to try before giving up.
constexpr int kMaxCopyNumber = 99;
constexpr std::string_view kTemporaryMarker = ".partial-";
// Must agree with the width in MakeTemporary's "%016llx" format: IsTemporaryName compares the
// exact length, so a different width would leave stale files unrecognised.
constexpr std::size_t kTemporaryDigits = 16;
constexpr int kTemporaryTries = 100;

std::string ErrnoText(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  // Takes ownership of `fd`. A negative value, from a failed open, is accepted and never closed,
  // so callers can wrap first and test Get() afterwards.
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }
  // Closes now; false when the close reports an error (a write the disk refused late).
  bool Close() {
    const int fd = _fd;
    // Cleared before closing, so that the destructor cannot close the same number again after the
    // system has given it to another file.
    _fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int _fd;
};

// Loops because write may take only part of the data. For 10 bytes of which 4 are taken, `at`
// moves on by 4 and `left` becomes 6. Empty data succeeds without a call; on false, errno holds
// the reason.
bool WriteAll(int fd, const char* at, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of nothing sets no errno, and callers build their message from it, so it gets one
      // here.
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
  // Repeats only when a signal interrupted the call. The count may be smaller than asked for
  // before the end of the file; only 0 means the end.
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// Makes a new name in `dir` durable; a failure here is not worth reporting (the data is
// written and synced).
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new temporary file beside `target`, made with O_EXCL (never an existing name nor a link):
// its descriptor and name, or -1 with errno set.
int MakeTemporary(const fs::path& target, std::string* name) {
  // The name goes in the target's own folder because rename cannot move a file from one file
  // system to another. Mode 0600 keeps the content private to the user until WriteAtomically
  // copies the old file's permissions.
  std::random_device device;
  std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    std::string file(1, '.');
    file.append(target.filename().string()).append(kTemporaryMarker).append(digits);
    *name = (target.parent_path() / file).string();
    const int fd =
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already taken is worth another random number; any other error would come back on
    // each try, so it is returned at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The names KeepCopy and SetAside try, in order: "<file><suffix>", then ".1" ... ".99".
fs::path CandidateName(const fs::path& file, const std::string& suffix, int number) {
  // Joined as text, so the suffix follows the extension: "a.json" with suffix ".bad" and number 2
  // gives "a.json.bad.2".
  const std::string base = file.string() + suffix;
  return number == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(number));
}

// Refuses a write through a symbolic link whose target is not a file of the writer's kind.
bool LinkTargetIsOwn(const fs::path& link, const fs::path& target, const OwnFileCheck& isOwn,
                     std::string* error) {
  const ReadResult read = ReadRegularFile(target, kMaxLinkedFileBytes);
  const std::string where =
      "not written through the link " + link.string() + ": its target " + target.string();
  switch (read.status) {
    case ReadStatus::Read:
      // Without a check there is nothing to recognise the target by, so an empty `isOwn` refuses
      // every link.
      if (isOwn && isOwn(read.bytes)) return true;
      *error = where + " is not a file of this kind";
      return false;
    case ReadStatus::Missing:
      *error = where + " does not exist";
      return false;
    default:
      *error = where + " " + (read.error.empty() ? "cannot be read" : read.error);
      return false;
  }
}

}  // namespace

// The type and size are taken from the open descriptor, not from the path, so they belong to the
// very file that is then read, even if the name is replaced meanwhile. Links are followed. `bytes`
// is filled only with status Read.
ReadResult ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
  ReadResult result;
  // Non-blocking: opening a pipe without a writer would otherwise wait for ever.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    const int error = errno;
    // A missing file gets its own status and no error text, so callers can tell "not there yet"
    // from a real failure.
    result.status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    if (error != ENOENT) result.error = ErrnoText("cannot be opened", error);
    return result;
  }
  struct stat info {};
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
    if (used == bytes.size()) {
      // A full buffer longer than the limit proves that there are too many bytes. With a limit of
      // 10, the buffer can reach 11: a file of exactly 10 bytes leaves one place free and ends
      // with a read of 0, while one of 11 fills it and is refused.
      if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
      }
      // Roughly doubles, capped at one past the limit. A file that reports size 0 but has content
      // starts with 1 byte, then 3, then 7.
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

// Follows links at the last part of the path by hand, since renaming over a link would replace the
// link and not the file it points to. The result need not exist.
std::optional<fs::path> WriteTarget(const fs::path& file, std::string* error) {
  fs::path at = file;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::is_symlink(status)) return at;  // missing or not a link: the name itself
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      if (error) *error = "cannot read the link " + at.string() + ": " + ec.message();
      return std::nullopt;
    }
    // A relative link counts from the folder that holds it, not from the current one: "conf/a"
    // pointing to "../b" gives "conf/../b".
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  // Reached after 41 links in a row, which also ends a loop of links that point at each other.
  if (error) *error = ErrnoText("cannot follow " + file.string(), ELOOP);
  return std::nullopt;
}

bool IsJsonObject(std::string_view bytes) {
  // The parser takes a zero byte as the end of its input, so whatever follows one would go
  // unchecked.
  if (bytes.find('\0') != std::string_view::npos) return false;
  // Comes before the parse, so that no deeply nested document is ever built.
  if (!JsonNestingWithin(bytes, kMaxLinkedFileNesting)) return false;
  const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  // A failed parse yields a discarded value, which is not an object, so malformed text gives false
  // too.
  return doc.is_object();
}

bool WriteAtomically(const fs::path& file, std::string_view data, std::string* error,
                     const OwnFileCheck& isOwn) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string why;
  const std::optional<fs::path> target = WriteTarget(file, &why);
  if (!target) return fail(why);
  // They differ only when `file` is itself a link. Its target must then already exist and pass the
  // check; folders are created only for a plain path.
  if (*target != file) {
    if (!LinkTargetIsOwn(file, *target, isOwn, &why)) return fail(why);
  } else if (const fs::path dir = file.parent_path(); !dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
  }

  std::string temporary;
  Descriptor fd(MakeTemporary(*target, &temporary));
  if (fd.Get() < 0) return fail(ErrnoText("cannot create a temporary file", errno));
  // The file it replaces keeps its permissions (a settings file shared from a dotfiles folder).
  struct stat old {};
  bool written = true;
  // A new file has no old mode to copy and keeps 0600. If the mode cannot be set, the write fails
  // before any data goes out.
  if (::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode))
    written = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file.
  written = written && WriteAll(fd.Get(), data.data(), data.size()) && ::fsync(fd.Get()) == 0;
  // Taken at once, because Close may overwrite errno. An earlier failure also keeps its own reason
  // over a later one from Close.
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
  SyncDirectory(target->parent_path());
  return true;
}

// Follows a link at `source` and copies the content it leads to, but names the copy after the
// link, beside it. The copy has mode 0600 whatever the source's permissions are.
std::optional<fs::path> KeepCopy(const fs::path& source, const std::string& suffix,
                                 std::string* error) {
  auto fail = [error](std::string why) -> std::optional<fs::path> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Descriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0) return fail(ErrnoText("cannot open " + source.string(), errno));
  struct stat info {};
  if (::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return fail(source.string() + " is not a regular file");

  fs::path copy;
  int out = -1;
  // Stops at the first name that open could create. Only EEXIST moves on to the next number.
  for (int number = 0; number <= kMaxCopyNumber && out < 0; ++number) {
    copy = CandidateName(source, suffix, number);
    // O_EXCL refuses every existing name, a symbolic link (even one to nothing) included.
    out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) return fail(ErrnoText("cannot create " + copy.string(), errno));
  }
  if (out < 0) return fail("no free name for a copy beside " + source.string() + suffix);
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
  // Closed explicitly so that a late write error still counts as a failed copy and the incomplete
  // file is removed.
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

// Renames the name itself, so a link is moved as a link and its target stays untouched. On failure
// the file is still under its first name.
std::optional<fs::path> SetAside(const fs::path& file, const std::string& suffix,
                                 std::string* error) {
  for (int number = 0; number <= kMaxCopyNumber; ++number) {
    const fs::path name = CandidateName(file, suffix, number);
    // RENAME_NOREPLACE: an existing name (a link to nothing included) is never replaced.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
      SyncDirectory(name.parent_path());
      return name;
    }
    int renameErrno = errno;
    if (renameErrno == EINVAL || renameErrno == ENOSYS) {
      // A file system without it: a second name, then the first one dropped.
      if (::link(file.c_str(), name.c_str()) == 0) {
        if (::unlink(file.c_str()) == 0) {
          SyncDirectory(name.parent_path());
          return name;
        }
        renameErrno = errno;
        ::unlink(name.c_str());  // ours: just made, and the file keeps its first name
      } else {
        renameErrno = errno;
      }
    }
    // Covers both routes, as link also reports EEXIST for a taken name; the next number is then
    // tried.
    if (renameErrno == EEXIST) continue;
    if (error)
      *error = ErrnoText("cannot rename " + file.string() + " to " + name.string(), renameErrno);
    return std::nullopt;
  }
  if (error) *error = "no free name to set " + file.string() + " aside";
  return std::nullopt;
}

bool IsTemporaryName(std::string_view name) {
  // Searches from the end, since the target's own name may contain the marker. The marker must
  // start at 2 or later, leaving at least one character after the dot: ".a.partial-" plus 16
  // digits has it at 2 and a length of 2 + 9 + 16 = 27.
  const std::size_t marker = name.rfind(kTemporaryMarker);
  if (name.size() < 2 || name[0] != '.' || marker == std::string_view::npos || marker < 2)
    return false;
  if (name.size() != marker + kTemporaryMarker.size() + kTemporaryDigits) return false;
  for (std::size_t i = marker + kTemporaryMarker.size(); i < name.size(); ++i) {
    const char c = name[i];
    // Lowercase only, as "%llx" writes them.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Returns how many files were removed. Errors are not reported: an unreadable folder gives 0, and
// a file that cannot be examined or deleted is passed over.
int RemoveStaleTemporaries(const fs::path& folder, std::chrono::seconds minimumAge) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  if (ec) return 0;
  const auto now = std::chrono::system_clock::now();
  const uid_t user = ::geteuid();
  int removed = 0;
  for (auto it = fs::begin(entries); it != fs::end(entries); it.increment(ec)) {
    if (ec) break;
    const fs::path path = it->path();
    if (!IsTemporaryName(path.filename().string())) continue;
    struct stat info {};
    // Uses lstat so that a link with a matching name is judged as a link and skipped. Files of
    // other users stay as well.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user)
      continue;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtime);
    // A recent file may belong to a write still in progress, and removing it would make that
    // write's rename fail.
    if (now - written < minimumAge) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

// Counts brackets in one pass without recursion or allocation. It does not check that the text is
// valid: "[}" passes. With a `maxDepth` of 2, "[[1]]" passes and "[[[" is refused at its third
// bracket.
bool JsonNestingWithin(std::string_view json, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : json) {
    // Brackets inside strings do not nest, and an escaped quote does not end the string: in "a\"["
    // the bracket is still text.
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
