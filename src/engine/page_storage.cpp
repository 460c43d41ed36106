#include "engine/page_storage.h"

#include <vector>

#include "base/file_helpers.h"
#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "engine/admission.h"
#include "engine/error_record.h"
#include "engine/save_dir.h"
#include "platform/fs.h"
#include "web/history_log.h"
#include "web/link_context.h"
#include "web/local_path.h"
#include "web/page_processor.h"
#include "web/page_title.h"

namespace {

constexpr int kFlashScanLimit = 500000;

const char kMemoryError[] = "\x83\x81\x83\x82\x83\x8a\x83\x47\x83\x89\x81\x5b";  // メモリエラー
// 巡回が拒否されました
const char kCrawlRefused[] =
    "\x8f\x84\x89\xf1\x82\xaa\x8b\x91\x94\xdb\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd";
// 上書きサイズ制限
const char kOverwriteSizeLimit[] =
    "\x8f\xe3\x8f\x91\x82\xab\x83\x54\x83\x43\x83\x59\x90\xa7\x8c\xc0";
const char kWriteError[] =
    "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x83\x47\x83\x89\x81\x5b";  // 書き込みエラー

bool IsStartEntry(const CrawlJob& job) { return (job.current.flags & ENTRY_START) != 0; }

// `path` without the directory `dir` in front of it, or unchanged when it
// does not lie below `dir`.
std::string BelowDirectory(const std::string& path, const std::string& dir) {
  const std::string prefix = CollapseSlashes(dir);
  if (prefix.empty() || path.compare(0, prefix.size(), prefix) != 0) return path;
  return path.substr(prefix.size());
}

void ShowSavePath(CrawlJob& job, CrawlView& view) {
  view.SetProgressField(ProgressField::SavePath,
                        BelowDirectory(job.localPath, job.settings.programDir));
}

std::string HistoryTitle(const CrawlJob& job) {
  switch (job.settings.n_HPTitleType) {
    case 1:
      return FallbackTitle(job.current.url);
    case 2:
      return job.settings.s_HPTitle;
    default:
      return {};  // read from the saved page
  }
}

// The job as the page processor sees it, except that found links wait
// here until the page is on disk: a page that cannot be saved (a name the
// file system refuses, a full disk) must not have its links followed, or a
// site whose names grow with every page would be crawled without end.
class LinksAfterSaving : public ForwardingLinkContext {
 public:
  explicit LinksAfterSaving(CrawlJob& job) : ForwardingLinkContext(job) {}

  void PushFoundLink(const UrlEntry& entry) override { m_found.push_back(entry); }

  // Queues the links in the order they were found, as if each had been
  // queued at once.
  void Release() {
    for (const UrlEntry& entry : m_found) Inner().PushFoundLink(entry);
    m_found.clear();
  }

 private:
  std::vector<UrlEntry> m_found;
};

}  // namespace

bool StorePage(CrawlJob& job, CrawlView& view, ChunkSource& source, FileKind kind,
               const platform::Clock& clock) {
  const Settings& settings = job.settings;
  job.lastActivity = clock.NowSeconds();
  job.transferActive = true;
  MemBuffer page;
  char chunk[kChunkSize];
  for (int n = source.ReadChunk(chunk, kChunkSize); n > 0;
       n = source.ReadChunk(chunk, kChunkSize)) {
    if (!page.Append(chunk, n)) {
      job.transferActive = false;
      RecordError(job, view, kMemoryError, job.current.url);
      return false;
    }
  }
  job.transferActive = false;
  // A body that did not arrive whole (a failed transfer, a Stop, Skip or
  // Re-get, the size cap) must never replace a good copy on disk; the
  // fetcher records why it was cut.
  if (source.Cut()) return false;
  if (job.crawlState == STATE_STOP || job.crawlState == STATE_REGET) return false;

  // An empty body is a page like any other (a placeholder, a page whose
  // content a script fills): saved as the server sent it, with no links to
  // follow.
  LinksAfterSaving links(job);
  if (!page.empty()) {
    if (RobotsRefuses(settings, page)) {
      RecordError(job, view, kCrawlRefused, job.current.url);
      return false;
    }
    // The processor may end the buffer with a NUL for its own C-string
    // searches; only a NUL the server sent belongs in the file.
    const bool bodyEndsInNul = page.at(page.size() - 1) == 0;
    ProcessPage(links, page, kind);
    if (!bodyEndsInNul) page.DropTrailingNul();
  }

  const std::string title = ExtractTitle(page.view(), job.current.url);
  if (kind == KIND_PAGE && !title.empty()) view.SetProgressField(ProgressField::Title, title);
  if (IsStartEntry(job) && settings.b_MakeTitleDir && settings.n_HPTitleType == 0) {
    job.saveDir = CollapseSlashes(job.saveDir + TitleFolderName(title.empty() ? "notitle" : title,
                                                                settings.b_DontConvPercent != 0));
  }

  job.localPath =
      UrlToLocalPath(job.current.url, job.saveDir, job.PageSavedAsStartPage(), settings);
  if (settings.b_FileSizeDown && GetFileSizeOf(job.localPath) > page.size()) {
    // The user's rule keeps the larger copy on disk; the page itself was
    // fine, so its links are followed.
    links.Release();
    RecordError(job, view, kOverwriteSizeLimit, job.fetching.url);
    return false;
  }
  MakeDirectories(PathDirectory(job.localPath));
  ShowSavePath(job, view);
  if (!platform::fs::WriteFileAtomically(job.localPath, page.view(), false)) {
    RecordError(job, view, kWriteError, job.localPath);
    return false;
  }
  links.Release();
  return true;
}

bool StoreStream(CrawlJob& job, CrawlView& view, ChunkSource& source, FileKind kind,
                 const platform::Clock& clock) {
  job.localPath =
      UrlToLocalPath(job.current.url, job.saveDir, job.PageSavedAsStartPage(), job.settings);
  MakeDirectories(PathDirectory(job.localPath));
  ShowSavePath(job, view);

  // Written under a temporary name and renamed over the file only when the
  // whole body is on disk: a full disk, a cut transfer or a Stop leaves the
  // older copy (or no file), never a truncated one that a later crawl would
  // take for up to date.
  platform::fs::File file;
  std::string tempPath;
  if (!platform::fs::OpenTemporaryBeside(job.localPath, file, tempPath)) {
    // A file that cannot even be created (read-only directory, a name too
    // long for the file system) would otherwise vanish without a word.
    RecordError(job, view, kWriteError, job.localPath);
    return false;
  }
  job.lastActivity = clock.NowSeconds();
  job.transferActive = true;
  bool writeFailed = false;
  char chunk[kChunkSize];
  for (int n = source.ReadChunk(chunk, kChunkSize); n > 0;
       n = source.ReadChunk(chunk, kChunkSize)) {
    if (!file.Write(chunk, n)) {
      writeFailed = true;
      break;
    }
  }
  job.transferActive = false;
  if (!writeFailed && !source.Cut() && (kind == KIND_MIDI || kind == KIND_FLASH)) {
    const char zero = 0;
    writeFailed = !file.Write(&zero, 1);
  }
  file.Close();
  if (writeFailed || source.Cut() || !platform::fs::Rename(tempPath, job.localPath)) {
    platform::fs::RemoveFile(tempPath);
    // A cut body is the fetcher's to record; it knows why it was cut.
    if (!source.Cut()) RecordError(job, view, kWriteError, job.localPath);
    return false;
  }

  if (kind == KIND_FLASH && GetFileSizeOf(job.localPath) > 1) {
    MemBuffer movie;
    if (movie.LoadFile(job.localPath, kFlashScanLimit)) ProcessPage(job, movie, KIND_FLASH);
  }
  return true;
}

bool Complete(CrawlJob& job, CrawlView& view, int status) {
  if (status != 200 && status != 304) return false;
  if (IsStartEntry(job) && job.settings.b_htmllog) {
    WriteHistoryLogs(job.settings, job.saveDir, job.current.url, job.localPath, HistoryTitle(job));
  }
  // The server's own second, not rounded: the next update check sends this
  // time back as If-Modified-Since, and a server compares it exactly.
  if (job.lastModified.year > 1980) {
    int64_t seconds = 0;
    if (platform::UtcToUnix(job.lastModified, seconds)) {
      const FileTime written = seconds;
      SetFileTimes(job.localPath, nullptr, &written);
    }
  }
  job.RememberFetchedPath(job.localPath);
  if (status == 304) return false;
  view.AddToSiteTree(BelowDirectory(job.localPath, job.saveDir), job.bytesReceived);
  return true;
}
