/*
 * Replaces a file's bytes: a path that is itself a symbolic link is written through in place, and
 * any other path atomically.
 */
#include "tools/file_replace.h"

#include <sys/stat.h>

#include <string>

#include "platform/fs.h"

bool ReplaceFileContents(std::string_view path, std::string_view data) {
  struct stat st;
  const std::string native = platform::fs::ToNativePath(path);
  if (::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    return platform::fs::WriteWholeFile(path, data);
  }
  return platform::fs::WriteFileAtomically(path, data);
}
