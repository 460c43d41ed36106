// Reading one start tag of an HTML page the way a browser tokenises it: the
// tag's name, then each attribute with the span of its name and of its raw
// value and how the value was quoted.
//
// An attribute name is recognised only at an attribute position, never
// inside another attribute's value, so "href" inside
// title="see href=x" is text. Values may be double-quoted, single-quoted or
// unquoted; a "/" between attributes is skipped and ">" inside a quoted
// value does not end the tag. Shift_JIS text needs no special stepping:
// no second byte of a double-byte character is below 0x40, and every byte
// the tokeniser looks at ("<", ">", "=", "/", quotes, blanks) is.
//
// Broken markup gives a defined result: a quoted value that never closes
// ends, with its tag, at the first ">" after its opening quote (or at the
// end of the text), which is how the page most likely meant it. Reading a
// whole page tag after tag takes time linear in its size: a reader
// remembers, per quote character, from where on the text holds none, so an
// unterminated value is never searched for twice.
//
// Not thread-safe (one reader per page); the text must outlive the reader
// and must not change while it is used.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class AttributeQuote { kNone, kDouble, kSingle };

struct TagAttribute {
  // [nameStart, nameEnd): the name as written.
  size_t nameStart = 0;
  size_t nameEnd = 0;
  // [valueStart, valueEnd): the raw value, without its quotes. For an
  // attribute without "=" both are nameEnd and hasValue is false.
  size_t valueStart = 0;
  size_t valueEnd = 0;
  bool hasValue = false;
  AttributeQuote quote = AttributeQuote::kNone;
};

struct StartTag {
  size_t start = 0;  // the "<"
  // [nameStart, nameEnd): the tag's name as written.
  size_t nameStart = 0;
  size_t nameEnd = 0;
  // The ">" that ends the tag, or the text's size when the tag runs to the
  // end of the text.
  size_t end = 0;
  std::vector<TagAttribute> attributes;
};

class TagReader {
 public:
  explicit TagReader(std::string_view text) : m_text(text) {}

  // Reads the start tag whose "<" is at `lt`. False (and `tag` unspecified)
  // when no start tag begins there: "<" not followed by an ASCII letter, as
  // in "</p>", "<!--", "<?xml" or "a < b".
  bool Read(size_t lt, StartTag& tag);

  std::string_view Text() const { return m_text; }
  std::string_view Name(const StartTag& tag) const;
  std::string_view Name(const TagAttribute& attribute) const;
  std::string_view Value(const TagAttribute& attribute) const;

 private:
  // The position of `quote` at or after `from`, or npos; remembers misses.
  size_t FindQuote(char quote, size_t from);

  std::string_view m_text;
  // Per quote character: from this position on the text holds none.
  size_t m_noDoubleFrom = std::string_view::npos;
  size_t m_noSingleFrom = std::string_view::npos;
};

// True when `name` equals `lowerName` (ASCII letters of `name` folded).
bool NameIs(std::string_view name, std::string_view lowerName);

// The first attribute named `lowerName` (ASCII letters folded), or null.
const TagAttribute* FindAttribute(const TagReader& reader, const StartTag& tag,
                                  std::string_view lowerName);
