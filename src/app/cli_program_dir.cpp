/*
 * Resolves the program directory for daveriv-cli and words any failure reason in English or
 * Japanese, as the command line speaks, converted for the terminal.
 */
#include "app/cli_program_dir.h"

#include "app/cli_language.h"
#include "app/terminal_view.h"

std::string ProgramDirMessage(const platform::ProgramDirError& error) {
  return TerminalText(CliSpeaksJapanese() ? platform::ProgramDirErrorTextJapanese(error)
                                          : platform::ProgramDirErrorText(error));
}

std::string CliProgramDir(const std::string& homeOption, std::FILE* err) {
  platform::ProgramDirError error;
  std::string dir =
      platform::ResolveProgramDir(platform::ProgramDirInputsFromProcess(homeOption), error);
  if (dir.empty()) std::fprintf(err, "daveriv-cli: %s\n", ProgramDirMessage(error).c_str());
  return dir;
}
