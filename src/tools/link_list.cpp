#include "tools/link_list.h"

#include <set>

#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "tools/tool_paths.h"
#include "web/local_path.h"
#include "web/page_processor.h"
#include "web/url_model.h"

namespace {

// The temporary job: defaults, every category of link let through (nothing
// is admitted from this queue, but the found-link rules read the switches),
// and the file standing in for the page URL.
void PrepareJob(CrawlJob& job, const std::string& path, std::string_view programDir) {
  job.settings.programDir = std::string(programDir);
  job.ResetToDefaults();
  Settings& s = job.settings;
  s.b_else_src = s.b_else_href = 1;
  s.b_query_src = s.b_query_href = 1;
  s.b_updir_src = s.b_updir_href = 1;
  job.localFileMode = true;
  job.current.url = path;
  job.current.flags = 0;
  const size_t lastSlash = path.rfind('/');
  job.baseUrl = lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash);
  const size_t firstSlash = path.find('/');
  job.server = firstSlash == std::string::npos ? std::string() : path.substr(0, firstSlash);
  job.startDirSlashes = CountChar('/', path) + 1;
}

}  // namespace

std::string LinkViewerFilePath(std::string_view typedPath) {
  std::string path = ReplaceAllExact(typedPath, ".cgi?", ".cgi_");
  SanitiseLocalName(path, false);
  return AbsoluteLocalPath(path);
}

LinkListResult ListFileLinks(std::string_view typedPath, std::string_view programDir,
                             std::vector<std::string>& urls) {
  const std::string path = LinkViewerFilePath(typedPath);
  std::string bytes;
  // Only plain files: a FIFO or device would block the read.
  if (path.empty() || !platform::fs::IsRegularFile(path) ||
      !platform::fs::ReadWholeFile(path, bytes)) {
    return LinkListResult::kInvalidFile;
  }

  CrawlJob job;
  PrepareJob(job, path, programDir);
  MemBuffer page(bytes);
  ProcessPage(job, page, ClassifyFileKind(path));  // the edits to `page` are not kept

  urls.clear();
  std::set<std::string> listed;
  for (const UrlEntry& entry : job.QueueSnapshot()) {
    if (listed.insert(entry.url).second) urls.push_back(entry.url);
  }
  return LinkListResult::kListed;
}

std::string FormatLinkList(const std::vector<std::string>& urls) {
  std::string text;
  for (const std::string& url : urls) {
    text += url;
    text += "\r\n";
  }
  return text;
}
