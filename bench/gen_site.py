#!/usr/bin/env python3
"""Generates a static site of about N files for the whole-crawl benchmark:
HTML pages of realistic size cross-linked by a navigation menu, with a
footer link to another server, images and style sheets, in sections of 50 pages. N may be given as a number of pages
instead ("16000p"); the site then holds about N / 0.6 files.

Every file gets a fixed modification time in the past, odd and even seconds
alike, which the benchmark's server sends as Last-Modified."""
import os
import random
import sys

# Every page links to another server, as real sites link to their
# publisher: a mirror of this one site never fetches it, so the link must
# keep pointing at the web.
FOOTER = '<p class="foot"><a href="http://publisher.example/licence.html">Licence</a></p>'

def main():
    root = sys.argv[1]
    size = sys.argv[2] if len(sys.argv) > 2 else "2000"
    total = -(-int(size[:-1]) * 10 // 6) if size.endswith("p") else int(size)
    rng = random.Random(42)
    pages = int(total * 0.6)
    images = int(total * 0.35)
    sections = max(1, pages // 50)
    os.makedirs(os.path.join(root, "img"), exist_ok=True)
    os.makedirs(os.path.join(root, "css"), exist_ok=True)
    for s in range(sections):
        os.makedirs(os.path.join(root, "s%d" % s), exist_ok=True)
    for i in range(images):
        with open(os.path.join(root, "img", "i%d.png" % i), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + rng.randbytes(rng.randint(2000, 30000)))
    css_count = max(1, total - pages - images)
    for c in range(css_count):
        with open(os.path.join(root, "css", "c%d.css" % c), "w") as f:
            f.write("body { background: url(../img/i%d.png) }\n" % (c % images))
            f.write(".x { color: #333 }\n" * 50)
    words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod".split()
    for p in range(pages):
        s = p % sections
        nav = []
        for k in range(-10, 11):
            q = (p + k * sections) % pages
            nav.append('<li><a href="../s%d/p%d.html">Page %d</a></li>' % (q % sections, q, q))
        body = " ".join(rng.choice(words) for _ in range(1200))
        imgs = "".join('<img src="../img/i%d.png" alt="">' % ((p * 3 + k) % images) for k in range(3))
        html = ('<html><head><title>Page %d</title>'
                '<link rel="stylesheet" href="../css/c%d.css"></head><body>'
                '<ul class="nav"><li><a href="../index.html">Home</a></li>%s</ul>'
                '%s<p>%s</p>%s</body></html>\n') % (p, p % css_count, "".join(nav), imgs, body,
                                                   FOOTER)
        with open(os.path.join(root, "s%d" % s, "p%d.html" % p), "w") as f:
            f.write(html)
    links = "".join('<a href="s%d/p%d.html">%d</a> ' % (p % sections, p, p) for p in range(0, pages, 7))
    with open(os.path.join(root, "index.html"), "w") as f:
        f.write("<html><head><title>Bench</title></head><body>%s</body></html>\n" % links)

    times = random.Random(7)
    for folder, _, names in os.walk(root):
        for name in names:
            stamp = 1600000000 + times.randint(0, 10 ** 8)
            os.utime(os.path.join(folder, name), (stamp, stamp))

if __name__ == "__main__":
    main()
