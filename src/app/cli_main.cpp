// daveriv-cli: the crawl engine without a window, for scripts and servers.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_crawl.h"
#include "app/cli_language.h"
#include "app/cli_options.h"
#include "app/cli_tools.h"

int main(int argc, char** argv) {
  // Stop signals are taken by the crawl's wait loop, never by a worker.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // The mask is set before any thread starts, because new threads inherit it; otherwise a stop
  // signal could reach a worker and end the process by its default action.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writes to a closed pipe or socket then fail with EPIPE instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  // --home or --profile given before a tool's name are moved after it, so a tool is still
  // recognised by the first argument.
  const std::vector<std::string> args =
      GlobalOptionsAfterTool(std::vector<std::string>(argv + 1, argv + argc), IsCliToolCommand);
  if (!args.empty() && IsCliToolCommand(args[0])) return RunCliTool(args);

  CliOptions options;
  std::string error;
  if (!ParseCliOptions(args, options, error)) {
    std::fprintf(stderr, "daveriv-cli: %s\n\n%s", error.c_str(), CliUsage());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(CliUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // The list file supplies the URLs, so giving URLs as well is a usage error.
  if (!options.resumeList.empty() && !options.urls.empty()) {
    std::fprintf(stderr, "daveriv-cli: %s\n\n%s",
                 Say("--resume takes its URLs from the list file",
                     "--resume では URL をリストファイルから読みます"),
                 CliUsage());
    return kExitUsage;
  }
  return RunCliCrawl(options);
}
