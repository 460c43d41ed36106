// A growable run of bytes holding a whole page or file, with the searches and
// in-place edits the page processor, the logs and the tools use.
//
// Text is multibyte (code page 932): a byte of 0x80 or more is the first byte
// of a two-byte character and the byte after it its second byte. Positions
// are byte offsets; searches return -1 when nothing is found; a limit is an
// exclusive end offset clamped to the size. Case-insensitive comparisons fold
// only the ASCII letters A to Z.
//
// Not thread-safe; one owner at a time. Move-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class MemBuffer {
 public:
  MemBuffer() = default;
  MemBuffer(const void* bytes, int length);
  explicit MemBuffer(std::string_view bytes);
  ~MemBuffer();
  MemBuffer(MemBuffer&& other) noexcept;
  MemBuffer& operator=(MemBuffer&& other) noexcept;
  MemBuffer(const MemBuffer&) = delete;
  MemBuffer& operator=(const MemBuffer&) = delete;

  char* data() { return m_data; }
  const char* data() const { return m_data; }
  int size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::string_view view() const { return {m_data ? m_data : "", static_cast<size_t>(m_size)}; }
  std::string str() const { return std::string(view()); }
  unsigned char at(int pos) const { return static_cast<unsigned char>(m_data[pos]); }

  void Free();
  bool Resize(int newSize, bool zero);
  bool Append(const void* bytes, int length);
  bool LoadFile(std::string_view path, int maximum);
  bool SaveFile(std::string_view path);
  void EnsureTerminated();
  void DropTrailingNul();

  int FindText(const char* s, int from, int limit, int length) const;
  int FindChar(char ch, int from, int limit) const;
  int FindBytes(const void* bytes, int from, int limit, int length) const;
  int SkipChar(char ch, int from, int limit) const;
  MemBuffer Mid(int position, int length) const;
  void Delete(int position, int count);
  void Insert(int position, const char* s);
  bool ReplaceAll(const char* find, const char* replacement);
  void ReplaceByte(unsigned char oldByte, unsigned char newByte, bool allBytes);
  bool Equals(const char* s) const;

 private:
  char* m_data = nullptr;  // malloc'd block of exactly m_capacity bytes
  int m_size = 0;
  int m_capacity = 0;
};
