#!/usr/bin/python3
"""Scores the main text of the snippet set: text that must be kept, text that must not.

The set (../shared/extraction-dev/snippets.tar.xz, unpacked into a temporary
folder, never into the repository) holds 990 real pages with, for each, text
segments the main text must contain ("with") and boilerplate it must not
("without"). It is scored as the set's own project scores it: the output's
and each segment's white space runs made one blank, then a plain substring
test; a "with" segment found is a true positive, one missing a false
negative; a "without" segment found is a false positive, one absent a true
negative; precision, recall, accuracy and F are counted over all segments
of all pages of a part.

The text scored is the readers' own (quillet_read_documents: the article in
UTF-8, as written, before any conversion for the summary; the title line
too with --with-title, though the set's project scores its article alone,
and some pages list their headline among the segments the article must not
hold).
The pages are split by a hash of their address, fixed: a fifth held out,
scored to report and never tuned on, and the rest.

Build the reader first: cmake --build build --target quillet_read_documents

  bench/extraction_snippets.py [--reader build/bin/quillet_read_documents]
      [--set TARBALL | --unpacked FOLDER] [--only tuned|held-out] [--worst N] [--with-title] [--list]
      [--languages]

With --languages the figures are also given per language, as each page's
<html lang> names it ("?" where it names none).
"""

import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def held_out(address):
    """A fifth of the pages, never tuned on."""
    return int(hashlib.sha1(address.encode()).hexdigest(), 16) % 5 == 0


def normalized(text):
    return " ".join(text.split())


def read_all(reader, paths, batch=64):
    """{path: (title, text, error)} and the seconds the readers took."""
    out = {}
    seconds = 0.0
    for start in range(0, len(paths), batch):
        chunk = paths[start:start + batch]
        begin = time.perf_counter()
        run = subprocess.run([reader, "--format", "html"] + chunk, capture_output=True,
                             timeout=600)
        seconds += time.perf_counter() - begin
        if run.returncode != 0:
            sys.exit(f"{reader} failed: {run.stderr.decode(errors='replace')}")
        for line in run.stdout.decode("utf-8", errors="replace").split("\n"):
            if not line:
                continue
            item = json.loads(line)
            out[item["file"]] = (item.get("title", ""), item.get("text", ""), item.get("error"))
    return out, seconds


def page_language(path):
    """The language a page's <html lang> names, two letters in lower case, or "?"."""
    with open(path, "rb") as f:
        head = f.read(65536)
    found = re.search(rb"<html[^>]*?\slang\s*=\s*[\"']?([A-Za-z]{2})", head, re.I)
    return found.group(1).decode().lower() if found else "?"


def score_page(output, item):
    """(tp, fn, fp, tn, missing, found) of one page."""
    result = normalized(output)
    tp = fn = fp = tn = 0
    missing, found = [], []
    for segment in item["with"]:
        if segment is None:
            continue
        if normalized(segment) in result:
            tp += 1
        else:
            fn += 1
            missing.append(segment)
    for segment in item["without"]:
        if segment is None:
            continue
        if normalized(segment) in result:
            fp += 1
            found.append(segment)
        else:
            tn += 1
    return tp, fn, fp, tn, missing, found


def figures(tp, fn, fp, tn):
    p = tp / (tp + fp) if tp + fp else 0.0
    r = tp / (tp + fn) if tp + fn else 0.0
    a = (tp + tn) / (tp + fn + fp + tn) if tp + fn + fp + tn else 0.0
    f = 2 * p * r / (p + r) if p + r else 0.0
    return p, r, a, f


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reader", default=os.path.join(ROOT, "build", "bin",
                                                         "quillet_read_documents"))
    parser.add_argument("--set", default=os.path.join(ROOT, "..", "shared", "extraction-dev",
                                                      "snippets.tar.xz"))
    parser.add_argument("--unpacked", help="a folder the set is already unpacked in (holding tests/)")
    parser.add_argument("--only", choices=["tuned", "held-out"])
    parser.add_argument("--worst", type=int, default=10, help="pages to show, worst first")
    parser.add_argument("--with-title", action="store_true",
                        help="score the title line and the article, as --show-text prints them")
    parser.add_argument("--list", action="store_true", help="print each page's counts")
    parser.add_argument("--languages", action="store_true",
                        help="the figures per language too, by each page's <html lang>")
    args = parser.parse_args()
    reader = os.path.abspath(args.reader)
    with tempfile.TemporaryDirectory() as scratch:
        tmp = args.unpacked
        if tmp is None:
            tmp = scratch
            with tarfile.open(args.set) as tar:
                tar.extractall(tmp)
        with open(os.path.join(tmp, "tests", "evaldata.json"), encoding="utf-8") as f:
            data = json.load(f)
        pages = []
        for address, item in sorted(data.items()):
            part = "held-out" if held_out(address) else "tuned"
            if args.only and part != args.only:
                continue
            for folder in ("eval", "cache"):
                path = os.path.join(tmp, "tests", folder, item["file"])
                if os.path.exists(path):
                    pages.append((part, address, path, item))
                    break
            else:
                print(f"missing: {item['file']}", file=sys.stderr)
        outputs, seconds = read_all(reader, [p[2] for p in pages])
        mib = sum(os.path.getsize(p[2]) for p in pages) / (1 << 20)
        totals = {}
        worst = []
        for part, address, path, item in pages:
            title, text, error = outputs[path]
            output = title + "\n" + text if args.with_title else text
            tp, fn, fp, tn, missing, found = score_page(output, item)
            keys = [part, "all"]
            if args.languages:
                keys.append("lang " + page_language(path))
            for key in keys:
                t = totals.setdefault(key, [0, 0, 0, 0, 0])
                t[0] += tp
                t[1] += fn
                t[2] += fp
                t[3] += tn
                t[4] += 1
            worst.append((fn + fp, part, item["file"], tp, fn, fp, tn, missing, found, error))
            if args.list:
                print(f"  {part:8s} {item['file']:60s} tp {tp} fn {fn} fp {fp} tn {tn}")
    languages = sorted((k for k in totals if k.startswith("lang ")), key=lambda k: -totals[k][4])
    for key in ["tuned", "held-out", "all"] + languages:
        if key not in totals:
            continue
        tp, fn, fp, tn, n = totals[key]
        p, r, a, f = figures(tp, fn, fp, tn)
        print(f"snippets, {key:9s} {n:4d} pages {tp + fn:5d} with {fp + tn:5d} without  "
              f"P {p:.3f} R {r:.3f} accuracy {a:.3f} F {f:.3f}")
    print(f"read {len(pages)} pages, {mib:.1f} MiB, in {seconds:.2f} s "
          f"({seconds / mib * 1000:.0f} ms per MiB, processes of 64 pages)")
    worst.sort(key=lambda w: (-w[0], w[2]))
    for errors, part, name, tp, fn, fp, tn, missing, found, error in worst[:args.worst]:
        print(f"\n{name} ({part}): tp {tp} fn {fn} fp {fp} tn {tn}" +
              (f"  error: {error}" if error else ""))
        for s in missing[:4]:
            print(f"  missing: {normalized(s)[:100]}")
        for s in found[:4]:
            print(f"  kept:    {normalized(s)[:100]}")


if __name__ == "__main__":
    main()
