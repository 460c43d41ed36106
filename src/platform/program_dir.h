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

ProgramDirInputs ProgramDirInputsFromProcess(const std::string& homeOption);

// Decides the program directory: --home, else DAVERIV_HOME, else the
// executable's directory when it is writable, else $XDG_DATA_HOME/daveriv/
// (default ~/.local/share/daveriv/). The directory is created when missing.
// Returns the internal (code page 932) form ending in "/", or an empty string
// (with `error` set) when no directory can be used.
std::string ResolveProgramDir(const ProgramDirInputs& inputs, std::string& error);

}  // namespace platform
