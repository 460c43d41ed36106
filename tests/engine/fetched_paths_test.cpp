/*
 * Tests FetchedPaths as a set of exact strings. Insert adds a path once, Contains matches only
 * byte-for-byte equal strings, size counts distinct entries, and Clear empties the set for reuse.
 */
#include "engine/fetched_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FetchedPathsTest, HoldsExactlyThePathsInserted) {
  FetchedPaths paths;
  const std::vector<std::string> inserted = {
      "/save/h/s1/p1.html", "/save/h/s1/p2.html",
      "/save/h/s2/p1.html", "/save/h/a-name-much-longer-than-a-short-string-buffer.html",
      "/save/h/s1/",  // a directory's default page name can be empty
      "plain-name",
  };
  for (const std::string& path : inserted) paths.Insert(path);
  // A repeated insert leaves the size at the six distinct paths.
  paths.Insert("/save/h/s1/p1.html");  // twice: still one entry
  EXPECT_EQ(paths.size(), inserted.size());
  for (const std::string& path : inserted) EXPECT_TRUE(paths.Contains(path)) << path;

  const struct {
    const char* path;
    const char* why;
  } absent[] = {
      {"/save/h/s3/p1.html", "same name, other directory"},
      {"/save/h/s1/p3.html", "other name, same directory"},
      {"/save/h/s1/p1.htm", "a prefix of a path"},
      {"/save/h/s1/p1.html.bak", "a path extended"},
      {"/save/h/s1", "the directory without its slash"},
      {"/save/h/S1/p1.html", "case differs"},
      {"", "empty"},
  };
  // A prefix, an extension, a dropped trailing slash, a case change and the empty string each
  // fail, so Contains does no normalization or prefix matching.
  for (const auto& row : absent) EXPECT_FALSE(paths.Contains(row.path)) << row.why;

  paths.Clear();
  EXPECT_EQ(paths.size(), 0u);
  EXPECT_FALSE(paths.Contains("/save/h/s1/p1.html"));
  // After Clear, new inserts work and earlier entries do not come back.
  paths.Insert("/save/h/s2/p1.html");
  EXPECT_TRUE(paths.Contains("/save/h/s2/p1.html"));
  EXPECT_FALSE(paths.Contains("/save/h/s1/p1.html"));
}

}  // namespace
