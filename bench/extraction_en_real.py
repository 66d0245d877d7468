#!/usr/bin/python3
"""Scores the main text of real English article pages against hand-made labels.

The labels (bench/extraction-en-real/NAME.txt: the article's full main text,
one block a line, title left out) were made by a person from each page's
visible text (bench/visible_blocks.py), never from an extractor's output.
The pages themselves stay in the snippet set's archive
(../shared/extraction-dev/snippets.tar.xz); index.json gives, for each label,
the page's address, its file in the archive and its part: "tuned" (about two
thirds, worked on) or "aside" (a third, chosen by a hash of the name, scored
once, as the measure of pages the rules were not fitted to). A second batch
("batch": 2, 45 pages of other sites, labelled the same way) was scored
whole once before any rule was fitted to it, then split in halves by a hash
of the name: "tuned" and "aside". A third batch ("batch": 3, 11 pages of
still other sites: news, a live blog, recipes, health, a listicle, a
programming article, a how-to) was labelled and committed before the
extractor first read it, scored whole once, then split the same way.

Each page is read by a whole quillet-cli process and scored as
extraction_f1.py scores: precision and recall over 4-token shingles, F1 the
harmonic mean of the mean precision and the mean recall.

  bench/extraction_en_real.py [--cli build/bin/quillet-cli]
      [--set TARBALL | --unpacked FOLDER] [--only tuned|aside] [--batch 1|2|3] [--list]
"""

import argparse
import hashlib
import json
import os
import sys
import tarfile
import tempfile

from extraction_f1 import extract, score

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LABELS = os.path.join(HERE, "extraction-en-real")


def kept_aside(name, batch=1):
    """The first batch's third, or a later batch's half, never worked on."""
    if batch in (2, 3):
        seed = "en-real2:" if batch == 2 else "en-real3:"
        return int(hashlib.sha1((seed + name).encode()).hexdigest(), 16) % 2 == 0
    return int(hashlib.sha1(("en-real:" + name).encode()).hexdigest(), 16) % 3 == 0


def pages(unpacked, only, batch=None):
    """(name, page path, label text) of the pages of a part (or of all), of a batch (or of both)."""
    with open(os.path.join(LABELS, "index.json"), encoding="utf-8") as f:
        index = json.load(f)
    out = []
    for entry in index:
        number = entry.get("batch", 1)
        if batch and number != batch:
            continue
        part = "aside" if kept_aside(entry["name"], number) else "tuned"
        if only and part != only:
            continue
        with open(os.path.join(LABELS, entry["name"] + ".txt"), encoding="utf-8") as f:
            out.append((entry["name"], os.path.join(unpacked, entry["file"]), f.read()))
    return out


def report(cli, chosen, show):
    sums = [0.0, 0.0]
    for name, path, expected in chosen:
        article, error = extract(cli, path)
        p, r = score(article, expected)
        sums[0] += p
        sums[1] += r
        if show:
            f1 = 2 * p * r / (p + r) if p + r else 0.0
            print(f"  {name:32s} P {p:.3f} R {r:.3f} F1 {f1:.3f}" + (f"  ({error})" if error else ""))
    p, r = sums[0] / len(chosen), sums[1] / len(chosen)
    f1 = 2 * p * r / (p + r) if p + r else 0.0
    return p, r, f1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "quillet-cli"))
    parser.add_argument("--set", default=os.path.join(ROOT, "..", "shared", "extraction-dev",
                                                      "snippets.tar.xz"))
    parser.add_argument("--unpacked", help="a folder the set was unpacked into (holding tests/)")
    parser.add_argument("--only", choices=("tuned", "aside", "all"),
                        help="a part; 'all' scores the pages of both parts together")
    parser.add_argument("--batch", type=int, choices=(1, 2, 3), help="one batch of labels only")
    parser.add_argument("--list", action="store_true", help="print each page's figures")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        folder = args.unpacked
        if folder is None:
            if not os.path.exists(args.set):
                sys.exit(f"no snippet set at {args.set}")
            with tarfile.open(args.set) as tar:
                tar.extractall(tmp)
            folder = tmp
        parts = [None] if args.only == "all" else ("tuned", "aside")
        for part in parts:
            if args.only in (None, "all", part):
                chosen = pages(folder, part, args.batch)
                p, r, f1 = report(args.cli, chosen, args.list)
                label = f"batch {args.batch}" if args.batch else "both batches"
                print(f"real English articles, {label}, {part or 'all':5s} {len(chosen):3d} pages  "
                      f"P {p:.3f} R {r:.3f} F1 {f1:.3f}")


if __name__ == "__main__":
    main()
