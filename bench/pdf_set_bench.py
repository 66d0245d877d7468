#!/usr/bin/python3
"""PDFs as word processors, LaTeX and reportlab make them, read back by
quillet-cli and compared with the articles they were made from.

    bench/pdf_set_bench.py [--build build] [--keep DIR] [--articles N] [--tools lo,tex,rl]
                           [--corpus DIR]

Makes, from each news article of bench/corpus (or of --corpus DIR, whose
en_*.txt and zh_*.txt files are a title line, then a paragraph a line), a
PDF with a running header, a page-numbered footer, a byline and date under
the title and a footnote marked in mid-sentence, on A5 pages so that the
article runs over two or three of them, in these ways:
  lo    LibreOffice Writer (a flat ODT converted by soffice --headless), one column
  lo2   the same, two columns
  tex   LaTeX (pdflatex for English, xelatex with xeCJK for Chinese),
        \\maketitle, fancyhdr, hyphenation as TeX does it, one column
  tex2  the same, twocolumn
  texd  LaTeX's defaults instead: article (ctexart for Chinese, with its
        wide line spacing), A4, 11pt, \\maketitle, a page number at the
        foot and no header; texd2 the same, twocolumn
  rl2   reportlab, two frames a page, STSong-Light for Chinese
Then reads each with quillet-cli --show-text and counts, against the
source:
  paragraphs   source paragraphs found as one output paragraph, word for
               word, and of those how many in source order (the longest
               ordered run)
  sentences    source sentences found whole in one output paragraph
  page breaks  sentences that run from one page to the next, and how many
               of them come out whole (joined across the break)
  hyphens      words the typesetter hyphenated at a line end, and how many
               come out whole
  furniture    header, footer and page-number lines on the pages (as
               pdftotext -bbox-layout sees them), and how many of them
               were kept in the text
  title        the output title is the source title; byline: the
               byline's name and date are not in the article
A tool that is missing (soffice from libreoffice-writer-nogui, pdflatex
from texlive-latex-base and texlive-latex-recommended, xelatex from
texlive-xetex with texlive-lang-chinese and fonts-noto-cjk, reportlab
from python3-reportlab) is skipped with a line saying what to install.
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

SOURCE = pathlib.Path(__file__).resolve().parents[1]

HEADER = {"en": "The Harbour Herald - Local news", "zh": "星港日报 本地新闻"}
BYLINE_NAMES = {"en": ["Mara Quill", "Tom Reyes", "Ann Lee", "Sam Okafor"],
                "zh": ["林晓", "王海", "陈静", "刘洋"]}
DATE = {"en": "12 March 2026", "zh": "2026年3月12日"}
NOTE = {"en": "Figures from the regional authority's annual report.",
        "zh": "数据来源：市统计局年度报告。"}


class Article:
    def __init__(self, path, index):
        text = path.read_text(encoding="utf-8")
        title, _, body = text.partition("\n")
        self.name = path.stem
        self.lang = "zh" if path.stem.startswith("zh") else "en"
        self.title = title.strip()
        self.paragraphs = [p.strip() for p in body.split("\n") if p.strip()]
        self.author = BYLINE_NAMES[self.lang][index % 4]
        self.date = DATE[self.lang]
        # The footnote mark goes after a word in the middle of the second
        # paragraph: (text before the mark, text after it).
        second = self.paragraphs[1]
        if self.lang == "en":
            words = second.split(" ")
            cut = len(" ".join(words[:4]))
        else:
            cut = 6
        self.note_at = (second[:cut], second[cut:])

    def byline(self):
        if self.lang == "en":
            return f"By {self.author} | {self.date}"
        return f"本报记者 {self.author} {self.date}"


def sentences(paragraph, lang):
    if lang == "en":
        parts = re.split(r"(?<=[.!?])\s+(?=[A-Z\"'])", paragraph)
    else:
        parts = re.split(r"(?<=[。！？])(?!”)", paragraph)
    return [p for p in parts if p.strip()]


# ---- LibreOffice ----

FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Body" svg:font-family="'{font}'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:margin-bottom="0.2cm" fo:text-align="justify"/>
  <style:text-properties style:font-name="Body" style:font-name-asian="Body" fo:font-size="11pt"
   style:font-size-asian="11pt" fo:language="{language}" fo:country="{country}"
   style:language-asian="zh" style:country-asian="CN"/>
 </style:default-style>
 <style:style style:name="Title" style:family="paragraph">
  <style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.3cm"/>
  <style:text-properties fo:font-size="20pt" style:font-size-asian="20pt" fo:font-weight="bold"
   style:font-weight-asian="bold"/>
 </style:style>
 <style:style style:name="Byline" style:family="paragraph">
  <style:paragraph-properties fo:text-align="center" fo:margin-bottom="0.4cm"/>
  <style:text-properties fo:font-size="9pt" style:font-size-asian="9pt" fo:font-style="italic"/>
 </style:style>
 <style:style style:name="Furniture" style:family="paragraph">
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="8pt" style:font-size-asian="8pt"/>
 </style:style>
 <style:style style:name="Footnote" style:family="paragraph">
  <style:text-properties fo:font-size="8pt" style:font-size-asian="8pt"/>
 </style:style>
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


def lo_footer(lang):
    if lang == "en":
        return "Page <text:page-number text:select-page=\"current\">1</text:page-number>"
    return "第 <text:page-number text:select-page=\"current\">1</text:page-number> 页"


def fodt(article, columns):
    e = html.escape
    body = [f'<text:p text:style-name="Title">{e(article.title)}</text:p>',
            f'<text:p text:style-name="Byline">{e(article.byline())}</text:p>']
    for n, paragraph in enumerate(article.paragraphs):
        if n == 1:
            before, after = article.note_at
            note = ('<text:note text:id="ftn1" text:note-class="footnote">'
                    '<text:note-citation>1</text:note-citation><text:note-body>'
                    f'<text:p text:style-name="Footnote">{e(NOTE[article.lang])}</text:p>'
                    '</text:note-body></text:note>')
            body.append(f"<text:p>{e(before)}{note}{e(after)}</text:p>")
        else:
            body.append(f"<text:p>{e(paragraph)}</text:p>")
    column_xml = ('<style:columns fo:column-count="2" fo:column-gap="0.6cm"/>'
                  if columns == 2 else "")
    font = "Liberation Serif" if article.lang == "en" else "Noto Serif CJK SC"
    return FODT.format(font=font, language="en" if article.lang == "en" else "zh",
                       country="GB" if article.lang == "en" else "CN", columns=column_xml,
                       header=e(HEADER[article.lang]), footer=lo_footer(article.lang),
                       body="\n".join(body))


def make_lo(articles, out, work):
    soffice = shutil.which("soffice")
    if not soffice:
        return "soffice missing: apt-get install libreoffice-writer-nogui"
    sources = []
    for article in articles:
        for variant, columns in (("lo", 1), ("lo2", 2)):
            path = work / f"{article.name}.{variant}.fodt"
            path.write_text(fodt(article, columns), encoding="utf-8")
            sources.append(path)
    profile = (work / "lo-profile").resolve()
    subprocess.run([soffice, f"-env:UserInstallation=file://{profile}", "--headless",
                    "--convert-to", "pdf", "--outdir", str(out), *map(str, sources)],
                   check=True, capture_output=True, timeout=600)
    return None


# ---- LaTeX ----

def tex_escape(text):
    return re.sub(r"([%$&#_{}])", r"\\\1", text).replace("~", r"\textasciitilde{}")


def tex_source(article, columns):
    t = tex_escape
    before, after = article.note_at
    paragraphs = [t(p) for p in article.paragraphs]
    paragraphs[1] = t(before) + r"\footnote{" + t(NOTE[article.lang]) + "}" + t(after)
    options = "10pt,a5paper" + (",twocolumn" if columns == 2 else "")
    if article.lang == "en":
        preamble = (r"\usepackage[utf8]{inputenc}"
                    r"\usepackage[english]{babel}")
        footer = r"\thepage"
    else:
        preamble = (r"\usepackage{xeCJK}\setCJKmainfont{Noto Serif CJK SC}"
                    r"\setlength{\parindent}{2em}")
        footer = r"第 \thepage{} 页"
    return "\n".join([
        rf"\documentclass[{options}]{{article}}",
        preamble,
        r"\usepackage[margin=14mm,headsep=5mm,footskip=9mm]{geometry}\usepackage{fancyhdr}",
        r"\pagestyle{fancy}\fancyhf{}",
        rf"\fancyhead[C]{{\small {t(HEADER[article.lang])}}}\fancyfoot[C]{{{footer}}}",
        r"\renewcommand{\headrulewidth}{0pt}",
        rf"\title{{{t(article.title)}}}\author{{{t(article.author)}}}\date{{{t(article.date)}}}",
        r"\begin{document}\maketitle",
        "\n\n".join(paragraphs),
        r"\end{document}", ""])


def tex_default_source(article, columns):
    """The same article as LaTeX sets it by default: article (ctexart for
    Chinese, whose line spacing is wide), A4, 11pt, the plain page style
    (a page number at the foot, no running header)."""
    t = tex_escape
    before, after = article.note_at
    paragraphs = [t(p) for p in article.paragraphs]
    paragraphs[1] = t(before) + r"\footnote{" + t(NOTE[article.lang]) + "}" + t(after)
    options = "11pt,a4paper" + (",twocolumn" if columns == 2 else "")
    document_class = "article" if article.lang == "en" else "ctexart"
    return "\n".join([
        rf"\documentclass[{options}]{{{document_class}}}",
        rf"\title{{{t(article.title)}}}\author{{{t(article.author)}}}\date{{{t(article.date)}}}",
        r"\begin{document}\maketitle",
        "\n\n".join(paragraphs),
        r"\end{document}", ""])


def make_tex(articles, out, work):
    missing = []
    if not shutil.which("pdflatex"):
        missing.append("pdflatex: apt-get install texlive-latex-base texlive-latex-recommended")
    if not shutil.which("xelatex"):
        missing.append("xelatex: apt-get install texlive-xetex texlive-lang-chinese fonts-noto-cjk")
    for article in articles:
        engine = "pdflatex" if article.lang == "en" else "xelatex"
        if not shutil.which(engine):
            continue
        for variant, columns, source in (("tex", 1, tex_source), ("tex2", 2, tex_source),
                                         ("texd", 1, tex_default_source),
                                         ("texd2", 2, tex_default_source)):
            name = f"{article.name}.{variant}"
            (work / f"{name}.tex").write_text(source(article, columns), encoding="utf-8")
            done = subprocess.run([engine, "-interaction=nonstopmode", "-halt-on-error",
                                   f"{name}.tex"], cwd=work, capture_output=True, timeout=300)
            if done.returncode != 0:
                sys.exit(f"{engine} failed on {name}.tex:\n{done.stdout.decode()[-2000:]}")
            shutil.copy(work / f"{name}.pdf", out / f"{name}.pdf")
    return "; ".join(f"{m} missing" for m in missing) or None


# ---- reportlab ----

def make_rl(articles, out, work):
    try:
        from reportlab.lib.pagesizes import A5
        from reportlab.lib.styles import ParagraphStyle
        from reportlab.lib.units import mm
        from reportlab.pdfbase import pdfmetrics
        from reportlab.pdfbase.cidfonts import UnicodeCIDFont
        from reportlab.platypus import BaseDocTemplate, Frame, PageTemplate, Paragraph
    except ImportError:
        return "reportlab missing: apt-get install python3-reportlab"
    pdfmetrics.registerFont(UnicodeCIDFont("STSong-Light"))
    width, height = A5
    margin, gap = 14 * mm, 5 * mm
    column = (width - 2 * margin - gap) / 2
    e = html.escape
    for article in articles:
        font = "Times-Roman" if article.lang == "en" else "STSong-Light"
        wrap = "LTR" if article.lang == "en" else "CJK"
        body = ParagraphStyle("body", fontName=font, fontSize=9.5, leading=12.5, spaceAfter=4,
                              wordWrap=wrap)
        title = ParagraphStyle("title", parent=body, fontSize=17, leading=21, spaceAfter=6)
        byline = ParagraphStyle("byline", parent=body, fontSize=8.5, spaceAfter=8)
        note = ParagraphStyle("note", parent=body, fontSize=7.5, leading=9)

        def furniture(canvas, doc, lang=article.lang, font=font):
            canvas.saveState()
            canvas.setFont(font, 8)
            canvas.drawCentredString(width / 2, height - 9 * mm, HEADER[lang])
            number = doc.page
            canvas.drawCentredString(width / 2, 8 * mm,
                                     f"Page {number}" if lang == "en" else f"第 {number} 页")
            canvas.restoreState()

        frames = [Frame(margin, 14 * mm, column, height - 30 * mm, id="left"),
                  Frame(margin + column + gap, 14 * mm, column, height - 30 * mm, id="right")]
        path = out / f"{article.name}.rl2.pdf"
        doc = BaseDocTemplate(str(path), pagesize=A5,
                              pageTemplates=[PageTemplate(frames=frames, onPage=furniture)])
        story = [Paragraph(e(article.title), title), Paragraph(e(article.byline()), byline)]
        for n, paragraph in enumerate(article.paragraphs):
            if n == 1:
                before, after = article.note_at
                paragraph_xml = f"{e(before)}<super>1</super>{e(after)}"
            else:
                paragraph_xml = e(paragraph)
            story.append(Paragraph(paragraph_xml, body))
        story.append(Paragraph(f"1 {e(NOTE[article.lang])}", note))
        doc.build(story)
    return None


# ---- Reading back ----

def page_lines(pdf):
    """The text of each page's lines, as pdftotext -bbox-layout gives them."""
    xhtml = subprocess.run(["pdftotext", "-bbox-layout", str(pdf), "-"], capture_output=True,
                           check=True).stdout.decode("utf-8", "replace")
    pages = []
    for page in xhtml.split("<page ")[1:]:
        lines = []
        for line in re.findall(r"<line [^>]*>(.*?)</line>", page, re.S):
            words = [html.unescape(w) for w in re.findall(r"<word [^>]*>(.*?)</word>", line)]
            lines.append(" ".join(words))
        pages.append(lines)
    return pages


def squeeze(text):
    """Text compared across line and page breaks: no blanks, no hyphens."""
    return re.sub(r"[\s\-\u00ad\u2010]", "", text)


FOOTER = {"en": re.compile(r"^(Page )?\d{1,2}$"), "zh": re.compile(r"^(第 ?\d{1,2} ?页|\d{1,2})$")}


def is_furniture(line, lang):
    return line.strip() == HEADER[lang] or bool(FOOTER[lang].match(line.strip()))


def longest_ordered(indices):
    """The length of the longest increasing run (not contiguous) of indices."""
    import bisect
    tails = []
    for i in indices:
        k = bisect.bisect_left(tails, i)
        tails[k:k + 1] = [i]
    return len(tails)


QUOTES = str.maketrans({"\u201c": '"', "\u201d": '"', "\u2018": "'", "\u2019": "'"})


def measure(cli, article, pdf):
    shown = subprocess.run([cli, "--show-text", str(pdf)], capture_output=True)
    if shown.returncode != 0:
        return {"error": shown.stderr.decode().strip()}
    # Typographic quotes (LaTeX sets " as a closing one) count as straight.
    shown_text = shown.stdout.decode("utf-8", "replace").translate(QUOTES)
    title, _, text = shown_text.partition("\n\n")
    got = [p.strip() for p in text.split("\n") if p.strip()]
    pages = page_lines(pdf)
    lang = article.lang

    source = [p.translate(QUOTES) for p in article.paragraphs]
    where = {p: i for i, p in reversed(list(enumerate(got)))}
    found = [where[p] for p in source if p in where]
    all_sentences = [s for p in source for s in sentences(p, lang)]
    whole = sum(1 for s in all_sentences if any(s in g for g in got))

    # Sentences that run from one page onto the next.
    page_text = [squeeze("".join(lines)) for lines in pages]
    across = []
    for s in all_sentences:
        q = squeeze(s)
        if any(q in t for t in page_text):
            continue
        # Cut in two, the head ending one page and the tail on the next.
        if any(q[:k] in page_text[p] and q[k:] in page_text[p + 1]
               for p in range(len(page_text) - 1) for k in range(2, len(q) - 1)):
            across.append(s)
    joined = sum(1 for s in across if any(s in g for g in got))

    # Words the typesetter hyphenated at a line end (the source has them
    # whole), and how many come out whole.
    source_words = set(re.findall(r"[A-Za-z]+", " ".join(source)))
    broken = []
    for lines in pages:
        for line, following in zip(lines, lines[1:]):
            head = re.search(r"([A-Za-z]+)-$", line)
            tail = re.match(r"([a-z]+)", following)
            if head and tail and head.group(1) + tail.group(1) in source_words:
                broken.append(head.group(1) + tail.group(1))
    output_words = set(re.findall(r"[A-Za-z]+", "\n".join(got)))
    rejoined = sum(1 for w in broken if w in output_words)

    furniture = sum(1 for lines in pages for line in lines if is_furniture(line, lang))
    kept = sum(1 for g in got if is_furniture(g, lang))
    kept += sum(g.count(HEADER[lang]) for g in got if g != HEADER[lang])
    footer_in_text = re.compile(r"Page \d+\b" if lang == "en" else r"第 ?\d+ ?页")
    kept += sum(len(footer_in_text.findall(g)) for g in got if not is_furniture(g, lang))
    article_text = "\n".join(got)
    return {
        "pages": len(pages),
        "paragraphs": len(source), "found": len(found),
        "ordered": longest_ordered(found),
        "sentences": len(all_sentences), "whole": whole,
        "across": len(across), "joined": joined,
        "hyphenated": len(broken), "rejoined": rejoined,
        "furniture": furniture, "kept": kept,
        "title": title.strip() == article.title,
        "byline": article.author not in article_text and article.date not in article_text,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(SOURCE / "build"))
    parser.add_argument("--keep", help="a folder to keep the PDFs and their sources in")
    parser.add_argument("--articles", type=int, default=0,
                        help="this many articles of each language (default: all)")
    parser.add_argument("--tools", default="lo,tex,rl")
    parser.add_argument("--corpus", default=str(SOURCE / "bench" / "corpus"),
                        help="a folder of en_*.txt and zh_*.txt articles")
    options = parser.parse_args()
    cli = pathlib.Path(options.build) / "bin" / "quillet-cli"
    if not cli.exists():
        sys.exit(f"{cli} missing: build it first (make build)")
    articles = []
    for lang in ("en", "zh"):
        paths = sorted(pathlib.Path(options.corpus).glob(f"{lang}_*.txt"))
        if options.articles:
            paths = paths[:options.articles]
        articles += [Article(path, n) for n, path in enumerate(paths)]

    work = pathlib.Path(options.keep or tempfile.mkdtemp(prefix="pdf-set-"))
    work.mkdir(parents=True, exist_ok=True)
    out = work / "pdf"
    out.mkdir(exist_ok=True)
    makers = {"lo": make_lo, "tex": make_tex, "rl": make_rl}
    for tool in options.tools.split(","):
        skipped = makers[tool](articles, out, work)
        if skipped:
            print(f"# {tool}: skipped: {skipped}")

    columns = ["pages", "paragraphs", "found", "ordered", "sentences", "whole", "across",
               "joined", "hyphenated", "rejoined", "furniture", "kept", "title", "byline"]
    print("| PDF | " + " | ".join(columns) + " |")
    print("|---" * (len(columns) + 1) + "|")
    totals = {}
    for article in articles:
        for variant in ("lo", "lo2", "tex", "tex2", "texd", "texd2", "rl2"):
            pdf = out / f"{article.name}.{variant}.pdf"
            if not pdf.exists():
                continue
            row = measure(cli, article, pdf)
            if "error" in row:
                print(f"| {pdf.name} | error: {row['error']} |")
                continue
            print(f"| {pdf.name} | " + " | ".join(str(int(row[c]) if isinstance(row[c], bool)
                                                      else row[c]) for c in columns) + " |")
            total = totals.setdefault((variant, article.lang), dict.fromkeys(columns, 0))
            for c in columns:
                total[c] += int(row[c])
    print()
    print("| set | PDFs | paragraphs found / in order | sentences whole | across a page "
          "break joined | line-end hyphens rejoined | furniture lines kept | titles | "
          "bylines left out |")
    print("|---|---:|---|---|---|---|---|---|---|")
    for (variant, lang), t in sorted(totals.items()):
        count = sum(1 for a in articles if a.lang == lang
                    and (out / f"{a.name}.{variant}.pdf").exists())
        print(f"| {variant} {lang} | {count} | {t['found']}/{t['paragraphs']} / "
              f"{t['ordered']}/{t['paragraphs']} | {t['whole']}/{t['sentences']} | "
              f"{t['joined']}/{t['across']} | {t['rejoined']}/{t['hyphenated']} | "
              f"{t['kept']}/{t['furniture']} | "
              f"{t['title']}/{count} | {t['byline']}/{count} |")
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
