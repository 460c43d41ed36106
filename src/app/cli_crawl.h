// The crawl of daveriv-cli: settings from the program directory, the start
// or resume, signals handled as Stop, the one-second timer, the list file
// saved after a stop, and the exit status.
#pragma once

#include "app/cli_options.h"

// Runs the crawl the options describe; returns the exit status. SIGINT and
// SIGTERM must be blocked in every thread before this is called (main does
// it first thing), so that only this function's wait receives them.
int RunCliCrawl(const CliOptions& options);
