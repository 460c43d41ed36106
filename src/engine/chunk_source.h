// Where a response body comes from while it is stored: the HTTP fetcher in a
// crawl, a string or a file in tests. The storage code only reads from it;
// the source itself keeps the byte count, the activity time and the progress
// display up to date.
//
// Threads: read on the crawl worker only.
#pragma once

class ChunkSource {
 public:
  virtual ~ChunkSource() = default;
  // Copies up to `max` bytes of the body into `buffer` and returns how many.
  // 0 means the end of the body, or a failure (an aborted transfer too); the
  // caller then stops reading.
  virtual int ReadChunk(char* buffer, int max) = 0;
  // After ReadChunk returned 0: true when the body did not arrive whole (the
  // transfer failed or was aborted, or the body was cut at a size limit).
  // A store never puts such a body under the file's own name.
  virtual bool Cut() const { return false; }
};
