// Japanese character sets of fetched pages: which one a text is in, the
// conversion of EUC-JP and ISO-2022-JP (JIS) text to Shift_JIS, the UTF-8
// title conversion, and the relabelling of a page's declared charset.
//
// Everything works on raw bytes from the network: any byte string (empty,
// NUL bytes, a lone lead byte at the end, broken escape sequences) gives a
// defined result, and no function reads or writes outside the given buffers.
// Pure functions apart from the page edits; thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/mem_buffer.h"

enum EncodingClass : int {
  ENCODING_ASCII = 1,  // no byte of 0x80 or more and no ESC
  ENCODING_EUC = 2,    // EUC-JP
  ENCODING_JIS = 3,    // ISO-2022-JP
  ENCODING_SJIS = 4,   // anything else, taken to be Shift_JIS
};

EncodingClass DetectEncoding(std::string_view bytes);

// Convert `in` into `out`, writing at most outSize - 1 bytes and then a
// terminating NUL (nothing at all when outSize is 0). Returns the number of
// bytes written before the NUL. The output is never longer than the input,
// so outSize = in.size() + 1 always suffices. JIS X 0208 pairs become
// Shift_JIS by the standard arithmetic; a pair that is not valid JIS X 0208
// still gives two defined bytes.
size_t EucToSjis(std::string_view in, char* out, size_t outSize);
size_t JisToSjis(std::string_view in, char* out, size_t outSize);

// `text` converted to Shift_JIS when DetectEncoding finds EUC-JP or
// ISO-2022-JP; any other text unchanged.
std::string ConvertToSjis(std::string_view text);

// UTF-8 to code page 932 in place. A character code page 932 cannot hold, and
// a byte that is not UTF-8, is kept as it was.
void Utf8ToAnsi(std::string& text);

// True when the page is to be converted: it declares no charset before
// "</head>" (or has no "</head>"), or it declares EUC-JP or JIS, whose
// declared value is then replaced by "Shift_JIS" in the page. False for a
// page that declares any other charset, or an empty one.
bool FixDeclaredCharset(MemBuffer& page);

// NUL bytes become spaces; then a page in EUC-JP or ISO-2022-JP is converted
// to Shift_JIS. Pages in other classes keep their bytes.
void ConvertPageToSjis(MemBuffer& page);
