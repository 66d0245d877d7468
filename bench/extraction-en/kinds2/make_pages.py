#!/usr/bin/python3
"""Writes a second batch of English pages of kinds the first batch
(../kinds) lacks: forum first posts, government and university notices,
match reports, ruling summaries, weather warnings, launch posts, email
newsletters' web copies, release notes, how-tos with steps and code,
book reviews, letters pages, travel guides, science items with a journal
reference, parish newsletters, and articles in <td>, <font>, <br> runs,
AMP, and JSON-LD behind a loading placeholder. It reuses the first
batch's furniture (footers, share bars, comment threads).

NAME.html is the page, NAME.txt the article's text blocks, one a line,
labelled as the first batch's (headline out, sub-headings, lists and
code kept; bylines, captions, share bars, prompts, teasers, stats boxes,
footers out). The expected texts were written with the pages, before any
extraction. A third (extraction_f1.py's kept_aside with batch 3) is kept
aside and scored only as a last check:

  bench/extraction_f1.py --only kinds2 --list          (the pages tuned on)
  bench/extraction_f1.py --only kinds2-aside --list    (the pages kept aside)
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "kinds"))

import pages_d  # noqa: E402


def main():
    names = set()
    for make in pages_d.PAGES:
        name, page, text = make()
        assert name not in names, name
        names.add(name)
        (HERE / f"{name}.html").write_text(page, encoding="utf-8")
        (HERE / f"{name}.txt").write_text("\n".join(text) + "\n", encoding="utf-8")
    print(f"{len(names)} pages")


if __name__ == "__main__":
    main()
