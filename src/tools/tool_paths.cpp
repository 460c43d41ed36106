/*
 * Makes relative paths absolute against the process's current directory and gives directories a
 * trailing "/".
 */
#include "tools/tool_paths.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/fs.h"

std::string AbsoluteLocalPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::string(path);
  std::vector<char> buffer(PATH_MAX + 1);
  if (!::getcwd(buffer.data(), buffer.size())) return std::string(path);
  std::string cwd = platform::fs::FromNativeName(buffer.data());
  std::string_view rest = path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  if (rest == ".") rest = {};
  return WithTrailingSlash(cwd) + std::string(rest);
}

std::string WithTrailingSlash(std::string_view directory) {
  std::string out(directory);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}
