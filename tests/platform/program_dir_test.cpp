/*
 * Tests ResolveProgramDir, which picks the program's data directory from five inputs, and
 * ProgramDirInputsFromProcess, which gathers those inputs from the environment and the running
 * executable. The main table runs each row in its own scratch directory, which is also made the
 * current directory, and expands "{T}" to that directory. Each row checks the chosen path
 * (internal form, ending in "/"), that it now exists, and for fallback locations its 0700 mode.
 * Further tests cover the error text and the structured ProgramDirError. The fixture restores the
 * current directory and the three environment variables that tests change.
 */
#include "platform/program_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/fs.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

// "{T}" in a row stands for that row's scratch directory, which holds an
// existing directory "exe" and a regular file "file".
std::string Expand(const std::string& text, const std::string& root) {
  std::string out = text;
  // The search resumes after the inserted root, so a root that itself contained "{T}" is not
  // expanded again; "{T}/home" with root "/tmp/x" gives "/tmp/x/home".
  for (size_t pos = out.find("{T}"); pos != std::string::npos; pos = out.find("{T}", pos)) {
    out.replace(pos, 3, root);
    pos += root.size();
  }
  return out;
}

// The same directory name, first as UTF-8 input bytes and then as the internal-form bytes that
// ResolveProgramDir returns for it.
const std::string kNihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
const std::string kNihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";

// Keeps the current directory and environment variables of one test.
class ProgramDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    m_cwd = buffer;
    // present separates an unset variable from one set to an empty value, so TearDown can restore
    // either state exactly.
    for (const char* name : {"DAVERIV_HOME", "XDG_DATA_HOME", "HOME"}) {
      const char* value = ::getenv(name);
      m_env.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
  }
  void TearDown() override {
    // Rows chdir into scratch directories that are removed afterwards, so the original directory
    // is restored first.
    EXPECT_EQ(::chdir(m_cwd.c_str()), 0);
    for (const auto& var : m_env) {
      if (var.present) {
        ::setenv(var.name, var.value.c_str(), 1);
      } else {
        ::unsetenv(var.name);
      }
    }
  }

 private:
  struct SavedVar {
    const char* name;
    bool present;
    std::string value;
  };
  std::string m_cwd;
  std::vector<SavedVar> m_env;
};

struct PrecedenceCase {
  const char* name;
  // Fields are homeOption, envHome, executableDir, xdgDataHome and userHome, in the order the rows
  // list them.
  ProgramDirInputs inputs;
  std::string expected;    // internal form; empty when an error is expected
  mode_t createdMode = 0;  // when not 0, the mode the chosen directory gets
};

TEST_F(ProgramDirTest, ChoosesInOrderOfPrecedence) {
  // Precedence runs --home, then DAVERIV_HOME, then a writable executable directory outside /bin,
  // /usr/bin and /usr/local/bin. After that come XDG_DATA_HOME/daveriv when that variable is
  // absolute, then HOME/.local/share/daveriv; these last two are created with mode 0700. An empty
  // expected value means the row must fail, and an unusable --home or DAVERIV_HOME fails outright
  // instead of falling through.
  const std::vector<PrecedenceCase> rows = {
      {"--home wins", {"{T}/home", "{T}/env", "{T}/exe", "{T}/xdg", "{T}"}, "{T}/home/"},
      {"--home relative to the current directory",
       {"rel/dir", "", "{T}/exe", "", ""},
       "{T}/rel/dir/"},
      {"DAVERIV_HOME without --home", {"", "{T}/env", "{T}/exe", "{T}/xdg", "{T}"}, "{T}/env/"},
      {"writable executable directory", {"", "", "{T}/exe", "{T}/xdg", "{T}"}, "{T}/exe/"},
      // Tests run as root, where access(W_OK) passes whatever the mode bits
      // say; an executable directory that is missing or not a directory takes
      // the unwritable branch the same way.
      {"missing executable directory",
       {"", "", "{T}/gone", "{T}/xdg", "{T}"},
       "{T}/xdg/daveriv/",
       0700},
      {"executable path not a directory",
       {"", "", "{T}/file", "{T}/xdg", "{T}"},
       "{T}/xdg/daveriv/",
       0700},
      // An installed program: root may write to /usr/bin, but settings and
      // logs do not belong there.
      {"installed in /usr/bin", {"", "", "/usr/bin", "{T}/xdg", "{T}"}, "{T}/xdg/daveriv/", 0700},
      {"installed in /usr/local/bin",
       {"", "", "/usr/local/bin", "{T}/xdg", "{T}"},
       "{T}/xdg/daveriv/",
       0700},
      {"installed in /bin", {"", "", "/bin", "{T}/xdg", "{T}"}, "{T}/xdg/daveriv/", 0700},
      {"no XDG_DATA_HOME", {"", "", "", "", "{T}/user"}, "{T}/user/.local/share/daveriv/", 0700},
      {"relative XDG_DATA_HOME ignored",
       {"", "", "", "relative", "{T}/user"},
       "{T}/user/.local/share/daveriv/",
       0700},
      {"trailing slashes", {"{T}/x///", "", "", "", ""}, "{T}/x/"},
      {"japanese directory in internal form",
       {"{T}/" + kNihongoUtf8, "", "", "", ""},
       "{T}/" + kNihongoSjis + "/"},
      {"--home that cannot be created is an error",
       {"{T}/file/sub", "{T}/env", "{T}/exe", "", ""},
       ""},
      {"DAVERIV_HOME that cannot be created is an error",
       {"", "{T}/file/sub", "{T}/exe", "", ""},
       ""},
      {"data directory that cannot be created", {"", "", "", "{T}/file", "{T}"}, ""},
      {"nothing to go on", {"", "", "", "", ""}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh directory per row keeps directories created by one row from satisfying the next.
    testing::TempDir dir;
    const std::string root = dir.Path();
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(::mkdir((root + "/exe").c_str(), 0755), 0);
    ASSERT_TRUE(fs::WriteWholeFile(root + "/file", "x"));
    // Makes "rel/dir" in the relative --home row resolve under root.
    ASSERT_EQ(::chdir(root.c_str()), 0);

    ProgramDirInputs inputs;
    inputs.homeOption = Expand(row.inputs.homeOption, root);
    inputs.envHome = Expand(row.inputs.envHome, root);
    inputs.executableDir = Expand(row.inputs.executableDir, root);
    inputs.xdgDataHome = Expand(row.inputs.xdgDataHome, root);
    inputs.userHome = Expand(row.inputs.userHome, root);
    // Pre-filled so a success is seen to clear the error text.
    std::string error = "stale";
    std::string result = ResolveProgramDir(inputs, error);
    const std::string expected = Expand(row.expected, root);
    EXPECT_EQ(result, expected);
    if (expected.empty()) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fs::IsDirectory(result)) << "not created";
    if (row.createdMode != 0) {
      struct stat st;
      // The result is in internal form and must be converted before stat.
      ASSERT_EQ(::stat(fs::ToNativePath(result).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, row.createdMode);
    }
  }
}

TEST_F(ProgramDirTest, ErrorNamesTheDirectory) {
  testing::TempDir dir;
  ASSERT_TRUE(fs::WriteWholeFile(dir / "file", "x"));
  ProgramDirInputs inputs;
  // "file" is a regular file, so "file/sub" can never be created.
  inputs.homeOption = dir / "file/sub";
  std::string error;
  EXPECT_EQ(ResolveProgramDir(inputs, error), "");
  EXPECT_NE(error.find(dir / "file/sub"), std::string::npos) << error;
  EXPECT_NE(error.find("--home"), std::string::npos) << error;
}

TEST_F(ProgramDirTest, ErrorSaysWhichChoiceFailedAndWhy) {
  testing::TempDir dir;
  ASSERT_TRUE(fs::WriteWholeFile(dir / "file", "x"));
  using Source = ProgramDirError::Source;
  // For the data-directory row, the reported path is the subdirectory it tried to create,
  // dir/file/daveriv, not XDG_DATA_HOME itself.
  const struct {
    const char* name;
    ProgramDirInputs inputs;
    Source source;
    std::string path;
  } rows[] = {
      {"--home", {dir / "file/sub", "", "", "", ""}, Source::kHomeOption, dir / "file/sub"},
      {"DAVERIV_HOME", {"", dir / "file/env", "", "", ""}, Source::kEnvHome, dir / "file/env"},
      {"data directory", {"", "", "", dir / "file", ""}, Source::kDataDir, dir / "file/daveriv"},
      {"nothing to choose from", {"", "", "", "", ""}, Source::kNone, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ProgramDirError error;
    error.errorNumber = -1;  // stale values from an earlier call must go
    EXPECT_EQ(ResolveProgramDir(row.inputs, error), "");
    EXPECT_EQ(error.source, row.source);
    EXPECT_EQ(error.path, row.path);
    // A regular file used as a parent gives ENOTDIR; with no candidate at all the error is ENOENT
    // and the path is empty.
    EXPECT_EQ(error.errorNumber, row.source == Source::kNone ? ENOENT : ENOTDIR);
    // Both wordings name the directory and the reason.
    const std::string english = ProgramDirErrorText(error);
    // The Japanese wording comes back in code page 932 and is converted to UTF-8 so it can be
    // searched with the UTF-8 literals below.
    const std::string japanese =
        ConvertEncodingLenient(ProgramDirErrorTextJapanese(error), Encoding::Cp932, Encoding::Utf8);
    EXPECT_NE(english.find(row.path), std::string::npos) << english;
    EXPECT_NE(japanese.find(row.path), std::string::npos) << japanese;
    EXPECT_NE(japanese.find(row.source == Source::kNone ? "見つかりません"
                                                        : "ディレクトリではありません"),
              std::string::npos)
        << japanese;
  }
}

TEST_F(ProgramDirTest, UnwritableExecutableDirectoryFallsBack) {
  // As root, access(W_OK) succeeds regardless of mode bits, so this fallback cannot be provoked
  // with a 0555 directory.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere; see the missing-directory rows";
  testing::TempDir dir;
  // Mode 0555 denies writing, so the executable directory is passed over for XDG_DATA_HOME.
  ASSERT_EQ(::mkdir((dir / "exe").c_str(), 0555), 0);
  ProgramDirInputs inputs;
  inputs.executableDir = dir / "exe";
  inputs.xdgDataHome = dir / "xdg";
  std::string error;
  EXPECT_EQ(ResolveProgramDir(inputs, error), dir / "xdg/daveriv/");
}

TEST_F(ProgramDirTest, InputsFromTheProcess) {
  ::setenv("DAVERIV_HOME", "/some/home", 1);
  ::setenv("XDG_DATA_HOME", "/some/data", 1);
  ::setenv("HOME", "/some/user", 1);
  ProgramDirInputs inputs = ProgramDirInputsFromProcess("--given");
  EXPECT_EQ(inputs.homeOption, "--given");
  EXPECT_EQ(inputs.envHome, "/some/home");
  EXPECT_EQ(inputs.xdgDataHome, "/some/data");
  EXPECT_EQ(inputs.userHome, "/some/user");
  ASSERT_FALSE(inputs.executableDir.empty());
  EXPECT_EQ(inputs.executableDir.front(), '/');
  // The directory holding the running test binary, platform_tests.
  EXPECT_TRUE(fs::IsRegularFile(inputs.executableDir + "/platform_tests")) << inputs.executableDir;

  ::unsetenv("DAVERIV_HOME");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  inputs = ProgramDirInputsFromProcess("");
  // Unset variables become empty strings.
  EXPECT_EQ(inputs.envHome, "");
  EXPECT_EQ(inputs.xdgDataHome, "");
  EXPECT_FALSE(inputs.userHome.empty()) << "taken from the password database";
}

}  // namespace
}  // namespace platform
