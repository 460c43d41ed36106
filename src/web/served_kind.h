// How a fetched file is read: what its Content-Type says first, then what
// the markup that linked it says (a style sheet for <link rel=stylesheet>
// and @import, a script for <script src>), then its name. So
// "theme.css?2022.1" served as text/css is scanned as a style sheet, and a
// style sheet without ".css" in its name is scanned as one when it was
// linked as one.
//
// Pure function; thread-safe.
#pragma once

#include <string_view>

#include "web/url_model.h"

// `byName` is ClassifyFileKind of the local path; `readAs` the entry's
// UrlEntry::readAs (-1 when the markup said nothing); `contentType` the
// response's Content-Type header (empty when there is none).
FileKind KindOfResponse(FileKind byName, int readAs, std::string_view contentType);
