// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes away. Every test fixture that needs
// real files builds on this one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "daveriv-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) m_path = made;
  }
  ~TempDir() {
    if (m_path.empty()) return;
    std::error_code ignored;
    // Tests make directories unwritable on purpose; give the permission back
    // so the removal can reach everything.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Without a trailing "/"; ASCII, so the native and internal forms agree.
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};
