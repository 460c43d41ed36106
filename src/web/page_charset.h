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
  ENCODING_UTF8 = 5,   // valid UTF-8 with at least one byte of 0x80 or more
};

// ASCII; ISO-2022-JP by an escape sequence before the first byte of 0x80
// or more; UTF-8 when the text is valid UTF-8; otherwise EUC-JP or
// Shift_JIS, whichever leaves fewer bytes out of place (EUC-JP when both
// fit). Linear in the length.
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

// The charset parameter of an HTTP Content-Type value, ASCII-lower-cased
// and unquoted ("text/html; charset=\"EUC-JP\"" gives "euc-jp"); empty when
// there is none.
std::string CharsetOfContentType(std::string_view contentType);

// The page conversion the crawl applies to a fetched page. A page is
// converted to Shift_JIS only when it is EUC-JP or ISO-2022-JP: its own
// declaration says so (or says nothing), the HTTP charset `httpCharset`
// says so (or says nothing), and its bytes are detected as one of the two.
// Then a declared EUC-JP or JIS charset is relabelled "Shift_JIS". NUL
// bytes become spaces in every page that may be Japanese (not declared or
// detected otherwise). A UTF-8 page, and one declared in another charset,
// keeps its bytes exactly.
void ConvertJapanesePage(MemBuffer& page, std::string_view httpCharset);
