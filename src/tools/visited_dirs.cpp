/*
 * Records each entered directory by its device and inode pair and answers whether it is new.
 */
#include "tools/visited_dirs.h"

#include "platform/fs.h"

bool VisitedDirectories::Enter(std::string_view path) {
  uint64_t device = 0;
  uint64_t inode = 0;
  if (!platform::fs::DirectoryIdentity(path, device, inode)) return false;
  return m_seen.emplace(device, inode).second;
}
