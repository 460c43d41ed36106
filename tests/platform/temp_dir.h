// A unique scratch directory under /tmp for one test, removed with everything
// in it when the test ends.
#pragma once

#include <string>

#include "support/temp_dir.h"

namespace platform::testing {

class TempDir {
 public:
  // The directory, without a final "/" (ASCII, so native and internal alike).
  const std::string& Path() const { return m_dir.path(); }
  std::string operator/(const std::string& name) const { return Path() + "/" + name; }

 private:
  ::TempDir m_dir;
};

}  // namespace platform::testing
