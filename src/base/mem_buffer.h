// A growable run of bytes holding a whole page or file, with the searches and
// in-place edits the page processor, the logs and the tools use.
//
// Text is multibyte (code page 932): a byte of 0x80 or more is the first byte
// of a two-byte character and the byte after it its second byte. Positions
// are byte offsets; searches return -1 when nothing is found; a limit is an
// exclusive end offset clamped to the size. Case-insensitive comparisons fold
// only the ASCII letters A to Z.
//
// Storage is one malloc'd block: growing reallocates it to exactly the new
// size, Delete only lowers the size. Sizes are signed 32-bit; an operation
// whose result would pass INT_MAX fails like an allocation failure. When an
// allocation fails the operation returns false (or does nothing) and the
// buffer keeps its contents and size. No terminating NUL is kept unless
// EnsureTerminated adds one.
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

  // Releases the block; data() becomes null and size() 0.
  void Free();
  // False for newSize <= 0. Otherwise reallocates to exactly newSize bytes,
  // keeping the old contents; new bytes are 0, and with `zero` every byte is.
  bool Resize(int newSize, bool zero);
  // False for null bytes or length < 1; otherwise grows and copies them to
  // the end. The bytes may lie inside this buffer.
  bool Append(const void* bytes, int length);
  // Frees, then reads the whole file, or its first `maximum` bytes when
  // maximum > 0 and the file is longer. True only when that many bytes were
  // read; an empty, unreadable or oversized file, a negative maximum or a
  // short read leave the buffer empty and give false.
  bool LoadFile(std::string_view path, int maximum);
  // Drops one trailing NUL, then creates or truncates the file and writes
  // every byte. True when the whole write succeeded.
  bool SaveFile(std::string_view path);
  // Appends a NUL unless the buffer already ends in one, so data() can be
  // read as a C string.
  void EnsureTerminated();
  // Removes one trailing NUL, if there is one.
  void DropTrailingNul();

  // Case-insensitive search for `length` bytes of s (its strlen when
  // length <= 0) in [from, limit). A double-byte character matches only the
  // identical pair of bytes; after a failed double-byte comparison the next
  // candidate is two bytes on, wherever in the candidate the failure was. A
  // partial match that runs past the limit ends the search with -1.
  int FindText(const char* s, int from, int limit, int length) const;
  // First position in [from, limit) holding ch (letters folded), stepping
  // over double-byte characters.
  int FindChar(char ch, int from, int limit) const;
  // Exact byte search, one byte at a time, the match wholly inside the limit.
  int FindBytes(const void* bytes, int from, int limit, int length) const;
  // First position in [from, limit) whose byte is not ch.
  int SkipChar(char ch, int from, int limit) const;
  // The bytes [position, position + length) up to the first NUL among them;
  // empty when the range is not inside the buffer.
  MemBuffer Mid(int position, int length) const;
  // Removes up to `count` bytes at `position`; nothing for count <= 0 or a
  // position outside the buffer. The block is kept.
  void Delete(int position, int count);
  // Inserts the C string at `position` (cut to the size); nothing for a
  // negative position or a null string. The string may lie inside this buffer.
  void Insert(int position, const char* s);
  // Replaces every case-insensitive occurrence of `find`, resuming the search
  // after each inserted replacement; an empty or null `find` replaces
  // nothing. False when growing fails (earlier replacements stay done).
  bool ReplaceAll(const char* find, const char* replacement);
  // Every byte equal to oldByte becomes newByte; unless `allBytes`, double-
  // byte characters (both bytes) are skipped.
  void ReplaceByte(unsigned char oldByte, unsigned char newByte, bool allBytes);
  // Same length and the same bytes (case-sensitive); false for null.
  bool Equals(const char* s) const;

 private:
  // Reallocates to exactly newSize (> 0) bytes; the size is not changed.
  bool Reallocate(int newSize);

  char* m_data = nullptr;  // malloc'd block of exactly m_capacity bytes
  int m_size = 0;
  int m_capacity = 0;
};
