#include "ui/tool_dialogs.h"

#include "platform/fs.h"
#include "ui/link_viewer_dialog.h"
#include "ui/local_ad_removal_dialog.h"
#include "ui/log_repair_dialog.h"
#include "ui/reference_html_dialog.h"
#include "ui/tool_prompts.h"
#include "web/history_log.h"

namespace {

// The log the repair offers when the opener gave none: the last history
// log written, or the program directory's log when that one is gone.
std::string DefaultLogPath(const CrawlJob& job) {
  const std::string& last = job.settings.s_last_htmllog;
  if (!last.empty() && platform::fs::Exists(last)) return last;
  Settings copy = job.settings;  // LogPath records the path; the job's own stays as it is
  return LogPath(LogKind::HistoryProgramDir, copy, "");
}

}  // namespace

void ShowReferenceHtmlDialog(QWidget* parent, CrawlJob& job) {
  QtToolPrompts prompts;
  // The save folder is where the mirrored sites are, so it is the likely
  // tree to index.
  const std::string& saveDir = job.saveDir.empty() ? job.settings.s_Directory : job.saveDir;
  ReferenceHtmlDialog dialog(prompts, saveDir, parent);
  dialog.exec();
}

void ShowLogRepairDialog(QWidget* parent, CrawlJob& job, const std::string& initialPath) {
  QtToolPrompts prompts;
  LogRepairDialog dialog(prompts, initialPath.empty() ? DefaultLogPath(job) : initialPath, parent);
  dialog.exec();
}

void ShowLinkViewerDialog(QWidget* parent, CrawlJob& job) {
  QtToolPrompts prompts;
  LinkViewerDialog dialog(prompts, job.settings.programDir, parent);
  dialog.exec();
}

// The rules come from the opener; nothing else of the job is needed.
void ShowLocalAdRemovalDialog(QWidget* parent, CrawlJob& /*job*/, const StringList& rules) {
  QtToolPrompts prompts;
  LocalAdRemovalDialog dialog(prompts, rules, parent);
  dialog.exec();
}
