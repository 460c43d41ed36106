// Storing one fetched response: through memory (pages and every other kind
// whose links are scanned and rewritten) or streamed to disk (images, MIDI,
// Flash and other binaries), and the completion that stamps the file with
// the server's time, writes the history line and reports the file.
//
// Threads: the crawl worker. The body comes from a ChunkSource, which keeps
// bytesReceived, lastActivity and the progress display itself; these
// functions only set transferActive and lastActivity around the reading.
//
// Failure: every failure of a single URL is an error record (RecordError)
// or a quiet false, never an exception, and the crawl goes on. A page file
// is written whole or not at all (temporary name, then rename), so a full
// disk or a crash never leaves a cut page in place of a good one.
#pragma once

#include "engine/chunk_source.h"
#include "engine/crawl_job.h"
#include "engine/crawl_view.h"
#include "platform/clock.h"
#include "web/url_model.h"

// Bytes asked of the source per read.
constexpr int kChunkSize = 2048;

// Other files (KIND_OTHER), MIDI and Flash are streamed to disk; every other
// kind goes through memory, where its links are scanned and rewritten.
inline bool IsStreamedKind(FileKind kind) {
  return kind == KIND_OTHER || kind == KIND_MIDI || kind == KIND_FLASH;
}

// The memory store. Reads the whole body; an empty body returns false with
// no record. Then: a page refused by its robots meta tag is recorded and
// neither stored nor scanned; a body that was cut (ChunkSource::Cut) is
// neither stored nor recorded here; the page processor queues its links and
// rewrites them; the title is shown (pages) and, for a start page with the
// page-title folder mode, becomes a folder of job.saveDir ("notitle" when
// there is none); with b_FileSizeDown a body smaller than the existing file
// is recorded and the file is kept; otherwise the directories are made and
// the file is replaced. The links found are queued only once the file is
// written (or kept by b_FileSizeDown): a page that cannot be saved has none
// of its links followed. True when the file was written.
bool StorePage(CrawlJob& job, CrawlView& view, ChunkSource& source, FileKind kind,
               const platform::Clock& clock);

// The streamed store: the body is written chunk by chunk, as it arrives, to
// a temporary file beside the target, which replaces the file only once the
// whole body is on disk. MIDI and Flash files get one zero byte after the
// body, and a Flash file is scanned for links afterwards (its first 500000
// bytes; the file is not rewritten). A write that fails (a full disk) or a
// rename that fails is recorded ("書き込みエラー"); a body that was cut
// (ChunkSource::Cut) is left for the caller to record. Either way the
// temporary file is removed, an older copy stays as it was, and false is
// returned. True when the whole file was stored.
bool StoreStream(CrawlJob& job, CrawlView& view, ChunkSource& source, FileKind kind,
                 const platform::Clock& clock);

// After a stored 200 or a 304 (no Stop, Skip or Re-get pending): the history
// line for a start URL (b_htmllog), the modification time from lastModified
// (a UTC time, seconds rounded down to even) when its year is after 1980,
// and the path remembered as fetched in this crawl. A 200 is reported to the
// site tree (the path below job.saveDir, with bytesReceived) and returns
// true; a 304 returns false.
bool Complete(CrawlJob& job, CrawlView& view, int status);
