/*
 * Keeps one malloc'd block with a byte count and a capacity, and builds every edit on Reallocate,
 * which resizes the block without touching the count. Append, Insert and a lengthening ReplaceAll
 * grow the block to the exact new size before shifting bytes with memmove, while Delete only
 * lowers the count, so capacity can exceed size until the next reallocation. FindText and FindChar
 * step over two-byte characters, and ReplaceAll drives FindText to find each occurrence. Strings
 * that may point into the block become offsets or copies before any reallocation.
 */
#include "base/mem_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "base/text_helpers.h"
#include "platform/fs.h"

namespace {

// std::less and std::less_equal give a total order even for pointers into unrelated objects, which
// raw comparisons do not; a null block or pointer is never inside.
bool PointsInto(const void* p, const char* block, int capacity) {
  if (block == nullptr || p == nullptr) return false;
  const auto* c = static_cast<const char*>(p);
  std::less_equal<const char*> le;
  std::less<const char*> lt;
  return le(block, c) && lt(c, block + capacity);
}

}  // namespace

MemBuffer::MemBuffer(const void* bytes, int length) { Append(bytes, length); }

// A view longer than INT_MAX leaves the buffer empty, with no error report.
MemBuffer::MemBuffer(std::string_view bytes) {
  if (bytes.size() <= static_cast<size_t>(INT_MAX)) {
    Append(bytes.data(), static_cast<int>(bytes.size()));
  }
}

MemBuffer::~MemBuffer() { Free(); }

// The source is left with a null block and zero sizes, so its destructor frees nothing.
MemBuffer::MemBuffer(MemBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

MemBuffer& MemBuffer::operator=(MemBuffer&& other) noexcept {
  // A self-move changes nothing; otherwise our own block is released before the other's is taken
  // over.
  if (this != &other) {
    Free();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

void MemBuffer::Free() {
  std::free(m_data);
  m_data = nullptr;
  m_size = 0;
  m_capacity = 0;
}

bool MemBuffer::Reallocate(int newSize) {
  void* block = std::realloc(m_data, static_cast<size_t>(newSize));
  if (block == nullptr) return false;  // the old block is still ours, untouched
  m_data = static_cast<char*>(block);
  m_capacity = newSize;
  return true;
}

bool MemBuffer::Resize(int newSize, bool zero) {
  if (newSize <= 0) return false;
  const int oldSize = m_size;
  if (!Reallocate(newSize)) return false;
  // With zero the whole block is cleared, old contents included; otherwise only the bytes past the
  // old size are, e.g. resizing 4 bytes to 10 zeroes offsets 4 to 9.
  if (zero) {
    std::memset(m_data, 0, static_cast<size_t>(newSize));
  } else if (newSize > oldSize) {
    std::memset(m_data + oldSize, 0, static_cast<size_t>(newSize - oldSize));
  }
  m_size = newSize;
  return true;
}

bool MemBuffer::Append(const void* bytes, int length) {
  if (bytes == nullptr || length < 1) return false;
  // Written as a subtraction so the check itself cannot overflow int.
  if (length > INT_MAX - m_size) return false;
  // Appending a piece of ourselves: the block may move, so keep the offset.
  const bool inside = PointsInto(bytes, m_data, m_capacity);
  const auto offset = inside ? static_cast<const char*>(bytes) - m_data : 0;
  if (!Reallocate(m_size + length)) return false;
  // The source is rebuilt from the offset in the possibly moved block; memmove is used because
  // source and destination can both lie in it.
  const char* source = inside ? m_data + offset : static_cast<const char*>(bytes);
  std::memmove(m_data + m_size, source, static_cast<size_t>(length));
  m_size += length;
  return true;
}

bool MemBuffer::LoadFile(std::string_view path, int maximum) {
  Free();
  if (maximum < 0) return false;
  platform::fs::File file;
  if (!file.Open(path, platform::fs::File::Mode::Read)) return false;
  const int64_t fileSize = file.Size();
  if (fileSize <= 0) return false;
  int64_t wanted = fileSize;
  // A maximum of 0 means the whole file; for a 1000-byte file and a maximum of 300, 300 bytes are
  // read.
  if (maximum > 0 && maximum < wanted) wanted = maximum;
  if (wanted > INT_MAX) return false;
  if (!Reallocate(static_cast<int>(wanted))) return false;
  int64_t got = 0;
  while (got < wanted) {
    const int64_t n = file.Read(m_data + got, wanted - got);
    // Read may return fewer bytes than asked, so it loops; a count of zero or less ends the loop,
    // and the check below turns a short total into failure.
    if (n <= 0) break;
    got += n;
  }
  if (got != wanted) {
    Free();
    return false;
  }
  m_size = static_cast<int>(wanted);
  return true;
}

bool MemBuffer::SaveFile(std::string_view path) {
  // This lowers size() for good, so saving also changes the buffer.
  DropTrailingNul();
  platform::fs::File file;
  if (!file.Open(path, platform::fs::File::Mode::CreateTruncate)) return false;
  // An empty buffer still leaves an empty file behind.
  if (m_size == 0) return true;
  return file.Write(m_data, m_size);
}

void MemBuffer::EnsureTerminated() {
  if (m_size > 0 && m_data[m_size - 1] == '\0') return;
  if (m_size == INT_MAX || !Reallocate(m_size + 1)) return;
  m_data[m_size++] = '\0';
}

void MemBuffer::DropTrailingNul() {
  if (m_size > 0 && m_data[m_size - 1] == '\0') --m_size;
}

int MemBuffer::FindText(const char* s, int from, int limit, int length) const {
  if (m_data == nullptr || s == nullptr) return -1;
  // n is 64-bit so from + n cannot overflow; the test rejects a pattern that cannot fit before the
  // limit.
  int64_t n = length > 0 ? length : static_cast<int64_t>(std::strlen(s));
  if (n <= 0 || static_cast<int64_t>(from) + n > limit) return -1;
  const int64_t end = std::min(limit, m_size);
  const auto* buf = reinterpret_cast<const unsigned char*>(m_data);
  const auto* pat = reinterpret_cast<const unsigned char*>(s);
  int64_t p = std::max(from, 0);
  while (p < end) {
    int64_t i = 0;
    int64_t next = p + 1;
    while (i < n) {
      const int64_t at = p + i;
      // This candidate, and every later one, would have to run past the
      // limit to match.
      if (at >= end) return -1;
      const unsigned char t = buf[at];
      // A byte of 0x80 or more and the one after it are compared as a pair, exactly and unfolded.
      if (t >= 0x80) {
        // A pattern ending in a lone lead byte meets its C-string terminator.
        const unsigned char second = i + 1 < n ? pat[i + 1] : 0;
        if (t != pat[i] || at + 1 >= m_size || buf[at + 1] != second) {
          next = p + 2;  // whatever i is
          break;
        }
        i += 2;
      } else {
        // An ASCII mismatch leaves next at p + 1, so the candidate moves one byte on.
        if (FoldAscii(static_cast<char>(t)) != FoldAscii(static_cast<char>(pat[i]))) break;
        i += 1;
      }
    }
    if (i >= n) {
      // A double-byte character straddling the limit is not inside it.
      return p + n > end ? -1 : static_cast<int>(p);
    }
    p = next;
  }
  return -1;
}

int MemBuffer::FindChar(char ch, int from, int limit) const {
  // The argument is folded once; a buffer byte matches when it equals that directly or after
  // folding.
  const char folded = FoldAscii(ch);
  const int end = std::min(limit, m_size);
  int p = std::max(from, 0);
  while (p < end) {
    const char b = m_data[p];
    if (b == folded || FoldAscii(b) == folded) return p;
    // Stepping two bytes past a lead byte keeps second bytes, which can fall in the ASCII range,
    // from matching.
    p += static_cast<unsigned char>(b) >= 0x80 ? 2 : 1;
  }
  return -1;
}

int MemBuffer::FindBytes(const void* bytes, int from, int limit, int length) const {
  if (m_data == nullptr || bytes == nullptr || length <= 0) return -1;
  if (static_cast<int64_t>(from) + length > limit) return -1;
  const int64_t end = std::min(limit, m_size);
  // No folding and no character stepping, so a match may start on a second byte; for 10 bytes and
  // length 4 the last candidate is 6.
  for (int64_t p = std::max(from, 0); p + length <= end; ++p) {
    if (std::memcmp(m_data + p, bytes, static_cast<size_t>(length)) == 0) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

int MemBuffer::SkipChar(char ch, int from, int limit) const {
  const int end = std::min(limit, m_size);
  for (int p = std::max(from, 0); p < end; ++p) {
    if (m_data[p] != ch) return p;
  }
  // -1 when every byte in the range is ch or the range is empty.
  return -1;
}

MemBuffer MemBuffer::Mid(int position, int length) const {
  if (position < 0 || length <= 0 || static_cast<int64_t>(position) + length > m_size) {
    return MemBuffer();
  }
  const char* start = m_data + position;
  const void* nul = std::memchr(start, '\0', static_cast<size_t>(length));
  // A NUL at the start gives kept 0, and the result stays empty because Append refuses a length
  // below 1.
  const int kept = nul ? static_cast<int>(static_cast<const char*>(nul) - start) : length;
  return MemBuffer(start, kept);
}

void MemBuffer::Delete(int position, int count) {
  if (m_size == 0 || count <= 0 || position < 0 || position >= m_size) return;
  // A count running past the end is cut: size 10, position 7, count 5 removes 3 bytes.
  count = std::min(count, m_size - position);
  std::memmove(m_data + position, m_data + position + count,
               static_cast<size_t>(m_size - position - count));
  m_size -= count;
}

void MemBuffer::Insert(int position, const char* s) {
  if (position < 0 || s == nullptr) return;
  const size_t length = std::strlen(s);
  if (length == 0 || length > static_cast<size_t>(INT_MAX - m_size)) return;
  // A string inside this block would move with it.
  std::string copy;
  if (PointsInto(s, m_data, m_capacity)) {
    copy.assign(s, length);
    s = copy.c_str();
  }
  position = std::min(position, m_size);
  const int n = static_cast<int>(length);
  if (!Reallocate(m_size + n)) return;
  // The tail moves up first, then the string fills the gap: inserting "xy" at 1 in "abc" gives
  // "axybc".
  std::memmove(m_data + position + n, m_data + position, static_cast<size_t>(m_size - position));
  std::memcpy(m_data + position, s, length);
  m_size += n;
}

bool MemBuffer::ReplaceAll(const char* find, const char* replacement) {
  if (m_size <= 0 || find == nullptr || *find == '\0') return true;
  // Copies, so that strings pointing into this block survive its moves.
  const std::string f(find);
  const std::string r(replacement ? replacement : "");
  if (f.size() > static_cast<size_t>(INT_MAX) || r.size() > static_cast<size_t>(INT_MAX)) {
    return false;
  }
  const int findLength = static_cast<int>(f.size());
  const int replaceLength = static_cast<int>(r.size());
  const int64_t delta = static_cast<int64_t>(replaceLength) - findLength;
  int pos = 0;
  // Each search resumes just after the last replacement, so replacement text is never matched
  // again: in "aXbXc", "X" to "YY" matches at 1, then at 4, giving "aYYbYYc".
  while ((pos = FindText(f.c_str(), pos, m_size, findLength)) != -1) {
    if (delta > 0) {
      if (m_size + delta > INT_MAX) return false;
      if (!Reallocate(static_cast<int>(m_size + delta))) return false;
    }
    // The tail after the match moves to where the replacement will end, before the replacement is
    // copied in.
    std::memmove(m_data + pos + replaceLength, m_data + pos + findLength,
                 static_cast<size_t>(m_size - pos - findLength));
    if (replaceLength > 0) std::memcpy(m_data + pos, r.data(), r.size());
    m_size = static_cast<int>(m_size + delta);
    if (delta < 0) {
      // Shrink the block to the exact size; if that fails the larger block
      // still holds everything, so nothing is lost.
      if (m_size == 0) {
        // Reallocate needs a size above 0, so an emptied buffer is released instead.
        Free();
      } else {
        Reallocate(m_size);
      }
    }
    pos += replaceLength;
  }
  return true;
}

void MemBuffer::ReplaceByte(unsigned char oldByte, unsigned char newByte, bool allBytes) {
  if (allBytes) {
    // Every byte counts: jump from one occurrence to the next.
    char* at = m_data;
    char* const end = m_data + m_size;
    // With a null block at is null from the start and the loop does not run.
    while (at != nullptr && at < end) {
      at = static_cast<char*>(std::memchr(at, oldByte, static_cast<size_t>(end - at)));
      if (at != nullptr) *at++ = static_cast<char>(newByte);
    }
    return;
  }
  int i = 0;
  while (i < m_size) {
    const auto b = static_cast<unsigned char>(m_data[i]);
    if (!allBytes && b >= 0x80) {
      i += 2;
      continue;
    }
    if (b == oldByte) m_data[i] = static_cast<char>(newByte);
    ++i;
  }
}

bool MemBuffer::Equals(const char* s) const {
  if (s == nullptr) return false;
  const size_t length = std::strlen(s);
  if (length != static_cast<size_t>(m_size)) return false;
  // Testing m_size first keeps a null block away from memcmp when both sides are empty.
  return m_size == 0 || std::memcmp(m_data, s, length) == 0;
}
