// Which attributes of which tags hold links, and what kind of link each is:
// the markup a browser loads or navigates to, today's forms included
// (srcset candidates, lazy-loading data-src, poster, track and object data,
// SVG href and xlink:href, every kind of <link rel>, meta refresh).
//
// Everything else (xmlns, title, alt, value of a form field, content of a
// meta tag that is no refresh) is text and is neither followed nor
// rewritten.
//
// Pure functions; thread-safe.
#pragma once

#include <string_view>
#include <vector>

#include "web/tag_attributes.h"
#include "web/url_model.h"

// How the value of one attribute is read.
enum class ValueRole {
  kText,     // no link
  kUrl,      // the whole value is one URL
  kSrcset,   // comma-separated candidates, each a URL and a descriptor
  kList,     // comma-separated file names (applet archives, param values)
  kRefresh,  // "0;url=..." of a meta refresh
  kStyle,    // a style attribute: CSS declarations
  kScript,   // an event handler: script text
};

struct AttributeRole {
  ValueRole role = ValueRole::kText;
  LinkKind kind = LINK_OTHER;
  // What the target is when the markup says so (a style sheet, a script);
  // KIND_OTHER when it does not.
  FileKind hint = KIND_OTHER;
};

// The role of `attribute` in `tag` (read by `reader`).
AttributeRole ClassifyAttribute(const TagReader& reader, const StartTag& tag,
                                const TagAttribute& attribute);

// One URL inside a srcset value: [start, end) relative to the value.
struct SrcsetCandidate {
  size_t start = 0;
  size_t end = 0;
};

// The URLs of a srcset value ("a.jpg 1x, b.jpg 2x", "c.jpg 480w"), as a
// browser splits it: blanks and commas before a URL are skipped, the URL
// runs to the next blank (a trailing comma is no part of it), the
// descriptor to the next comma outside parentheses.
std::vector<SrcsetCandidate> SplitSrcset(std::string_view value);
