// Remembers the directories a tree walk has entered, by device and inode,
// so a symbolic link that points back up the tree (or two links to one
// directory) does not make the walk run forever or handle a file twice.
// One instance per walk; not thread-safe.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

class VisitedDirectories {
 public:
  // True the first time a directory is seen; false when it was entered
  // before or cannot be identified (then it is not walked either).
  bool Enter(std::string_view path);

 private:
  std::set<std::pair<uint64_t, uint64_t>> m_seen;
};
