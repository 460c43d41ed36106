/*
 * Maps the integer open mode onto platform file modes and hands writes to the platform file; Write
 * first checks that a file is open, and Open and Close call Close only on an open file.
 */
#include "base/file_writer.h"

bool FileWriter::Open(std::string_view path, int mode) {
  Close();
  using Mode = platform::fs::File::Mode;
  Mode how = Mode::OpenOrCreate;
  if (mode == 0) {
    how = Mode::CreateTruncate;
  } else if (mode == 1) {
    how = Mode::CreateNew;
  }
  return m_file.Open(path, how);
}

bool FileWriter::Write(const void* bytes, int length) {
  if (!m_file.IsOpen() || length < 0) return false;
  if (length == 0) return true;
  if (bytes == nullptr) return false;
  return m_file.Write(bytes, length);
}

void FileWriter::Close() {
  if (m_file.IsOpen()) m_file.Close();
}
