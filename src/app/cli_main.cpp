// daveriv-cli: the crawl engine without a window.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kExitUsage = 64;

const char kUsage[] =
    "Usage: daveriv-cli [--home DIR] [--one-page] [--resume LIST] [--save-list LIST] [URL ...]\n"
    "\n"
    "Mirrors the given sites to disk with the settings of the selected profile.\n"
    "\n"
    "  --home DIR        program directory holding the settings files and logs\n"
    "                    (default: $DAVERIV_HOME, the executable's directory when\n"
    "                    writable, else ~/.local/share/daveriv/)\n"
    "  --one-page        fetch the start pages and what they link to, nothing deeper\n"
    "  --resume LIST     open a URL list file and resume its queue\n"
    "  --save-list LIST  save the remaining queue to LIST when stopped by a signal\n"
    "  URL ...           start URLs, replacing the profile's URL text for this run\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  std::fputs(kUsage, stderr);
  std::fputs("\nThe crawler is not part of this build yet.\n", stderr);
  return kExitUsage;
}
