// The program directory for daveriv-cli, with the reason it cannot be used
// told in the command line's language.
#pragma once

#include <cstdio>
#include <string>

#include "platform/program_dir.h"

// The words for `error`, in UTF-8 for the terminal, English or Japanese as
// the command line speaks.
std::string ProgramDirMessage(const platform::ProgramDirError& error);

// Resolves the program directory from --home (`homeOption`, may be empty)
// and the process's environment. On failure prints "daveriv-cli: " and the
// reason to `err` and returns an empty string.
std::string CliProgramDir(const std::string& homeOption, std::FILE* err);
