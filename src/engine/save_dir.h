// Where the files of a start URL go: the save directory with its date
// placeholders and the optional site-title folder.
//
// Threads: the crawl worker (the start command uses ReplaceDatePlaceholders
// on the UI thread). Never fails: the directory is only a string here and is
// created when the first file is written into it.
#pragma once

#include <string>
#include <string_view>

#include "engine/crawl_job.h"
#include "platform/clock.h"

// Every "$year" (four digits), "$month" (1 to 12) and "$day" (1 to 31)
// replaced from `date`, without leading zeros for month and day.
std::string ReplaceDatePlaceholders(std::string_view text, const platform::CalendarTime& date);

// For an entry with ENTRY_START: job.saveDir = s_Directory with the date of
// one clock reading, ending in "/"; with b_MakeTitleDir the title folder
// follows (n_HPTitleType 1: the fallback title of fetching.url; 2:
// s_HPTitle; 0: none yet, StorePage adds the page's title) and a "/".
// Doubled "/" are collapsed. A fallback title that would climb out of the
// save directory ("." or "..", or one holding "/") is made harmless.
void PrepareSaveDir(CrawlJob& job, const platform::Clock& clock);

// A page title as a folder name, ending in "/": escapes decoded unless
// `dontConvPercent`, ":" "<" ">" "#" and the double quote as their
// full-width forms, "." and "~" removed, "/" as "／", white space trimmed,
// then SanitiseLocalName. A title from the web can never name a folder
// outside the save directory: the "." and "/" rules hold for the final name
// too, and NUL bytes are dropped.
std::string TitleFolderName(std::string_view title, bool dontConvPercent);
