// Turns a raw link value found on a page into an absolute "http://" URL
// relative to that page, or rejects it.
//
// Thread: the caller's (the crawl worker, or a tool on the UI thread); the
// context is only read. Failure is the false result: the link is to be
// dropped silently, and its text is then unspecified.
#pragma once

#include <string>

#include "web/link_context.h"

// Rewrites `link` in place into an absolute URL and returns true when it may
// be queued. `baseTag` is the base tag of the page the link was found on.
// Any byte string is accepted; a link of any length is handled in time
// linear in its length. With `tooDeep` given, a link deeper than the depth
// limit is normalised all the same and *tooDeep set: it is not to be
// queued, but a saved page still links it where a deeper crawl saves it.
bool NormaliseLink(std::string& link, const LinkContext& context, const BaseTagState& baseTag,
                   bool* tooDeep = nullptr);

// The check the crawl makes on a start URL or a redirect target: the same
// normalisation, for no particular page's base tag.
bool CheckLink(const LinkContext& context, std::string& link);
