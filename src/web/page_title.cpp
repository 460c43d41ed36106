#include "web/page_title.h"

#include "web/local_path.h"
#include "web/page_charset.h"
#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kMaxTitleBytes = 50;

// The title element's raw text, or empty.
std::string TitleText(std::string_view page) {
  const size_t open = web::FindText(page, "<title");
  if (open == npos) return {};
  const size_t gt = web::FindText(page, ">", open + 5);
  if (gt == npos) return {};
  const size_t close = web::FindText(page, "</", gt + 1);
  if (close == npos) return {};
  return std::string(page.substr(gt + 1, close - gt - 1));
}

bool HeadDeclaresUtf8(std::string_view page) {
  const size_t head = web::FindText(page, "</head");
  const size_t utf8 = web::FindText(page, "utf-8", 0, head);
  return utf8 != npos && utf8 > 0;
}

// The longest prefix of at most `limit` bytes that ends on a character
// boundary.
void CutAtCharBoundary(std::string& s, size_t limit) {
  if (s.size() <= limit) return;
  size_t end = 0;
  while (end < s.size()) {
    const size_t n = web::CharLength(s, end);
    if (end + n > limit) break;
    end += n;
  }
  s.resize(end);
}

}  // namespace

std::string ExtractTitle(std::string_view page, std::string_view fallback) {
  std::string title = TitleText(page);
  web::TrimWhite(title);
  if (!title.empty()) {
    title = ConvertToSjis(title);
    DecodeEscapes(title);
    // UTF-8 by the page's word or by its bytes: Japanese Shift_JIS text is
    // never valid UTF-8, so an undeclared UTF-8 page gets a readable title.
    if (title.size() > 1 && (HeadDeclaresUtf8(page) || DetectEncoding(title) == ENCODING_UTF8)) {
      Utf8ToAnsi(title);
    }
    const size_t inner = title.find("</");
    if (inner != npos && inner > 0) title.resize(inner);
    web::TrimChar(title, '.');
  }
  if (title.empty()) title = FallbackTitle(fallback);
  CutAtCharBoundary(title, kMaxTitleBytes);
  return title;
}

std::string FallbackTitle(std::string_view urlOrPath) {
  std::string s(urlOrPath);
  web::ReplaceSingleChar(s, '\\', "/");

  const size_t tilde = web::FindSingleChar(s, '~');
  if (tilde != npos) {
    const size_t slash = s.find('/', tilde);
    if (slash != npos && slash > tilde + 1) return s.substr(tilde + 1, slash - tilde - 1);
  }

  const size_t last = s.rfind('/');
  if (last == npos) return s;
  const size_t previous = last == 0 ? npos : s.rfind('/', last - 1);
  const size_t begin = previous == npos ? 0 : previous + 1;
  return s.substr(begin, last - begin);
}
