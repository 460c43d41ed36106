// The scanning primitives of the page processor: reading an attribute value,
// finding attributes by name, quoted strings of scripts, and the base tag.
// They search raw bytes for markers instead of parsing HTML, so they also
// find links in broken markup.
//
// Every position is a byte offset into the text searched; `end` is an
// exclusive limit no read goes past (the end of a tag, of a region or of the
// file). Any bytes give a defined result. Links go out through a LinkSink.
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <string>
#include <string_view>

#include "base/mem_buffer.h"
#include "web/link_context.h"
#include "web/text_search.h"
#include "web/url_model.h"

// Where found links go: AddFoundLink with the page's base tag. Also the
// stop flag the scanning loops poll.
class LinkSink {
 public:
  LinkSink(LinkContext& context, const BaseTagState& baseTag)
      : m_context(context), m_baseTag(baseTag) {}

  void Report(std::string link, LinkKind kind, bool referrerIsPage = false);
  // True when NormaliseLink accepts (a copy of) the link.
  bool Normalises(std::string_view link) const;
  bool Stopped() const { return m_context.IsStopRequested(); }
  const LinkContext& Context() const { return m_context; }

 private:
  LinkContext& m_context;
  const BaseTagState& m_baseTag;
};

// A value span [start, end) in the text.
struct ValueSpan {
  int start = 0;
  int end = 0;
  int size() const { return end - start; }
};

// The value of an attribute whose "=" lies just before `pos`: blanks (space,
// TAB, CR, LF) skipped; a double-quoted value runs to the next double quote,
// and a backslash after a byte below 0x80 that is followed by a double quote
// moves the value's start to just after that escaped quote; any other value
// runs to the first double quote, space or TAB. A value never runs past
// `end` (an unterminated quote ends there), so a single-quoted value keeps
// its quotes.
ValueSpan ReadValue(const MemBuffer& text, int pos, int end);

// The "=" of an attribute whose name ends at `nameEnd`: only blanks may lie
// between (so "src" inside "lowsrc=" counts, "src" in "srcset x=" does not).
// -1 when the name is not followed by its "=".
int FindAttributeEquals(const MemBuffer& text, int nameEnd, int end);

// Every occurrence of `name` (text search: ASCII letters folded, a
// substring of a longer name included) in [start, end) that is an attribute
// gives its value to the sink. SRC and HREF values of at least 2 bytes are
// links as they are; other kinds need a ".": STYLE takes the text between
// "url(" and ");", REFRESH the text after "url=", LIST each comma-separated
// element that looks like a file (not "@", a "/" or a "." after the first
// byte, no two-letter extension).
void ScanAttribute(const MemBuffer& text, const TextSearch& name, int start, int end, LinkKind kind,
                   LinkSink& sink);
void ScanAttribute(const MemBuffer& text, std::string_view name, int start, int end, LinkKind kind,
                   LinkSink& sink);

// The strings quoted with `quote` in [start, end), as in scripts and event
// attributes: double-byte characters and a byte after a backslash (one that
// follows a byte below 0x80) are stepped over; an unterminated string runs
// to `end`. A string holding a double quote gives the double-quoted strings
// inside it instead. Each string with a "." that passes the script-string
// test and NormaliseLink is reported as LINK_OTHER.
void ScanQuotedStrings(const MemBuffer& text, char quote, int start, int end, LinkSink& sink);

// The test a script string must pass to be taken for a link; it may shorten
// the string (after ".swf" of a "swf?" query; from the last "http:" when it
// has several ":").
bool PassesScriptStringTest(std::string& s);

// Finds "<base", its ">" and the "href=" between, and reads an absolute base
// URL. On success `state` holds its directory (through the last "/"; a bare
// host is its root) and, when `removeTag`, the tag is cut out of the page.
// On failure `state` is reset and the page is unchanged.
bool ReadBaseTag(MemBuffer& page, BaseTagState& state, bool removeTag);
