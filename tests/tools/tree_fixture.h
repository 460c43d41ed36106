// Small helpers for the tools' tests: files with fixed contents and fixed
// modification times in a temporary tree, read back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/fs.h"

namespace tree_fixture {

// Creates every missing directory above `path`, then the file with `bytes`
// and the local time 2010-04-<day> 09:30:00 as its modification time.
inline void MakeFile(const std::string& path, const std::string& bytes, int day = 1) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    platform::fs::CreateDirectory(path.substr(0, at));
  }
  ASSERT_TRUE(platform::fs::WriteWholeFile(path, bytes)) << path;
  int64_t seconds = 0;
  ASSERT_TRUE(platform::LocalToUnix({2010, 4, day, 9, 30, 0, 0}, seconds));
  ASSERT_TRUE(platform::fs::SetModifiedTime(path, seconds));
}

inline void MakeDir(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    platform::fs::CreateDirectory(path.substr(0, at));
  }
  platform::fs::CreateDirectory(path);
}

inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// The "$tm" text the index shows for a file made with MakeFile(..., day).
inline std::string DayStamp(int day) {
  char text[32];
  std::snprintf(text, sizeof text, "2010/04/%02d 09:30", day);
  return text;
}

}  // namespace tree_fixture
