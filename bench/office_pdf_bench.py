#!/usr/bin/python3
"""Articles with sub-headings, bullet lists, a table and footnotes, set as
ODT and DOCX by LibreOffice, by reportlab and by pdflatex, turned into PDFs
and read back by quillet-cli, compared part by part with their source.

    bench/office_pdf_bench.py [--build build] [--keep DIR] [--tools lo,rl,tex]
                              [--articles DIR]

Each article of bench/office-articles (or --articles DIR) is a small text:
"title:", "byline:" and "date:" lines, then paragraphs separated by blank
lines, where "## " opens a sub-heading, "- " a bullet, "| a | b |" a table
row and "[^1]" marks a footnote whose text is given by a "[^1]: ..." line.
The PDFs, on A5 pages with a running header and "Page N of M" (or
"第 N 页 共 M 页") in the footer:
  odt / odt2     LibreOffice from a flat ODT, one and two columns
  docx / docx2   the same saved as DOCX by LibreOffice, then that DOCX
                 converted to PDF (what a Word file's reader meets)
  rl2            reportlab, two frames a page (STSong-Light for Chinese)
  tex / tex2     pdflatex, English only, one column and twocolumn
Counts, against the source: paragraphs (body paragraphs, found word for
word as one output paragraph, footnote marks left out; and of those how
many in order), headings and bullets (each a paragraph of its own, a
bullet sign allowed before it), table rows (the cells in order on one
output line), footnotes (the note's text found as a paragraph, its number
allowed before it), sentences cut by a page break and joined, line-end
hyphens rejoined, furniture lines kept, the title, and the byline and
date left out of the article. Needs soffice (libreoffice-writer-nogui),
python3-reportlab, pdflatex; a missing tool is skipped with a note.
Figures only: it judges nothing.
"""

import argparse
import html
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pdf_set_bench as base  # noqa: E402  (page_lines, squeeze, sentences)

SOURCE = pathlib.Path(__file__).resolve().parents[1]
HEADER = {"en": "The Valley Gazette - Community news", "zh": "青石晚报 社区新闻"}
NOTE_MARK = re.compile(r"\[\^(\d+)\]")


class Article:
    """An article parsed from the small markup above."""

    def __init__(self, path):
        self.name = path.stem
        self.lang = "zh" if path.stem.startswith("zh") else "en"
        self.blocks = []   # (kind, text or cells): para, heading, bullet, row
        self.notes = {}
        head, _, body = path.read_text(encoding="utf-8").partition("\n\n")
        fields = dict(line.split(": ", 1) for line in head.splitlines())
        self.title, self.byline, self.date = fields["title"], fields["byline"], fields["date"]
        for line in body.splitlines():
            line = line.strip()
            if not line:
                continue
            if m := re.match(r"\[\^(\d+)\]: (.*)", line):
                self.notes[m.group(1)] = m.group(2)
            elif line.startswith("## "):
                self.blocks.append(("heading", line[3:]))
            elif line.startswith("- "):
                self.blocks.append(("bullet", line[2:]))
            elif line.startswith("|"):
                self.blocks.append(("row", [c.strip() for c in line.strip("|").split("|")]))
            else:
                self.blocks.append(("para", line))

    def plain(self, kind):
        return [NOTE_MARK.sub("", t) for k, t in self.blocks if k == kind]


# ---- LibreOffice ----

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Body" svg:font-family="'{font}'"/>
 <style:font-face style:name="Head" svg:font-family="'{head_font}'"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.2cm" fo:text-align="justify"/>
  <style:text-properties style:font-name="Body" style:font-name-asian="Body" fo:font-size="10.5pt"
   style:font-size-asian="10.5pt" fo:language="{language}" fo:country="{country}"
   fo:hyphenate="true" style:language-asian="zh" style:country-asian="CN"/>
 </style:default-style>
 <style:style style:name="Title" style:family="paragraph">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0.3cm"/>
  <style:text-properties style:font-name="Head" style:font-name-asian="Head" fo:font-size="18pt"
   style:font-size-asian="18pt" fo:font-weight="bold" style:font-weight-asian="bold"/>
 </style:style>
 <style:style style:name="Byline" style:family="paragraph">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0cm"/>
  <style:text-properties fo:font-size="9pt" style:font-size-asian="9pt" fo:font-weight="bold"/>
 </style:style>
 <style:style style:name="Dateline" style:family="paragraph">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0.4cm"/>
  <style:text-properties fo:font-size="9pt" style:font-size-asian="9pt" fo:color="#555555"/>
 </style:style>
 <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
  style:default-outline-level="2">
  <style:paragraph-properties fo:margin-top="0.3cm" fo:margin-bottom="0.15cm" fo:text-align="start"/>
  <style:text-properties style:font-name="Head" style:font-name-asian="Head" fo:font-size="12pt"
   style:font-size-asian="12pt" fo:font-weight="bold" style:font-weight-asian="bold"/>
 </style:style>
 <style:style style:name="Furniture" style:family="paragraph">
  <style:paragraph-properties fo:text-align="{furniture_align}"/>
  <style:text-properties fo:font-size="8pt" style:font-size-asian="8pt"/>
 </style:style>
 <style:style style:name="Footnote" style:family="paragraph">
  <style:text-properties fo:font-size="8pt" style:font-size-asian="8pt"/>
 </style:style>
 <style:style style:name="Cell" style:family="paragraph">
  <style:paragraph-properties fo:text-align="start" fo:margin-bottom="0cm"/>
  <style:text-properties fo:font-size="9pt" style:font-size-asian="9pt"/>
 </style:style>
 <text:list-style style:name="Bullets">
  <text:list-level-style-bullet text:level="1" text:bullet-char="•">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab"
     text:list-tab-stop-position="0.6cm" fo:text-indent="-0.4cm" fo:margin-left="0.6cm"/>
   </style:list-level-properties>
  </text:list-level-style-bullet>
 </text:list-style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="Page">
  <style:page-layout-properties fo:page-width="14.8cm" fo:page-height="21cm" fo:margin-top="1.2cm"
   fo:margin-bottom="1.2cm" fo:margin-left="1.6cm" fo:margin-right="1.6cm">
   {columns}
  </style:page-layout-properties>
  <style:header-style><style:header-footer-properties fo:margin-bottom="0.4cm"/></style:header-style>
  <style:footer-style><style:header-footer-properties fo:margin-top="0.4cm"/></style:footer-style>
 </style:page-layout>
 <style:style style:name="Grid" style:family="table-cell">
  <style:table-cell-properties fo:padding="0.05cm" fo:border="0.5pt solid #000000"/>
 </style:style>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="Page">
  <style:header><text:p text:style-name="Furniture">{header}</text:p></style:header>
  <style:footer><text:p text:style-name="Furniture">{footer}</text:p></style:footer>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
{body}
</office:text></office:body>
</office:document>
"""


def fodt_inline(text, article, e=html.escape):
    """A paragraph's text with its footnote marks made LibreOffice notes."""
    def note(m):
        n = m.group(1)
        return (f'<text:note text:id="ftn{n}" text:note-class="footnote">'
                f'<text:note-citation>{n}</text:note-citation><text:note-body>'
                f'<text:p text:style-name="Footnote">{e(article.notes[n])}</text:p>'
                '</text:note-body></text:note>')
    parts = NOTE_MARK.split(text)
    out = []
    for i, part in enumerate(parts):
        out.append(note(re.match(r"(.*)", part)) if i % 2 else e(part))
    return "".join(out)


def fodt(article, columns):
    e = html.escape
    body = [f'<text:p text:style-name="Title">{e(article.title)}</text:p>',
            f'<text:p text:style-name="Byline">{e(article.byline)}</text:p>',
            f'<text:p text:style-name="Dateline">{e(article.date)}</text:p>']
    blocks = article.blocks
    i = 0
    while i < len(blocks):
        kind, value = blocks[i]
        if kind == "heading":
            body.append(f'<text:h text:style-name="Heading_20_2" text:outline-level="2">'
                        f'{e(value)}</text:h>')
        elif kind == "para":
            body.append(f"<text:p>{fodt_inline(value, article)}</text:p>")
        else:
            run = []
            while i < len(blocks) and blocks[i][0] == kind:
                run.append(blocks[i][1])
                i += 1
            i -= 1
            if kind == "bullet":
                items = "".join(f"<text:list-item><text:p>{e(b)}</text:p></text:list-item>"
                                for b in run)
                body.append(f'<text:list text:style-name="Bullets">{items}</text:list>')
            else:
                rows = "".join(
                    "<table:table-row>" + "".join(
                        '<table:table-cell table:style-name="Grid" office:value-type="string">'
                        f'<text:p text:style-name="Cell">{e(c)}</text:p></table:table-cell>'
                        for c in row) + "</table:table-row>" for row in run)
                body.append(f'<table:table table:name="T{i}"><table:table-column '
                            f'table:number-columns-repeated="{len(run[0])}"/>{rows}</table:table>')
        i += 1
    column_xml = ('<style:columns fo:column-count="2" fo:column-gap="0.6cm"/>'
                  if columns == 2 else "")
    if article.lang == "en":
        font, head_font = "Liberation Serif", "Liberation Sans"
        footer = ('Page <text:page-number text:select-page="current">1</text:page-number> of '
                  '<text:page-count>1</text:page-count>')
    else:
        font, head_font = "Noto Serif CJK SC", "Noto Sans CJK SC"
        footer = ('第 <text:page-number text:select-page="current">1</text:page-number> 页 共 '
                  '<text:page-count>1</text:page-count> 页')
    return FODT.format(font=font, head_font=head_font,
                       language="en" if article.lang == "en" else "zh",
                       country="GB" if article.lang == "en" else "CN", columns=column_xml,
                       furniture_align="end" if columns == 2 else "center",
                       header=e(HEADER[article.lang]), footer=footer, body="\n".join(body))


def soffice_convert(soffice, profile, target, outdir, sources):
    subprocess.run([soffice, f"-env:UserInstallation=file://{profile}", "--headless",
                    "--convert-to", target, "--outdir", str(outdir), *map(str, sources)],
                   check=True, capture_output=True, timeout=900)


def make_lo(articles, out, work):
    soffice = shutil.which("soffice")
    if not soffice:
        return "soffice missing: apt-get install libreoffice-writer-nogui"
    profile = (work / "lo-profile").resolve()
    for article in articles:
        for columns in (1, 2):
            suffix = "2" if columns == 2 else ""
            (work / f"{article.name}.odt{suffix}.fodt").write_text(fodt(article, columns),
                                                                   encoding="utf-8")
    fodts = sorted(work.glob("*.fodt"))
    # ODT, then PDF from the ODT; DOCX, then PDF from the DOCX.
    odt_dir, docx_dir = work / "odt", work / "docx"
    soffice_convert(soffice, profile, "odt", odt_dir, fodts)
    soffice_convert(soffice, profile, "docx:MS Word 2007 XML", docx_dir, fodts)
    for path in docx_dir.glob("*.docx"):
        path.rename(path.with_name(path.name.replace(".odt", ".docx")))
    soffice_convert(soffice, profile, "pdf", out, sorted(odt_dir.glob("*.odt")))
    soffice_convert(soffice, profile, "pdf", out, sorted(docx_dir.glob("*.docx")))
    return None


# ---- reportlab ----

def make_rl(articles, out, work):
    try:
        from reportlab.lib.pagesizes import A5
        from reportlab.lib.styles import ParagraphStyle
        from reportlab.lib.units import mm
        from reportlab.pdfbase import pdfmetrics
        from reportlab.pdfbase.cidfonts import UnicodeCIDFont
        from reportlab.platypus import (BaseDocTemplate, Frame, ListFlowable, ListItem,
                                        PageTemplate, Paragraph, Table)
    except ImportError:
        return "reportlab missing: apt-get install python3-reportlab"
    pdfmetrics.registerFont(UnicodeCIDFont("STSong-Light"))
    width, height = A5
    margin, gap = 13 * mm, 5 * mm
    column = (width - 2 * margin - gap) / 2
    e = html.escape
    for article in articles:
        zh = article.lang == "zh"
        font = "STSong-Light" if zh else "Times-Roman"
        bold = "STSong-Light" if zh else "Times-Bold"
        body = ParagraphStyle("body", fontName=font, fontSize=9, leading=12, spaceAfter=4,
                              wordWrap="CJK" if zh else "LTR")
        title = ParagraphStyle("title", parent=body, fontName=bold, fontSize=16, leading=20)
        byline = ParagraphStyle("byline", parent=body, fontSize=8, leading=10, spaceAfter=0)
        heading = ParagraphStyle("heading", parent=body, fontName=bold, fontSize=11,
                                 leading=14, spaceBefore=4)
        note = ParagraphStyle("note", parent=body, fontSize=7, leading=9)

        def furniture(canvas, doc, lang=article.lang, font=font):
            canvas.saveState()
            canvas.setFont(font, 7.5)
            canvas.drawString(margin, height - 9 * mm, HEADER[lang])
            n = doc.page
            canvas.drawRightString(width - margin, 8 * mm,
                                   f"第 {n} 页" if lang == "zh" else f"Page {n}")
            canvas.restoreState()

        def inline(text):
            return NOTE_MARK.sub(r"<super>\1</super>", e(text))

        frames = [Frame(margin, 14 * mm, column, height - 30 * mm, id="left"),
                  Frame(margin + column + gap, 14 * mm, column, height - 30 * mm, id="right")]
        doc = BaseDocTemplate(str(out / f"{article.name}.rl2.pdf"), pagesize=A5,
                              pageTemplates=[PageTemplate(frames=frames, onPage=furniture)])
        story = [Paragraph(e(article.title), title), Paragraph(e(article.byline), byline),
                 Paragraph(e(article.date), byline), Paragraph("", body)]
        blocks, i = article.blocks, 0
        while i < len(blocks):
            kind, value = blocks[i]
            if kind in ("bullet", "row"):
                run = []
                while i < len(blocks) and blocks[i][0] == kind:
                    run.append(blocks[i][1])
                    i += 1
                if kind == "bullet":
                    story.append(ListFlowable([ListItem(Paragraph(e(b), body)) for b in run],
                                              bulletType="bullet", start="•", leftIndent=10,
                                              bulletFontName=font if not zh else "Times-Roman"))
                else:
                    cell = ParagraphStyle("cell", parent=body, fontSize=8, leading=10,
                                          spaceAfter=0)
                    story.append(Table([[Paragraph(e(c), cell) for c in row] for row in run]))
                continue
            story.append(Paragraph(inline(value), heading if kind == "heading" else body))
            i += 1
        for n, text in article.notes.items():
            story.append(Paragraph(f"{n} {e(text)}", note))
        doc.build(story)
    return None


# ---- LaTeX ----

def make_tex(articles, out, work):
    if not shutil.which("pdflatex"):
        return "pdflatex missing: apt-get install texlive-latex-base texlive-latex-recommended"
    t = base.tex_escape
    for article in articles:
        if article.lang != "en":
            continue
        parts, blocks, i = [], article.blocks, 0
        while i < len(blocks):
            kind, value = blocks[i]
            if kind in ("bullet", "row"):
                run = []
                while i < len(blocks) and blocks[i][0] == kind:
                    run.append(blocks[i][1])
                    i += 1
                if kind == "bullet":
                    parts.append("\\begin{itemize}\n" + "\n".join(
                        f"\\item {t(b)}" for b in run) + "\n\\end{itemize}")
                else:
                    parts.append("\\begin{center}\\small\\begin{tabular}{" + "l" * len(run[0])
                                 + "}\n" + "\\\\\n".join(" & ".join(t(c) for c in row)
                                                        for row in run) + "\n\\end{tabular}\\end{center}")
                continue
            if kind == "heading":
                parts.append(f"\\subsection*{{{t(value)}}}")
            else:
                parts.append(NOTE_MARK.sub(
                    lambda m: "\\footnote{" + t(article.notes[m.group(1)]) + "}", t(value)))
            i += 1
        for columns in (1, 2):
            name = f"{article.name}.tex{'2' if columns == 2 else ''}"
            source = "\n".join([
                "\\documentclass[10pt,a5paper" + (",twocolumn" if columns == 2 else "") + "]{article}",
                r"\usepackage[utf8]{inputenc}\usepackage[english]{babel}",
                r"\usepackage[margin=14mm,headsep=5mm,footskip=9mm]{geometry}\usepackage{fancyhdr}",
                r"\pagestyle{fancy}\fancyhf{}\renewcommand{\headrulewidth}{0.4pt}",
                rf"\fancyhead[L]{{\small {t(HEADER['en'])}}}\fancyfoot[R]{{Page \thepage}}",
                rf"\title{{{t(article.title)}}}\author{{{t(article.byline)}}}\date{{{t(article.date)}}}",
                r"\begin{document}\maketitle\thispagestyle{fancy}",
                "\n\n".join(parts), r"\end{document}", ""])
            (work / f"{name}.tex").write_text(source, encoding="utf-8")
            done = subprocess.run(["pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                   f"{name}.tex"], cwd=work, capture_output=True, timeout=300)
            if done.returncode != 0:
                sys.exit(f"pdflatex failed on {name}.tex:\n{done.stdout.decode()[-2000:]}")
            shutil.copy(work / f"{name}.pdf", out / f"{name}.pdf")
    return None


# ---- Reading back ----

BULLET = re.compile(r"^[•·\-–*▪◦]\s*")
QUOTES = base.QUOTES


def measure(cli, article, pdf):
    shown = subprocess.run([cli, "--show-text", str(pdf)], capture_output=True)
    if shown.returncode != 0:
        return {"error": shown.stderr.decode().strip()}
    text = shown.stdout.decode("utf-8", "replace").translate(QUOTES)
    title, _, text = text.partition("\n\n")
    got = [g.strip() for g in text.split("\n") if g.strip()]
    lang = article.lang
    paragraphs = [p.translate(QUOTES) for p in article.plain("para")]
    where = {g: i for i, g in reversed(list(enumerate(got)))}
    found = [where[p] for p in paragraphs if p in where]
    unbulleted = {BULLET.sub("", g) for g in got}
    headings = article.plain("heading")
    bullets = article.plain("bullet")
    # A table's cells as the DOCX and ODT readers give them: a line each,
    # row by row.
    cells = [c for kind, row in article.blocks if kind == "row" for c in row]
    cell_at = {}
    for i, g in enumerate(got):
        cell_at.setdefault(g, []).append(i)
    cells_found = base.longest_ordered(
        [i for c in cells for i in reversed(cell_at.get(c, []))])
    notes = list(article.notes.values())
    notes_found = sum(1 for n in notes
                      if any(g == n or re.fullmatch(r"\d+\s*" + re.escape(n), g) for g in got))

    pages = base.page_lines(pdf)
    all_sentences = [s for p in paragraphs for s in base.sentences(p, lang)]
    page_text = [base.squeeze("".join(lines)) for lines in pages]
    across = []
    for s in all_sentences:
        q = base.squeeze(s)
        if any(q in t for t in page_text):
            continue
        if any(q[:k] in page_text[p] and q[k:] in page_text[p + 1]
               for p in range(len(page_text) - 1) for k in range(2, len(q) - 1)):
            across.append(s)
    joined = sum(1 for s in across if any(s in g for g in got))
    source_words = set(re.findall(r"[A-Za-z]+(?:-[A-Za-z]+)*", " ".join(paragraphs + bullets)))
    broken = []
    for lines in pages:
        for line, following in zip(lines, lines[1:]):
            head = re.search(r"([A-Za-z]+)-$", line)
            tail = re.match(r"([a-z]+)", following)
            if not (head and tail):
                continue
            solid = head.group(1) + tail.group(1)
            compound = head.group(1) + "-" + tail.group(1)
            if solid in source_words or compound in source_words:
                broken.append(solid if solid in source_words else compound)
    words = set(re.findall(r"[A-Za-z]+(?:-[A-Za-z]+)*", "\n".join(got)))
    rejoined = sum(1 for w in broken if w in words)
    footer = re.compile(r"^(Page \d+( of \d+)?|第 ?\d+ ?页( ?共 ?\d+ ?页)?|\d{1,2})$")
    furniture = sum(1 for lines in pages for line in lines
                    if line.strip() == HEADER[lang] or footer.match(line.strip()))
    kept = sum(g.count(HEADER[lang]) for g in got)
    kept += sum(1 for g in got if footer.match(g) and g not in cells)
    kept += sum(len(re.findall(r"Page \d+ of \d+|第 ?\d+ ?页 ?共", g)) for g in got
                if not footer.match(g))
    article_text = "\n".join(got)
    if MISSES:
        for p in paragraphs + headings + bullets:
            if p not in where and p not in unbulleted:
                print(f"#   miss {pdf.name}: {p[:70]}")
    return {
        "pages": len(pages), "paragraphs": len(paragraphs), "found": len(found),
        "ordered": base.longest_ordered(found),
        "headings": len(headings), "headings_found": sum(h in unbulleted for h in headings),
        "bullets": len(bullets), "bullets_found": sum(b in unbulleted for b in bullets),
        "cells": len(cells), "cells_found": cells_found,
        "notes": len(notes), "notes_found": notes_found,
        "across": len(across), "joined": joined,
        "hyphenated": len(broken), "rejoined": rejoined,
        "furniture": furniture, "kept": kept,
        "title": title.strip() == article.title.translate(QUOTES),
        "byline": article.byline not in article_text and article.date not in article_text,
    }


MISSES = False
VARIANTS = ("odt", "odt2", "docx", "docx2", "rl2", "tex", "tex2")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(SOURCE / "build"))
    parser.add_argument("--keep", help="a folder to keep the PDFs and their sources in")
    parser.add_argument("--tools", default="lo,rl,tex")
    parser.add_argument("--articles", default=str(SOURCE / "bench" / "office-articles"))
    parser.add_argument("--reuse", action="store_true",
                        help="read the PDFs already in --keep instead of making them")
    parser.add_argument("--misses", action="store_true",
                        help="print each source paragraph not found")
    options = parser.parse_args()
    global MISSES
    MISSES = options.misses
    cli = pathlib.Path(options.build) / "bin" / "quillet-cli"
    if not cli.exists():
        sys.exit(f"{cli} missing: build it first (make build)")
    articles = [Article(p) for p in sorted(pathlib.Path(options.articles).glob("*.txt"))]
    work = pathlib.Path(options.keep or tempfile.mkdtemp(prefix="office-pdf-"))
    work.mkdir(parents=True, exist_ok=True)
    out = work / "pdf"
    out.mkdir(exist_ok=True)
    if not options.reuse:
        makers = {"lo": make_lo, "rl": make_rl, "tex": make_tex}
        for tool in options.tools.split(","):
            skipped = makers[tool](articles, out, work)
            if skipped:
                print(f"# {tool}: skipped: {skipped}")
    pairs = [("found", "paragraphs"), ("ordered", "paragraphs"), ("headings_found", "headings"),
             ("bullets_found", "bullets"), ("cells_found", "cells"), ("notes_found", "notes"),
             ("joined", "across"), ("rejoined", "hyphenated"), ("kept", "furniture")]
    names = ["paragraphs", "in order", "headings", "bullets", "table cells", "footnotes",
             "page breaks joined", "hyphens rejoined", "furniture kept", "titles", "bylines out"]
    print("| PDF | pages | " + " | ".join(names) + " |")
    print("|---|---:|" + "---|" * len(names))
    totals = {}
    for article in articles:
        for variant in VARIANTS:
            pdf = out / f"{article.name}.{variant}.pdf"
            if not pdf.exists():
                continue
            row = measure(cli, article, pdf)
            if "error" in row:
                print(f"| {pdf.name} | error: {row['error']} |")
                continue
            cells = [f"{row[a]}/{row[b]}" for a, b in pairs]
            cells += [str(int(row["title"])), str(int(row["byline"]))]
            print(f"| {pdf.name} | {row['pages']} | " + " | ".join(cells) + " |")
            total = totals.setdefault((variant, article.lang), {"count": 0})
            total["count"] += 1
            for key, value in row.items():
                total[key] = total.get(key, 0) + int(value)
    print()
    print("| set | PDFs | " + " | ".join(names) + " |")
    print("|---|---:|" + "---|" * len(names))
    for (variant, lang), t in sorted(totals.items()):
        cells = [f"{t[a]}/{t[b]}" for a, b in pairs]
        cells += [f"{t['title']}/{t['count']}", f"{t['byline']}/{t['count']}"]
        print(f"| {variant} {lang} | {t['count']} | " + " | ".join(cells) + " |")
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
