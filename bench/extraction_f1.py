#!/usr/bin/python3
"""Measures how well quillet-cli finds the main text of web pages.

Each page is read by a whole quillet-cli process (--show-text), as a user
meets it; the article it prints is scored against the page's expected text
by precision and recall over 4-token shingles (tokens are words; each Han
character is a token of its own), counted with multiplicity; F1 is the
harmonic mean of the mean precision and the mean recall. Beside it, all
visible text of the page (Python's own HTML parser, scripts, styles and
the head left out) is scored the same way, to show what keeping everything
comes to.

Sets: the development set (../shared/extraction-dev/pages.tar.xz, unpacked
into a temporary folder, never into the repository), split into the pages
tuned on and about 30 held out (chosen by a hash of the name, fixed), and
the Chinese news pages of bench/extraction-zh/ (NAME.html with NAME.txt),
and the varied Chinese pages of bench/extraction-zh/varied/ and varied2/.
Each batch had a third kept aside (by a hash of the name, as make_pages.py
there prints them), scored only as a last check; the first batch's third
has been tuned on since, the second's is still kept aside. The English
pages of kinds the other sets lack (bench/extraction-en/kinds/: briefs
among heavy furniture, live blogs, interviews, reference, Q&A and podcast
pages ...) were split the same way; their third once kept aside has been
tuned on since. Their second batch (bench/extraction-en/kinds2/: forum
posts, notices, match reports, release notes, <font> and JSON-LD-only
pages ...) keeps its own third aside.

  bench/extraction_f1.py [--cli build/bin/quillet-cli] [--dev TARBALL] [--list]
"""

import argparse
import collections
import hashlib
import html.parser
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

HAN = "\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff"
TOKEN = re.compile(f"[{HAN}]|[^\\W{HAN}]+")


def tokens(text):
    return [t.lower() for t in TOKEN.findall(text)]


def shingles(text):
    ts = tokens(text)
    if len(ts) < 4:
        return collections.Counter([tuple(ts)]) if ts else collections.Counter()
    return collections.Counter(tuple(ts[i:i + 4]) for i in range(len(ts) - 3))


def score(extracted, expected):
    """(precision, recall) of one page."""
    got, want = shingles(extracted), shingles(expected)
    common = sum((got & want).values())
    n_got, n_want = sum(got.values()), sum(want.values())
    if n_want == 0:
        return (1.0 if n_got == 0 else 0.0), 1.0
    precision = common / n_got if n_got else 0.0
    return precision, common / n_want


def kept_aside(name, batch=1):
    """About a third of a batch of varied Chinese pages, kept out of tuning
    until scored once (the first batch's third has been tuned on since)."""
    salt = "aside:" if batch == 1 else f"aside{batch}:"
    return int(hashlib.sha1((salt + name).encode()).hexdigest(), 16) % 3 == 0


def held_out(name):
    """About 30 of the 130 development pages, never tuned on."""
    return int(hashlib.sha1(name.encode()).hexdigest(), 16) % 13 < 3


class VisibleText(html.parser.HTMLParser):
    SKIP = {"script", "style", "noscript", "template", "head", "title", "svg"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skip = 0
        self.parts = []

    def handle_starttag(self, tag, attrs):
        if tag in self.SKIP:
            self.skip += 1

    def handle_endtag(self, tag):
        if tag in self.SKIP and self.skip:
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def visible_text(raw):
    text = None
    for encoding in ("utf-8", "gb18030", "windows-1252"):
        try:
            text = raw.decode(encoding)
            break
        except UnicodeDecodeError:
            continue
    parser = VisibleText()
    parser.feed(text)
    return " ".join(parser.parts)


def extract(cli, path):
    run = subprocess.run([cli, "--show-text", "--input-format", "html", path],
                         capture_output=True, timeout=60)
    if run.returncode != 0:
        return "", run.stderr.decode(errors="replace").strip()
    out = run.stdout.decode("utf-8", errors="replace")
    title, _, article = out.partition("\n\n")
    return article, None


def measure(cli, pages, show):
    """Mean precision and recall of the extraction and of all visible text."""
    sums = {"ours": [0.0, 0.0], "all": [0.0, 0.0]}
    for name, html_path, expected in pages:
        article, error = extract(cli, html_path)
        p, r = score(article, expected)
        with open(html_path, "rb") as f:
            vp, vr = score(visible_text(f.read()), expected)
        sums["ours"][0] += p
        sums["ours"][1] += r
        sums["all"][0] += vp
        sums["all"][1] += vr
        if show:
            f1 = 2 * p * r / (p + r) if p + r else 0.0
            print(f"  {name:50s} P {p:.3f} R {r:.3f} F1 {f1:.3f}" + (f"  ({error})" if error else ""))
    n = len(pages)
    result = {}
    for key, (p, r) in sums.items():
        p, r = p / n, r / n
        result[key] = (p, r, 2 * p * r / (p + r) if p + r else 0.0)
    return result


def load_set(folder, names=None):
    pages = []
    for entry in sorted(os.listdir(folder)):
        if not entry.endswith(".html"):
            continue
        name = entry[:-5]
        if names is not None and name not in names:
            continue
        txt = os.path.join(folder, name + ".txt")
        if not os.path.exists(txt):
            continue
        with open(txt, encoding="utf-8") as f:
            pages.append((name, os.path.join(folder, entry), f.read()))
    return pages


def report(label, pages, cli, show):
    if not pages:
        return
    result = measure(cli, pages, show)
    p, r, f1 = result["ours"]
    vp, vr, vf1 = result["all"]
    print(f"{label:28s} {len(pages):4d} pages  extracted P {p:.3f} R {r:.3f} F1 {f1:.3f}"
          f"   all visible text P {vp:.3f} R {vr:.3f} F1 {vf1:.3f}")


ZH = os.path.join(HERE, "extraction-zh")
KINDS = os.path.join(HERE, "extraction-en", "kinds")
KINDS2 = os.path.join(HERE, "extraction-en", "kinds2")


def timing(cli, size_mib=1.0):
    """Whole-process time of reading a page of about size_mib MiB."""
    paragraph = ("<p>The committee met on Tuesday to weigh the proposal, which would "
                 "change how the city pays for its roads, schools and parks.</p>\n")
    boiler = '<div class="sidebar"><ul>' + "".join(
        f'<li><a href="/n/{i}">Related story {i}</a></li>' for i in range(20)) + "</ul></div>\n"
    body = []
    while sum(map(len, body)) < size_mib * (1 << 20):
        body.append("<article>" + paragraph * 30 + "</article>" + boiler)
    page = "<!doctype html><html><head><title>Roads - Daily</title></head><body>" + \
        "".join(body) + "</body></html>"
    with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as f:
        f.write(page)
        path = f.name
    try:
        best = None
        for _ in range(5):
            start = time.perf_counter()
            subprocess.run([cli, "--show-text", path], capture_output=True, check=True)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        print(f"a {os.path.getsize(path) / (1 << 20):.2f} MiB page read by a whole process: "
              f"best of 5 {best * 1000:.0f} ms")
    finally:
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "quillet-cli"))
    parser.add_argument("--dev", default=os.path.join(ROOT, "..", "shared", "extraction-dev",
                                                      "pages.tar.xz"))
    parser.add_argument("--zh", default=ZH)
    parser.add_argument("--kinds", default=KINDS)
    parser.add_argument("--kinds2", default=KINDS2)
    parser.add_argument("--list", action="store_true", help="print each page's figures")
    parser.add_argument("--only", help="only the pages of this set: tuned, held-out, zh, "
                        "varied (the first batch of varied Chinese pages, all tuned on), "
                        "varied-aside (its third once kept aside), varied2 (the second "
                        "batch's pages tuned on), varied2-aside, kinds (the English "
                        "pages of other kinds, all tuned on), kinds-aside (their third "
                        "once kept aside), kinds2 (the second batch's pages tuned on) "
                        "or kinds2-aside")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        if os.path.exists(args.dev):
            with tarfile.open(args.dev) as tar:
                tar.extractall(tmp)
            folder = os.path.join(tmp, "pages")
            dev = load_set(folder)
            tuned = [p for p in dev if not held_out(p[0])]
            held = [p for p in dev if held_out(p[0])]
            if args.only in (None, "tuned"):
                report("development, tuned on", tuned, args.cli, args.list)
            if args.only in (None, "held-out"):
                report("development, held out", held, args.cli, args.list)
            if args.only is None:
                report("development, all", dev, args.cli, False)
        else:
            print(f"no development set at {args.dev}", file=sys.stderr)
        if args.only in (None, "zh"):
            report("news pages (ours)" if args.zh != ZH else "Chinese news pages (ours)",
                   load_set(args.zh), args.cli, args.list)
        # A folder of other pages given with --zh may have no varied parts.
        varied_folder = os.path.join(args.zh, "varied")
        varied = load_set(varied_folder) if os.path.isdir(varied_folder) else []
        if args.only in (None, "varied"):
            report("varied Chinese, 1st batch", varied, args.cli, args.list)
        if args.only in (None, "varied-aside"):
            report("  of which once kept aside", [p for p in varied if kept_aside(p[0])],
                   args.cli, args.list)
        second_folder = os.path.join(args.zh, "varied2")
        second = load_set(second_folder) if os.path.isdir(second_folder) else []
        if args.only in (None, "varied2"):
            report("varied Chinese 2, tuned on", [p for p in second if not kept_aside(p[0], 2)],
                   args.cli, args.list)
        if args.only in (None, "varied2-aside"):
            report("varied Chinese 2, kept aside", [p for p in second if kept_aside(p[0], 2)],
                   args.cli, args.list)
    kinds = load_set(args.kinds) if os.path.isdir(args.kinds) else []
    if args.only in (None, "kinds"):
        report("English kinds, 1st batch", kinds, args.cli, args.list)
    if args.only in (None, "kinds-aside"):
        report("  of which once kept aside", [p for p in kinds if kept_aside(p[0])],
               args.cli, args.list)
    # The second batch's third is kept aside under its own salt.
    kinds2 = load_set(args.kinds2) if os.path.isdir(args.kinds2) else []
    if args.only in (None, "kinds2"):
        report("English kinds 2, tuned on", [p for p in kinds2 if not kept_aside(p[0], 3)],
               args.cli, args.list)
    if args.only in (None, "kinds2-aside"):
        report("English kinds 2, kept aside", [p for p in kinds2 if kept_aside(p[0], 3)],
               args.cli, args.list)
    if args.only is None:
        timing(args.cli)


if __name__ == "__main__":
    main()
