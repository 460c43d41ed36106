// Choosing and creating the program directory.
#include "platform/program_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace platform {
namespace {

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

// Removes trailing "/" (but keeps a lone "/"), so that one is added at the end.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsNativeDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p on a native path: every missing level is created with `mode`.
// Returns 0, or the errno of the step that failed.
int CreateNativeDirectories(const std::string& path, mode_t mode) {
  if (IsNativeDirectory(path)) return 0;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && prefix.back() != '/' && !IsNativeDirectory(prefix)) {
      if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return errno;
      if (!IsNativeDirectory(prefix)) return ENOTDIR;
    }
    if (slash == std::string::npos) break;
  }
  return 0;
}

// The error names the directory in its internal form (the form every other
// message of the program uses).
void SetError(ProgramDirError& error, ProgramDirError::Source source, const std::string& path,
              int errorNumber) {
  error.source = source;
  error.path = fs::FromNativeName(path);
  error.errorNumber = errorNumber;
}

// Makes sure `path` exists as a directory and gives its internal form with a
// final "/", or sets `error`.
std::string UseDirectory(ProgramDirError::Source source, const std::string& path, mode_t mode,
                         ProgramDirError& error) {
  int failure = CreateNativeDirectories(path, mode);
  if (failure != 0) {
    SetError(error, source, path, failure);
    return std::string();
  }
  std::string internal = fs::FromNativeName(path);
  if (internal.empty() || internal.back() != '/') internal += '/';
  return internal;
}

// A directory the user named (--home, DAVERIV_HOME); a relative one is taken
// from the current directory.
std::string UseNamedDirectory(ProgramDirError::Source source, const std::string& path,
                              ProgramDirError& error) {
  if (path.front() == '/') return UseDirectory(source, WithoutTrailingSlash(path), 0777, error);
  errno = 0;
  std::string cwd = CurrentDirectory();
  if (cwd.empty()) {
    SetError(error, source, path, errno != 0 ? errno : ENOENT);
    return std::string();
  }
  if (cwd.back() != '/') cwd += '/';
  return UseDirectory(source, WithoutTrailingSlash(cwd + path), 0777, error);
}

// The directories an installed program lives in. The package manager owns
// them; a program run as root could write there, but its settings and logs
// would then sit among other programs and outlive its removal.
bool IsSystemProgramDirectory(const std::string& path) {
  for (const char* system : {"/usr", "/bin", "/sbin"}) {
    const std::string_view prefix(system);
    if (path.compare(0, prefix.size(), prefix) == 0 &&
        (path.size() == prefix.size() || path[prefix.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace

ProgramDirInputs ProgramDirInputsFromProcess(const std::string& homeOption) {
  ProgramDirInputs inputs;
  inputs.homeOption = homeOption;
  inputs.envHome = EnvValue("DAVERIV_HOME");
  inputs.xdgDataHome = EnvValue("XDG_DATA_HOME");
  inputs.userHome = EnvValue("HOME");
  if (inputs.userHome.empty()) {
    // No $HOME (a cron job, a stripped environment): the password database
    // still knows the user's home.
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      inputs.userHome = found->pw_dir;
    }
  }
  std::vector<char> exe(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n < 0) break;
    if (static_cast<size_t>(n) < exe.size()) {
      std::string path(exe.data(), static_cast<size_t>(n));
      size_t slash = path.rfind('/');
      if (slash != std::string::npos)
        inputs.executableDir = slash == 0 ? "/" : path.substr(0, slash);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  return inputs;
}

std::string ResolveProgramDir(const ProgramDirInputs& inputs, ProgramDirError& error) {
  using Source = ProgramDirError::Source;
  error = ProgramDirError();
  // A directory the user named is used or reported, never silently replaced
  // by another one.
  if (!inputs.homeOption.empty()) {
    return UseNamedDirectory(Source::kHomeOption, inputs.homeOption, error);
  }
  if (!inputs.envHome.empty()) return UseNamedDirectory(Source::kEnvHome, inputs.envHome, error);
  if (!inputs.executableDir.empty() && inputs.executableDir.front() == '/' &&
      !IsSystemProgramDirectory(inputs.executableDir) && IsNativeDirectory(inputs.executableDir) &&
      ::access(inputs.executableDir.c_str(), W_OK | X_OK) == 0) {
    return UseDirectory(Source::kExecutableDir, WithoutTrailingSlash(inputs.executableDir), 0777,
                        error);
  }
  // The per-user data directory. A relative $XDG_DATA_HOME is invalid and
  // ignored, as the base-directory convention asks.
  std::string base;
  if (!inputs.xdgDataHome.empty() && inputs.xdgDataHome.front() == '/') {
    base = WithoutTrailingSlash(inputs.xdgDataHome);
  } else if (!inputs.userHome.empty() && inputs.userHome.front() == '/') {
    base = WithoutTrailingSlash(inputs.userHome);
    if (base.back() != '/') base += '/';
    base += ".local/share";
  } else {
    error.source = Source::kNone;  // nothing to choose from
    error.errorNumber = ENOENT;
    return std::string();
  }
  if (base.back() != '/') base += '/';
  // Private to the user: settings files may hold a proxy or site password.
  return UseDirectory(Source::kDataDir, base + "daveriv", 0700, error);
}

std::string ResolveProgramDir(const ProgramDirInputs& inputs, std::string& error) {
  ProgramDirError failure;
  std::string dir = ResolveProgramDir(inputs, failure);
  error = dir.empty() ? ProgramDirErrorText(failure) : std::string();
  return dir;
}

}  // namespace platform
