// One queued URL. An entry is a value: all its members are copied together.
#pragma once

#include <string>

enum EntryFlags : int {
  ENTRY_START = 1,  // a start URL: save directory worked out again, history line
  ENTRY_BASE = 2,   // base server and start directory come from this URL
};

// Link kinds: 0 is an embedded resource (the "_src" settings apply), any
// other value a navigation link (the "_href" settings apply).
enum LinkKindValue : int {
  KIND_EMBEDDED = 0,
  KIND_LINK = 1,
  KIND_REDIRECT_OTHER = 9,  // a redirect target queued with a non-page name
};

struct UrlEntry {
  std::string url;  // as queued, not yet decoded or rewritten
  int kind = KIND_LINK;
  std::string referrer;  // the Referer to send
  int flags = 0;         // EntryFlags
  // How the file is to be read when the markup that linked it says so (a
  // FileKind: a style sheet for <link rel=stylesheet> and @import, a script
  // for <script src>); -1 when it says nothing. Not kept in URL list files.
  int readAs = -1;

  bool operator==(const UrlEntry&) const = default;
};
