// The excluded-links record: the job's excludedText and the page that shows
// it, one link per line.
//
// Threads: the crawl worker.
#pragma once

#include <string>

#include "engine/crawl_job.h"
#include "engine/crawl_view.h"

// Adds one refused link: white space trimmed at both ends and CR and LF
// removed; an empty link is ignored. When excludedText is longer than 30000
// bytes it is emptied first (and the page with it). A link that is already
// one of excludedText's lines (compared whole) is not added again.
// The view hears of a link only when it is added. Returns whether it was.
bool AddExcluded(CrawlJob& job, CrawlView& view, const std::string& link);
