#!/usr/bin/python3
"""Prints a web page's visible text one block a line, numbered: the plain view
a person labels a page's main text from (no extractor involved).

Scripts, styles, the head and other invisible parts are left out; every
block-level element (paragraph, heading, list item, table cell, line break...)
starts a new line. Cheap: one pass of Python's own HTML parser.

  bench/visible_blocks.py PAGE.html [--mark SNIPPETS.json ADDRESS]
"""

import html.parser
import json
import sys

BLOCKS = {"p", "div", "section", "article", "header", "footer", "nav", "aside", "main",
          "h1", "h2", "h3", "h4", "h5", "h6", "li", "ul", "ol", "dl", "dt", "dd", "table",
          "tr", "td", "th", "br", "blockquote", "pre", "figure", "figcaption", "form",
          "hr", "address", "details", "summary", "caption", "body", "center", "option"}
SKIP = {"script", "style", "noscript", "template", "head", "title", "svg", "iframe",
        "select", "button", "textarea"}
VOID = {"br", "hr", "img", "meta", "link", "input", "source", "wbr", "area", "base", "col",
        "embed", "param", "track"}


class Blocks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.skip = []
        self.lines = [""]

    def handle_starttag(self, tag, attrs):
        if tag in SKIP and tag not in VOID:
            self.skip.append(tag)
        if tag in BLOCKS:
            self.lines.append("")

    def handle_startendtag(self, tag, attrs):
        if tag in BLOCKS:
            self.lines.append("")

    def handle_endtag(self, tag):
        if self.skip and tag == self.skip[-1]:
            self.skip.pop()
        elif tag in SKIP and tag in self.skip:
            while self.skip and self.skip.pop() != tag:
                pass
        if tag in BLOCKS:
            self.lines.append("")

    def handle_data(self, data):
        if not self.skip:
            self.lines[-1] += data


def decode(raw):
    for encoding in ("utf-8", "windows-1252"):
        try:
            return raw.decode(encoding)
        except UnicodeDecodeError:
            continue
    return raw.decode("utf-8", errors="replace")


def blocks(path):
    """The page's visible blocks, white space runs made one blank, empty ones dropped."""
    with open(path, "rb") as f:
        parser = Blocks()
        parser.feed(decode(f.read()))
    return [" ".join(line.split()) for line in parser.lines if line.split()]


def main():
    lines = blocks(sys.argv[1])
    marks = {}
    if len(sys.argv) > 3 and sys.argv[2] == "--mark":
        with open(sys.argv[3], encoding="utf-8") as f:
            entry = json.load(f)[sys.argv[4]]
        for i, line in enumerate(lines):
            if any(" ".join(s.split()) in line for s in entry.get("with", [])):
                marks[i] = "W"
            if any(" ".join(s.split()) in line for s in entry.get("without", [])):
                marks[i] = marks.get(i, "") + "X"
    for i, line in enumerate(lines):
        print(f"{i:4d}{marks.get(i, ''):>2s} {line}")


if __name__ == "__main__":
    main()
