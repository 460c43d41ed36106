/*
 * Splits one HTML start tag into byte offsets over the reader's text and never copies it. Read
 * walks from the "<" through the tag name and then loops over the attributes, filling a StartTag
 * with name and value spans; the Name and Value accessors turn those spans back into views of the
 * same text. For each quoted value Read asks FindQuote for the closing quote, and FindQuote keeps
 * per-quote miss positions inside the reader, so every call on one reader shares that state and a
 * reader serves one text only. NameIs and FindAttribute compare names with ASCII folding against a
 * name that is already lower case.
 */
#include "web/tag_attributes.h"

#include <cstring>

namespace {

constexpr size_t npos = std::string_view::npos;

// The blanks of the HTML tokeniser: space, TAB, LF, FF and CR.
bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A start at or past the end returns npos before memchr is given a length.
size_t FindByte(std::string_view text, char c, size_t from) {
  if (from >= text.size()) return npos;
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

}  // namespace

bool NameIs(std::string_view name, std::string_view lowerName) {
  if (name.size() != lowerName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only `name` is folded, so `lowerName` must already be lower case: NameIs("HREF", "Href") is
    // false.
    if (Fold(name[i]) != lowerName[i]) return false;
  }
  return true;
}

const TagAttribute* FindAttribute(const TagReader& reader, const StartTag& tag,
                                  std::string_view lowerName) {
  for (const TagAttribute& attribute : tag.attributes) {
    if (NameIs(reader.Name(attribute), lowerName)) return &attribute;
  }
  return nullptr;
}

std::string_view TagReader::Name(const StartTag& tag) const {
  return m_text.substr(tag.nameStart, tag.nameEnd - tag.nameStart);
}

std::string_view TagReader::Name(const TagAttribute& attribute) const {
  return m_text.substr(attribute.nameStart, attribute.nameEnd - attribute.nameStart);
}

std::string_view TagReader::Value(const TagAttribute& attribute) const {
  return m_text.substr(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
}

size_t TagReader::FindQuote(char quote, size_t from) {
  // The reference selects this quote's member, so a miss updates only that quote's record.
  size_t& missingFrom = quote == '"' ? m_noDoubleFrom : m_noSingleFrom;
  // A miss from position m means the text holds no such quote from m on, so a later search from m
  // or beyond fails without scanning; an unterminated value is scanned for once per reader.
  if (missingFrom != npos && from >= missingFrom) return npos;
  const size_t hit = FindByte(m_text, quote, from);
  // Only searches starting before the recorded miss reach this point, so the record can only move
  // towards the start.
  if (hit == npos) missingFrom = from;
  return hit;
}

bool TagReader::Read(size_t lt, StartTag& tag) {
  const std::string_view text = m_text;
  const size_t size = text.size();
  if (lt + 1 >= size || text[lt] != '<' || !IsAsciiLetter(text[lt + 1])) return false;
  tag.start = lt;
  tag.attributes.clear();
  tag.nameStart = lt + 1;
  size_t p = lt + 1;
  while (p < size && !IsTagBlank(text[p]) && text[p] != '/' && text[p] != '>') ++p;
  // The name runs to the first blank, "/" or ">": "<a/b>" names the tag "a".
  tag.nameEnd = p;

  while (true) {
    // Before an attribute's name: blanks and stray "/" are skipped.
    while (p < size && (IsTagBlank(text[p]) || text[p] == '/')) ++p;
    if (p >= size || text[p] == '>') break;

    TagAttribute attribute;
    attribute.nameStart = p;
    // A leading "=" belongs to the name, as a browser reads it.
    ++p;
    while (p < size && !IsTagBlank(text[p]) && text[p] != '/' && text[p] != '>' && text[p] != '=') {
      ++p;
    }
    attribute.nameEnd = p;
    attribute.valueStart = attribute.valueEnd = p;

    // Blanks may stand between a name and its "=", as in a = "b"; without a "=" the scan resumes
    // at q, where the next attribute starts.
    size_t q = p;
    while (q < size && IsTagBlank(text[q])) ++q;
    if (q >= size || text[q] != '=') {
      tag.attributes.push_back(attribute);
      p = q;
      continue;
    }
    // The value.
    attribute.hasValue = true;
    q++;
    while (q < size && IsTagBlank(text[q])) ++q;
    if (q < size && (text[q] == '"' || text[q] == '\'')) {
      const char quote = text[q];
      attribute.quote = quote == '"' ? AttributeQuote::kDouble : AttributeQuote::kSingle;
      attribute.valueStart = q + 1;
      const size_t close = FindQuote(quote, q + 1);
      if (close == npos) {
        // Never closed: the value and the tag end at the next ">".
        const size_t gt = FindByte(text, '>', q + 1);
        attribute.valueEnd = gt == npos ? size : gt;
        tag.attributes.push_back(attribute);
        // p stays on the ">" (or the text's size) so that tag.end lands there; the break ends the
        // tag even when more text follows.
        p = attribute.valueEnd;
        break;
      }
      attribute.valueEnd = close;
      tag.attributes.push_back(attribute);
      p = close + 1;
      continue;
    }
    // An unquoted value runs to a blank or ">", keeping any "/" and quotes: href=a/b/ gives
    // "a/b/".
    attribute.valueStart = q;
    while (q < size && !IsTagBlank(text[q]) && text[q] != '>') ++q;
    attribute.valueEnd = q;
    tag.attributes.push_back(attribute);
    p = q;
  }
  // When the text ends before any ">", end is the text's size.
  tag.end = p < size ? p : size;
  return true;
}
