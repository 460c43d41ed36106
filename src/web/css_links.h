// The links of CSS text (a style sheet, a <style> block or a style
// attribute): every url(...) value, quoted or not, and the target of each
// @import, written as url(...) or as a bare string. Comments are skipped, so
// a url() inside /* ... */ is no link, and so are strings that are no
// @import target.
//
// A byte scanner: the delimiters it looks at are all below 0x40, so no
// second byte of a Shift_JIS character is taken for one, except the
// backslash, which escapes the next byte only after a byte below 0x80.
// Linear in the text's size. Pure functions; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CssLink {
  // [start, end): the value's raw bytes, without its quotes and without the
  // blanks around an unquoted url() value.
  size_t start = 0;
  size_t end = 0;
  char quote = 0;  // '"', '\'' or 0 for an unquoted url()
  bool isImport = false;
};

std::vector<CssLink> FindCssLinks(std::string_view css);

// The URL a raw CSS value stands for: backslash escapes undone ("\)" is
// ")", "\26 " is "&"; an escaped line break is dropped).
std::string DecodeCssValue(std::string_view raw);

// `value` written so it can stand where `link` stood: in a quoted string
// the quote and backslash are escaped; in an unquoted url() also blanks,
// quotes and parentheses.
std::string EncodeCssValue(std::string_view value, char quote);
