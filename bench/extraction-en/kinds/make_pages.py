#!/usr/bin/python3
"""Writes English pages of kinds the other sets lack: short briefs among
heavy furniture (legal and cookie footers, customer-service and contact
boxes, comment threads, "most read" lists), live blogs, interviews,
listicles, recipes, reviews, press releases, obituaries, opinion columns,
long reads, wire copies under a local template, encyclopaedia and wiki
entries, Q&A threads, scholarly abstracts, podcast and video pages,
paginated and AMP articles, in HTML5, div soup, tables and <br> text.

NAME.html is the page, NAME.txt the article's text blocks, one a line,
as the extraction should find them (the headline is the title, not part
of the text; sub-headings, lists, block quotes, editor's notes and
corrections are kept; bylines, datelines, captions, share bars,
newsletter prompts, teasers, tags, bios, comments and footers are not).
The expected texts were written with the pages, before any extraction.

A third of the pages (by a hash of the name, extraction_f1.py's
kept_aside) were kept aside and scored once; all are tuned on since (a
second batch, ../kinds2, keeps its own third aside):

  bench/extraction_f1.py --only kinds --list          (all the pages)
  bench/extraction_f1.py --only kinds-aside --list    (the third once kept aside)

  bench/extraction-en/kinds/make_pages.py   (rewrites the pages beside it)
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

import pages_a  # noqa: E402
import pages_b  # noqa: E402
import pages_c  # noqa: E402


def main():
    names = set()
    for make in pages_a.PAGES + pages_b.PAGES + pages_c.PAGES:
        name, page, text = make()
        assert name not in names, name
        names.add(name)
        (HERE / f"{name}.html").write_text(page, encoding="utf-8")
        (HERE / f"{name}.txt").write_text("\n".join(text) + "\n", encoding="utf-8")
    print(f"{len(names)} pages")


if __name__ == "__main__":
    main()
