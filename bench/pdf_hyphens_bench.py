#!/usr/bin/python3
"""Line-end hyphens in PDFs: how often the reader gets them wrong, per
1,000, on English articles broken at every point a hyphenation dictionary
allows and at the writers' own hyphens.

    bench/pdf_hyphens_bench.py [--build build] [--pages DIR] [--show N]

Documents: the English expected texts of the development pages tuned on
(unpacked pages.tar.xz, --pages DIR holding NAME.txt and index.json) and
the English articles of bench/corpus. Each writer's compound with a
lower-case part after its hyphen ("long-term") is broken at that hyphen
and should come back with it; each other word of five letters or more
(each distinct word of a document once) is broken at each point pyphen's
en_US patterns allow (two letters before, three after, as TeX does) and
should come back whole, the word's breaks weighing one word together. Each
break is judged by the reader (build/bin/quillet_pdf_hyphens) with the
rest of its document around it as evidence. Needs python3-pyphen. Prints
compounds joined, typesetter's hyphens kept, wrong per 1,000.
"""

import argparse
import html
import json
import pathlib
import re
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(SOURCE / "bench"))
from extraction_f1 import held_out  # noqa: E402

WORD = re.compile(r"^([^A-Za-z]*)([A-Za-z]+(?:-[A-Za-z]+)*)([^A-Za-z]*)$")


def documents(pages, limit=0):
    for path in sorted((SOURCE / "bench" / "corpus").glob("en_*.txt")):
        yield path.read_text(encoding="utf-8")
    index = json.loads((pages / "index.json").read_text(encoding="utf-8"))
    taken = 0
    for name, info in sorted(index.items()):
        if limit and taken >= limit:
            return
        path = pages / f"{name}.txt"
        if held_out(name) or not path.exists():
            continue
        text = path.read_text(encoding="utf-8")
        letters = [c for c in text if c.isalpha()]
        english = (info.get("lang") or "").startswith("en") or (
            not info.get("lang") and letters and sum(c.isascii() for c in letters) > 0.95 * len(letters))
        if english:
            taken += 1
            yield text


def cases(text, hyphenator):
    """(weight, kind, index, head, tail, expected) for one document."""
    tokens = text.split()
    seen = set()
    for i, token in enumerate(tokens):
        m = WORD.match(token)
        if not m:
            continue
        lead, word, trail = m.groups()
        if "-" in word:
            parts = word.split("-")
            cuts = [k for k in range(1, len(parts)) if parts[k][0].islower()]
            for k in cuts:
                head = lead + "-".join(parts[:k]) + "-"
                tail = "-".join(parts[k:]) + trail
                yield 1 / len(cuts), "compound", i, head, tail, token
        elif len(word) >= 5 and word not in seen and re.fullmatch(r"[A-Za-z][a-z]+", word):
            seen.add(word)
            points = hyphenator.positions(word)
            for p in points:
                yield 1 / len(points), "typeset", i, lead + word[:p] + "-", word[p:] + trail, token


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(SOURCE / "build"))
    parser.add_argument("--pages", required=True, help="unpacked pages/ of pages.tar.xz")
    parser.add_argument("--documents", type=int, default=0,
                        help="only this many development pages (each case lays out its whole document)")
    parser.add_argument("--show", type=int, default=0, help="print this many wrong cases of each kind")
    options = parser.parse_args()
    import pyphen
    hyphenator = pyphen.Pyphen(lang="en_US", left=2, right=3)
    tool = pathlib.Path(options.build) / "bin" / "quillet_pdf_hyphens"
    def e(text):
        return html.escape(text, quote=False)
    feed, all_cases = [], []
    for text in documents(pathlib.Path(options.pages), options.documents):
        feed.append("D\t" + e(" ".join(text.split())) + "\n")
        for case in cases(text, hyphenator):
            all_cases.append(case)
            feed.append(f"C\t{case[2]}\t{e(case[3])}\t{e(case[4])}\n")
    out = subprocess.run([str(tool)], input="".join(feed).encode(), capture_output=True, check=True)
    got = out.stdout.decode("utf-8", "replace").split("\n")
    totals = {"compound": [0.0, 0.0], "typeset": [0.0, 0.0]}
    shown = {"compound": 0, "typeset": 0}
    for (weight, kind, _, head, tail, expected), word in zip(all_cases, got):
        totals[kind][0] += weight
        if word != expected:
            totals[kind][1] += weight
            if shown[kind] < options.show:
                shown[kind] += 1
                print(f"# {kind}: {head} / {tail} -> {word}")
    compounds, joined = totals["compound"]
    typeset, kept = totals["typeset"]
    print(f"writers' compounds joined: {joined:.0f} of {compounds:.0f}")
    print(f"typesetter's hyphens kept: {kept:.0f} of {typeset:.0f} ({100 * kept / typeset:.2f} %)")
    print(f"wrong per 1,000: {1000 * (joined + kept) / (compounds + typeset):.1f}")


if __name__ == "__main__":
    main()
