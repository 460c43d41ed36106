// Writes a file piece by piece; the fetcher streams response bodies to disk
// through it. Not thread-safe. Closes the file on destruction.
#pragma once

#include <string_view>

#include "platform/fs.h"

class FileWriter {
 public:
  // mode 0: create or truncate; 1: create a new file only (fails if it
  // exists); any other: open an existing file or create it, writing from the
  // beginning. Closes any open file first. True if the file is open.
  bool Open(std::string_view path, int mode);
  // False if no file is open; otherwise whether all bytes were written (a
  // length of 0 writes nothing and succeeds; a negative one fails).
  bool Write(const void* bytes, int length);
  void Close();
  bool IsOpen() const { return m_file.IsOpen(); }

 private:
  platform::fs::File m_file;
};
