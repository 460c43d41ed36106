// daveriv-cli: the crawl engine without a window, for scripts and servers.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_crawl.h"
#include "app/cli_options.h"
#include "app/cli_tools.h"

int main(int argc, char** argv) {
  // Stop signals are taken by the crawl's wait loop, never by a worker.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  if (argc > 1 && IsCliToolCommand(argv[1])) {
    return RunCliTool(std::vector<std::string>(argv + 1, argv + argc));
  }

  CliOptions options;
  std::string error;
  if (!ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "daveriv-cli: %s\n\n%s", error.c_str(), kCliUsage);
    return kExitUsage;
  }
  if (!options.resumeList.empty() && !options.urls.empty()) {
    std::fprintf(stderr, "daveriv-cli: --resume takes its URLs from the list file\n\n%s",
                 kCliUsage);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(kCliUsage, stdout);
    return 0;
  }
  return RunCliCrawl(options);
}
