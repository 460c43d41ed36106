// Entry points of the tools that work on already saved files. The main window
// calls these from its menu; each shows a modal dialog on the GUI thread and
// returns when the user closes it. The job is only read (save folder, history
// log name, settings used for a temporary link scan); none of these functions
// keeps a reference to it after returning.
#pragma once

#include <string>

#include "engine/crawl_job.h"
#include "settings/settings.h"

class QWidget;

// Builds a reference HTML page listing saved files that match name patterns.
void ShowReferenceHtmlDialog(QWidget* parent, CrawlJob& job);

// Removes lines of a history HTML file whose files no longer exist.
// initialPath (code page 932) pre-fills the file field; empty leaves it blank.
void ShowLogRepairDialog(QWidget* parent, CrawlJob& job, const std::string& initialPath);

// Lists the links found in one local file.
void ShowLinkViewerDialog(QWidget* parent, CrawlJob& job);

// Applies advertising-removal rules to the HTML files of a local folder tree.
void ShowLocalAdRemovalDialog(QWidget* parent, CrawlJob& job, const StringList& rules);
