#include "app/cli_options.h"

#include "engine/crawl_view.h"

const char kCliUsage[] =
    "Usage: daveriv-cli [--home DIR] [--one-page] [--resume LIST] [--save-list LIST] [URL ...]\n"
    "\n"
    "Mirrors websites to disk with the settings of the selected profile, as the\n"
    "window's Start command does, without asking anything.\n"
    "\n"
    "  --home DIR        program directory with the settings files and logs\n"
    "                    (default: $DAVERIV_HOME, else the executable's directory\n"
    "                    when writable, else ~/.local/share/daveriv/)\n"
    "  --one-page        fetch the start pages and what they link to, nothing deeper\n"
    "  --resume LIST     open a URL list file and resume its queue\n"
    "  --save-list LIST  when stopped by SIGINT or SIGTERM, save the remaining\n"
    "                    queue to LIST (open it later with --resume)\n"
    "  URL ...           start URLs, replacing the profile's URL text for this run\n"
    "\n"
    "Exit status: 0 finished, 1 nothing fetched, 2 stopped, 64 usage error,\n"
    "65 start refused (no URL, or the save directory cannot be created).\n"
    "\n"
    "Tools on saved files: daveriv-cli TOOL ARGS (TOOL --help describes each)\n"
    "  index DIR [--prune] [PATTERN ...]     write an index page of matching files\n"
    "  repair-log FILE                       drop dead and repeated history-log lines\n"
    "  links FILE                            list the links of a saved file\n"
    "  strip-ads [--home DIR] DIR [PATTERN]  apply the advertising-removal rules\n";

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--home") {
      if (!value(options.home)) return false;
    } else if (arg == "--resume") {
      if (!value(options.resumeList)) return false;
    } else if (arg == "--save-list") {
      if (!value(options.saveList)) return false;
    } else if (arg == "--one-page") {
      options.onePage = true;
    } else if (arg == "--") {
      options.urls.insert(options.urls.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      options.urls.push_back(arg);
    }
  }
  return true;
}

std::string JoinUrls(const std::vector<std::string>& urls) {
  std::string text;
  for (size_t i = 0; i < urls.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += urls[i];
  }
  return text;
}

int ExitStatusForResult(int uiState) {
  switch (uiState) {
    case UI_FINISHED:
      return kExitFinished;
    case UI_STOPPED:
      return kExitStopped;
    default:
      return kExitNothingFetched;
  }
}
