// The crawl control value the UI thread writes and the worker reads.
#pragma once

enum CrawlState : int {
  STATE_STOP = 9,  // stop after the current step
  STATE_RUNNING = 20,
  STATE_SKIP = 30,   // skip the current URL
  STATE_REGET = 40,  // fetch the current URL again
};
