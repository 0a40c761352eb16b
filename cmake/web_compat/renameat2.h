#pragma once
// renameat2 with RENAME_NOREPLACE for the browser build: Emscripten 3.1.6's C library lacks it.
// The page's file system is in memory and used by the page alone, so a look before the rename
// keeps its promise (an existing name, a link to nothing included, is never replaced).
// Force-included into the platform's web build.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
static inline int renameat2(int oldDirectory, const char* oldPath, int newDirectory,
                            const char* newPath, unsigned int flags) {
  if (flags & ~RENAME_NOREPLACE) {
    errno = EINVAL;
    return -1;
  }
  struct stat existing;
  if ((flags & RENAME_NOREPLACE) &&
      fstatat(newDirectory, newPath, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return renameat(oldDirectory, oldPath, newDirectory, newPath);
}
#endif
