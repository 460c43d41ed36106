// The absolute URL a browser makes of a link written in a page, by the
// standard rules of relative references: a scheme-relative "//host/x" takes
// the base's scheme, "/x" its scheme and host, "?q" its path, anything else
// is merged with the base's directory; "." and ".." segments are removed
// from the path (never climbing above the root).
//
// The crawl's own normaliser reads links more strictly and refuses some a
// browser follows; a saved page points such links at the web with this.
// Pure functions; thread-safe; time linear in the lengths.
#pragma once

#include <string>
#include <string_view>

// `reference` (without its fragment) resolved against `base`, an http or
// https URL. Empty when `base` is not one, or when `reference` carries a
// scheme of its own (it is absolute already, or not a web link).
std::string ResolveReference(std::string_view base, std::string_view reference);
