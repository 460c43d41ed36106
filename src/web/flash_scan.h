// Links inside binary files: the strings of Flash movies (found after the
// byte signatures of the actions that carry URLs, then as dotted names) and
// the dotted names of Java class files. Compressed Flash movies ("CWS") are
// inflated with zlib first.
//
// The bytes are untrusted: every scan stays inside the given bytes, and
// inflating stops after kMaxInflatedBytes, so a small file that inflates
// without end (a zlib bomb) costs bounded time and memory. A truncated or
// corrupt stream is scanned up to where it breaks.
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <cstddef>
#include <string_view>

#include "web/page_scan.h"

// The signature scan of a Flash file (or of one inflated window of it),
// followed by the dotted-string scan. Relative strings are taken from the
// directory of the movie's base URL (a "url" string with "://") or else of
// the page that embedded the movie (the page's referrer).
void ScanFlashStrings(std::string_view bytes, LinkSink& sink);

// Each run of URL bytes around a "." that stands between bytes of 20 or
// below and looks like an absolute URL or a file name with an extension;
// relative ones are taken from the referrer's directory. Reported as
// LINK_OTHER, each run once.
void ScanDottedStrings(std::string_view bytes, LinkSink& sink);

// Output window of the inflater; strings across two windows are not found.
inline constexpr size_t kFlashWindowBytes = 32768;
inline constexpr size_t kMaxInflatedBytes = 64u << 20;

// Inflates the zlib stream after the 8-byte header of a compressed Flash
// file, window by window, scanning each window's output with
// ScanFlashStrings as a file of its own, until `maxInflated` bytes came
// out. Returns the number of bytes inflated (0 when zlib cannot start).
size_t ScanCompressedFlash(std::string_view file, LinkSink& sink,
                           size_t maxInflated = kMaxInflatedBytes);
