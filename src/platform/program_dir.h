// Where Daveriv keeps its settings files and program-directory logs.
#pragma once

#include <string>

namespace platform {

// What the program directory is decided from; filled from the real process
// by ProgramDirInputsFromProcess, or by hand in tests. Paths are native.
struct ProgramDirInputs {
  std::string homeOption;     // the value of --home, empty when not given
  std::string envHome;        // $DAVERIV_HOME
  std::string executableDir;  // the directory of the running executable
  std::string xdgDataHome;    // $XDG_DATA_HOME
  std::string userHome;       // $HOME
};

// Without $HOME the user's home comes from the password database.
ProgramDirInputs ProgramDirInputsFromProcess(const std::string& homeOption);

// Decides the program directory: --home, else DAVERIV_HOME, else the
// executable's directory when it is writable (an unpacked, portable copy)
// and not one of the system's program directories (/usr, /bin, /sbin: an
// installed copy, where root could write but settings and logs do not
// belong), else $XDG_DATA_HOME/daveriv/ (default ~/.local/share/daveriv/).
// The directory is created when missing.
// A relative --home or DAVERIV_HOME is taken from the current directory; when
// one of those two is given but cannot be used, that is an error, not a
// reason to fall back to the next choice. A relative $XDG_DATA_HOME is
// ignored. A created data directory is private to the user (mode 0700).
// Returns the internal (code page 932) form ending in "/", or an empty string
// (with `error` set) when no directory can be used.
struct ProgramDirError {
  // Which choice failed; kNone when there was nothing to choose from.
  enum class Source { kNone, kHomeOption, kEnvHome, kExecutableDir, kDataDir };
  Source source = Source::kNone;
  std::string path;     // internal form of the directory that failed
  int errorNumber = 0;  // errno of the step that failed
};
std::string ResolveProgramDir(const ProgramDirInputs& inputs, ProgramDirError& error);

// The same, with `error` set to an English text naming the directory and the
// reason (the system's words for the errno, in code page 932).
std::string ResolveProgramDir(const ProgramDirInputs& inputs, std::string& error);

// The English text of `error` described above.
std::string ProgramDirErrorText(const ProgramDirError& error);

// The same in Japanese (code page 932), for the window and a command line
// under a Japanese locale. Common reasons are worded here, since the C
// library speaks English unless its own translations are installed.
std::string ProgramDirErrorTextJapanese(const ProgramDirError& error);

}  // namespace platform
