// The local paths fetched (200) or confirmed unchanged (304) in one crawl.
//
// A crawl of a large site remembers every file it saved, and the paths share
// long prefixes (save directory, host, section folders). Each directory is
// stored once; a path is kept as its directory's number and its file name,
// which for most names fits in a string's inline buffer.
//
// Not thread-safe: used by the crawl's worker only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class FetchedPaths {
 public:
  void Insert(std::string_view path);
  bool Contains(std::string_view path) const;
  void Clear();
  size_t size() const { return m_entries.size(); }

 private:
  // The directory's number (4 bytes) followed by the file name.
  static std::string Key(uint32_t directory, std::string_view name);

  std::unordered_map<std::string, uint32_t> m_directories;
  std::unordered_set<std::string> m_entries;
};
