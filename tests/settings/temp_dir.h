// A unique directory under /tmp for one test, removed with everything in it
// when the test ends. path() ends in "/", like the program directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(m_path, "/"); }

  const std::string& path() const { return m_path; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(m_path + name, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(m_path + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(m_path + name); }

 private:
  ::TempDir m_tmp;
  std::string m_path = m_tmp.path() + "/";
};
