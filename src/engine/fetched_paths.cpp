/*
 * Stores each path as its directory's number plus its file name. Insert numbers new directories in
 * the order they are first seen, Contains looks them up without adding any, and Clear empties both
 * tables together so the numbers stay consistent.
 */
#include "engine/fetched_paths.h"

namespace {

// Splits after the last "/": the directory keeps its slash.
std::string_view DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  // A path with no slash has an empty directory, which is numbered like any other.
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

}  // namespace

std::string FetchedPaths::Key(uint32_t directory, std::string_view name) {
  std::string key(reinterpret_cast<const char*>(&directory), sizeof directory);
  key.append(name);
  return key;
}

void FetchedPaths::Insert(std::string_view path) {
  const std::string_view directory = DirectoryOf(path);
  const auto number =
      m_directories.emplace(std::string(directory), static_cast<uint32_t>(m_directories.size()))
          .first->second;
  m_entries.insert(Key(number, path.substr(directory.size())));
}

bool FetchedPaths::Contains(std::string_view path) const {
  const std::string_view directory = DirectoryOf(path);
  const auto found = m_directories.find(std::string(directory));
  // An unknown directory means no path under it was inserted.
  if (found == m_directories.end()) return false;
  return m_entries.count(Key(found->second, path.substr(directory.size()))) != 0;
}

void FetchedPaths::Clear() {
  m_directories.clear();
  m_entries.clear();
}
