#!/usr/bin/env python3
"""Checks the links of a mirrored copy as a browser opening it from disk would.

Usage: check_links.py MIRROR_DIR [SITE_ROOT_DIR]

Every saved page (.html, .htm, .xhtml, or a file that starts like HTML) and
style sheet (.css) is read; the links of its tags (href, src, srcset,
poster, data, background, xlink:href), its meta refresh targets, and the
url() and @import values of its style sheets and style blocks are taken.
A relative link is resolved against the saved file's own location, its
escapes decoded, and looked up on disk. An absolute http(s) link is a link
left pointing at the web; it is counted as "to a saved target" when the
mirror holds a file for it (under MIRROR_DIR/host/path or
MIRROR_DIR/host:port/path), else as "to an unsaved target".

Printed figures:
  local links resolving     relative links that name a saved file
  unsaved kept online       of the links whose target is not in the copy,
                            the share still pointing at their original URL
                            (the rest are dead local paths)
"""
import html.parser
import os
import re
import sys
import urllib.parse

PAGE_EXT = (".html", ".htm", ".xhtml", ".shtml")
LINK_ATTRS = {"href", "src", "poster", "data", "background", "xlink:href", "data-src"}
CSS_URL = re.compile(r"""url\(\s*(['"]?)([^'")]*)\1\s*\)|@import\s+(['"])([^'"]*)\3""")
CSS_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def css_links(text):
    text = CSS_COMMENT.sub("", text)
    for m in CSS_URL.finditer(text):
        yield m.group(2) if m.group(2) is not None else m.group(4)


class LinkParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        values = dict(attrs)
        if tag == "style":
            self.in_style = True
        for name, value in attrs:
            if value is None:
                continue
            if name in LINK_ATTRS:
                if tag != "base":
                    self.links.append(value)
            elif name in ("srcset", "data-srcset"):
                for candidate in value.split(","):
                    part = candidate.strip().split()
                    if part:
                        self.links.append(part[0])
            elif name == "style":
                self.links.extend(css_links(value))
        if tag == "meta" and (values.get("http-equiv") or "").lower() == "refresh":
            content = values.get("content") or ""
            m = re.search(r"url\s*=\s*['\"]?([^'\";]+)", content, re.I)
            if m:
                self.links.append(m.group(1).strip())

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.links.extend(css_links(data))


def is_page(path, head):
    if path.lower().endswith(PAGE_EXT):
        return True
    start = head.lstrip()[:200].lower()
    return start.startswith(b"<!doctype html") or start.startswith(b"<html") or \
        start.startswith(b"<!-- saved from")


def decode(raw):
    for encoding in ("utf-8", "cp932", "euc-jp", "latin-1"):
        try:
            return raw.decode(encoding)
        except UnicodeDecodeError:
            continue
    return raw.decode("latin-1")


def mirror_file_for(mirror, url):
    parts = urllib.parse.urlsplit(url)
    path = urllib.parse.unquote(parts.path) or "/"
    if parts.query:
        path += "?" + parts.query
    hosts = {parts.hostname or "", parts.netloc}
    candidates = []
    for host in hosts:
        base = os.path.join(mirror, host) + path
        candidates += [base, base.replace("?", "_"), base + "index.html",
                       base.replace("?", "_") + ".html", base + ".html", base + "/index.html"]
    return any(os.path.isfile(c) for c in candidates)


def main():
    mirror = os.path.abspath(sys.argv[1])
    counts = dict(files=0, local=0, local_ok=0, absolute_saved=0, absolute_unsaved=0)
    dead_examples = []
    for root, _dirs, names in os.walk(mirror):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                raw = f.read()
            if name.lower().endswith(".css") or ".css_" in name.lower():
                links = list(css_links(decode(raw)))
            elif is_page(path, raw[:300]):
                parser = LinkParser()
                try:
                    parser.feed(decode(raw))
                except Exception:  # a broken page still counts what was read
                    pass
                links = parser.links
            else:
                continue
            counts["files"] += 1
            base = "file://" + urllib.parse.quote(path)
            for link in links:
                link = link.strip()
                if not link or link.startswith("#"):
                    continue
                scheme = urllib.parse.urlsplit(link).scheme.lower()
                if scheme in ("http", "https"):
                    if mirror_file_for(mirror, link.split("#")[0]):
                        counts["absolute_saved"] += 1
                    else:
                        counts["absolute_unsaved"] += 1
                    continue
                if scheme or link.startswith("//"):
                    continue  # mailto:, data:, javascript:, other schemes
                target = urllib.parse.urlsplit(urllib.parse.urljoin(base, link))
                local = urllib.parse.unquote_to_bytes(target.path)
                counts["local"] += 1
                if os.path.isfile(local):
                    counts["local_ok"] += 1
                elif len(dead_examples) < 5:
                    dead_examples.append("%s -> %s" % (os.path.relpath(path, mirror), link))
    dead = counts["local"] - counts["local_ok"]
    unsaved = counts["absolute_unsaved"] + dead

    def share(part, whole):
        return "%.1f%%" % (100.0 * part / whole) if whole else "n/a"

    print("files scanned %d   local links %d, resolving %d (%s)   absolute links %d "
          "(to saved targets %d)   links to unsaved targets %d, kept online %d (%s)" % (
              counts["files"], counts["local"], counts["local_ok"],
              share(counts["local_ok"], counts["local"]),
              counts["absolute_saved"] + counts["absolute_unsaved"], counts["absolute_saved"],
              unsaved, counts["absolute_unsaved"], share(counts["absolute_unsaved"], unsaved)))
    for example in dead_examples:
        print("  dead: " + example)


if __name__ == "__main__":
    main()
