// A fresh directory under /tmp for one test, removed with everything in it
// when the fixture is torn down.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_dir.empty()); }

  // A name inside the directory: Path("a") is m_dir + "/a".
  std::string Path(std::string_view name) const { return m_dir + "/" + std::string(name); }

  // Plain std::fstream access, independent of the code under test.
  static void WriteRaw(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ::TempDir m_tmp;
  std::string m_dir = m_tmp.path();
};
