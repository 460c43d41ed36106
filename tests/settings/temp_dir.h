// A unique directory under /tmp for one test, removed with everything in it
// when the test ends. path() ends in "/", like the program directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/daveriv-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_path = std::string(pattern) + "/";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }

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
  std::string m_path;
};
