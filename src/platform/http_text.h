// Byte-level text rules of the HTTP client: how a request target is escaped,
// how the caller's header block becomes header lines, how a status line and
// the headers of a response are read, and how the user's cookie text becomes
// one cookie.
//
// Pure functions on byte strings; thread-safe; none throws or allocates
// anything the caller must free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Percent-encodes the bytes a request line must not carry raw: space, the
// control bytes (below 0x20 and 0x7F), every byte of 0x80 or more, and
// " < > \ ^ ` { | }. Everything else, including "%" and existing "%xx"
// escapes, is kept as it is.
std::string EncodeRequestTarget(std::string_view url);

struct HttpHeaderLine {
  std::string name;
  std::string value;

  bool operator==(const HttpHeaderLine&) const = default;
};

// Splits a block "Name: value\r\n..." (a bare "\n" also ends a line) into
// header lines. Blanks around the name and the value are removed; a line
// without a name or without ":" is dropped. A name that occurs again
// (compared without regard to ASCII case) is dropped: the first one wins, as
// a header is only added when the request does not carry it yet.
std::vector<HttpHeaderLine> ParseHeaderBlock(std::string_view block);

// Reads "HTTP/<version> <three digits>[ <reason>]" (CR and LF at the end are
// ignored). The reason is everything after the line's second space. False
// for anything else.
bool ParseStatusLine(std::string_view line, int& code, std::string& reason);

// Splits one received header line ("Name: value\r\n") into name and value
// with the blanks around the value removed. False when it has no ":".
bool ParseResponseHeader(std::string_view line, HttpHeaderLine& out);

// The cookie registered for a URL: the first "name=value" of the user's
// text is the cookie; a "path=" attribute that starts with "/" replaces the
// default path; the other attributes (expires, domain, ...) are ignored, so
// the cookie lives for the session and goes to the URL's host only.
struct CookieSpec {
  std::string name;
  std::string value;
  std::string path;

  bool operator==(const CookieSpec&) const = default;
};

// The default path of a cookie set for a URL whose path is `urlPath`: the
// path up to, not including, its last "/", or "/" when that leaves nothing.
std::string CookieDefaultPath(std::string_view urlPath);

// False when the text has no "name=value" with a non-empty name, or when a
// byte in it could not be stored (a control byte).
bool ParseCookieData(std::string_view data, std::string_view urlPath, CookieSpec& out);

// ASCII-only case-insensitive equality, as header names compare.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
