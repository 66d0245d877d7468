"""The module quillet against quillet-cli: the same inputs must give the
same results, and bad arguments the errors that name them."""

import ast
import concurrent.futures
import copy
import functools
import itertools
import json
import inspect
import os
import pathlib
import pickle
import pydoc
import re
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import quillet
from conftest import BROKEN_BATCH, LENGTH_CLASSES, cli_json, corpus_articles, run_cli


def with_replaced(cli_object, replaced=0):
    return {**cli_object, "replaced": replaced}


def assert_same(summary, expected):
    """summary holds exactly expected, the --json object plus "replaced",
    members in the same order, then its "encoding" and "notes"."""
    d = summary.to_dict()
    assert list(d)[-2:] == ["encoding", "notes"]
    assert d.pop("encoding") == summary.encoding
    assert d.pop("notes") == summary.notes
    assert list(d) == list(expected)
    assert d == expected
    assert summary.language == expected["language"]
    assert summary.summary == expected["summary"]
    assert summary.status == expected["status"]
    assert summary.keywords == expected["keywords"]
    assert summary.replaced == expected["replaced"]
    for table in ("sentences", "terms", "summary_rows"):
        assert getattr(summary, table) == tuple(tuple(row) for row in expected[table])


@pytest.mark.parametrize("name,title,article", corpus_articles(), ids=lambda v: str(v)[:12])
def test_summarize_matches_cli_on_every_corpus_article(tmp_path, name, title, article):
    path = tmp_path / f"{name}.txt"
    path.write_text(article, encoding="utf-8")
    for length_class in LENGTH_CLASSES:
        expected = with_replaced(cli_json("-t", title, "-l", length_class, path))
        assert_same(quillet.summarize(article, title, length_class), expected)
        assert expected["language"] in ("chinese", "english")


@pytest.mark.parametrize("name", ["initial", "chinese", "english"])
def test_summarize_matches_cli_on_the_samples(name):
    sample = quillet.samples[name]
    for length_class in LENGTH_CLASSES:
        expected = with_replaced(cli_json("--sample", name, "-l", length_class))
        assert_same(quillet.summarize(sample.article, sample.title, length_class), expected)


def pandoc(source, target, title):
    """Writes the Markdown file source as the document target (its format
    by its name), with the title given."""
    standalone = ["-s"] if target.suffix == ".html" else []
    subprocess.run(["/usr/bin/pandoc", "-f", "markdown-smart", "--metadata", f"title={title}",
                    *standalone, "-o", target, source], check=True)


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    """Files as users bring them, by kind: a web page and DOCX and EPUB
    documents made from a corpus article, a page known only by its name,
    UTF-16 text with a byte-order mark, UTF-8 text marked up as Markdown,
    and GBK text."""
    folder = tmp_path_factory.mktemp("files")
    _, title, article = corpus_articles()[0]
    source = folder / "article.md"
    source.write_text(article.strip().replace("\n", "\n\n") + "\n", encoding="utf-8")
    paths = {}
    for fmt in ("html", "docx", "epub"):
        paths[fmt] = folder / f"article.{fmt}"
        pandoc(source, paths[fmt], title)
    paths["named_html"] = folder / "fragment.htm"
    paths["named_html"].write_text(
        "<p>" + "</p>\n<p>".join(ARTICLE.strip().split("\n")) + "</p>\n", encoding="utf-8")
    chinese = quillet.samples["chinese"]
    texts = {"utf16": (chinese.title + "\n" + chinese.article).encode("utf-16"),
             "markdown": f"# {chinese.title}\n\n**{chinese.article}**\n\n[\u6765\u6e90](https://example.org/a)\n"
                         .encode(),
             "gbk": GBK_CHINESE}
    for kind, data in texts.items():
        paths[kind] = folder / f"{kind}.txt"
        paths[kind].write_bytes(data)
    return {kind: str(path) for kind, path in paths.items()}


# What each file is read as, and the encoding its result gives.
FILE_KINDS = [("html", "html", None), ("docx", "docx", None), ("epub", "epub", None),
              ("named_html", "html", None), ("utf16", "text", "utf-16-le"),
              ("markdown", "text", "utf-8"), ("gbk", "text", "gb18030")]


@pytest.mark.parametrize("kind,fmt,encoding", FILE_KINDS, ids=[k[0] for k in FILE_KINDS])
def test_files_are_read_as_the_cli_reads_them(files, kind, fmt, encoding):
    path = files[kind]
    data = pathlib.Path(path).read_bytes()
    for schema, options in ((1, []), (2, ["--schema", "2"])):
        expected = cli_json(*options, path)
        result = quillet.summarize(data, input_format="auto", name=path, schema=schema)
        got = result.to_dict()
        if schema == 1:
            assert got.pop("encoding") == result.encoding == encoding
            assert got.pop("notes") == result.notes
            assert got.pop("replaced") == result.replaced
        assert got == expected
        if fmt != "text":
            assert list(got)[:2] == ["format", "title"]
        assert result.format == fmt
        assert result.title == expected.get("title", "")
    assert result.language == ("chinese" if fmt == "text" else "english")
    # Only its name says what the first is; the second, named .txt, reads
    # as Markdown by its look when it has no name.
    if kind not in ("named_html", "markdown"):
        assert quillet.summarize(data, input_format="auto") == \
            quillet.summarize(data, input_format="auto", name=path)
    if fmt != "text":
        assert quillet.summarize(data, input_format=fmt) == \
            quillet.summarize(data, input_format="auto", name=path)
        given = quillet.summarize(data, "Given", input_format="auto", name=path)
        assert given.title == "Given" == given.to_dict()["title"]


def test_markdown_without_a_name_is_known_by_its_look(files):
    """Bytes without a name (standard input, bytes handed over) that look
    like Markdown are read as the same bytes named .md are; plain text
    stays text."""
    data = pathlib.Path(files["markdown"]).read_bytes()
    for options in ([], ["--title-line"]):
        from_stdin = cli_json(*options, "-", stdin=data)
        assert from_stdin["format"] == "markdown"
        result = quillet.summarize(data, input_format="auto", title_line=bool(options))
        assert result.format == "markdown"
        assert {k: v for k, v in result.to_dict().items() if k not in ("replaced", "encoding", "notes")} \
            == from_stdin
    # Read as Markdown, the heading's marks go: the title line is its text.
    assert quillet.summarize(data, input_format="auto", title_line=True).title == \
        quillet.samples["chinese"].title
    plain = ARTICLE.encode()
    assert "format" not in cli_json("-", stdin=plain)
    assert quillet.summarize(plain, input_format="auto").format == "text"


@functools.cache
def encrypted_docx():
    """A DOCX saved with a password, made as Office makes one (once: its
    key takes 100,000 hashes)."""
    import importlib.util
    from conftest import SOURCE
    spec = importlib.util.spec_from_file_location(
        "make_encrypted_docx", pathlib.Path(SOURCE) / "tests/office/make_encrypted_docx.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.encrypted_docx("quillet")


def test_an_encrypted_docx_is_refused_as_encrypted(tmp_path):
    import io
    import msoffcrypto
    import zipfile
    data = encrypted_docx()
    # Genuine: its password opens it, and what it holds is the DOCX.
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    office.load_key(password="quillet")
    plain = io.BytesIO()
    office.decrypt(plain, verify_integrity=True)
    assert "word/document.xml" in zipfile.ZipFile(plain).namelist()
    path = tmp_path / "locked.docx"
    path.write_bytes(data)
    done = subprocess.run([os.environ.get("QUILLET_CLI", "quillet-cli"), path], capture_output=True)
    message = "this document is encrypted: open it with its password and save a copy without one"
    assert done.returncode == 2 and done.stderr.decode() == f"quillet-cli: {path}: {message}\n"
    for input_format in ("auto", "docx"):
        with pytest.raises(ValueError, match=f"^article: {message}$"):
            quillet.summarize(data, input_format=input_format)


def test_the_encoding_of_a_text_file_is_found_or_taken_as_named(files):
    data = pathlib.Path(files["gbk"]).read_bytes()
    for name in ("gbk", "GB18030"):
        expected = cli_json("-e", name, files["gbk"])
        got = quillet.summarize(data, input_format="auto", encoding=name)
        assert got.encoding == name.lower()
        assert {k: v for k, v in got.to_dict().items()
                if k not in ("replaced", "encoding", "notes")} == expected
    with pytest.raises(ValueError, match=r"^article: invalid UTF-8"):
        quillet.summarize(data, input_format="auto", encoding="utf-8")
    # Refusals name the article, as the command line names the file.
    with pytest.raises(ValueError, match="^article: not a PDF file"):
        quillet.summarize(data, input_format="pdf")
    with pytest.raises(TypeError, match="article: a document .* is bytes, not str"):
        quillet.summarize(data.decode("gbk"), input_format="auto")
    with pytest.raises(ValueError, match="input_format: unknown input format 'pptx'"):
        quillet.summarize(b"x", input_format="pptx")


def test_every_result_says_its_title_and_format():
    for schema in (1, 2):
        result = quillet.summarize(ARTICLE, "Ferry \u20ac opens", schema=schema)
        assert (result.title, result.format) == ("Ferry \u20ac opens", "text")
        assert "title" not in result.to_dict()
        again = pickle.loads(pickle.dumps(result))
        assert again == result and again.title == result.title
        cut = quillet.summarize("Ferry opens\n" + ARTICLE, schema=schema, title_line=True)
        assert cut.title == "Ferry opens"
        assert cut == quillet.summarize(ARTICLE, "Ferry opens", schema=schema)
    [item] = quillet.summarize_many([{"article": "Ferry opens\n" + ARTICLE, "title_line": True}])
    assert item.title == "Ferry opens"
    with pytest.raises(ValueError, match="title and title_line"):
        quillet.summarize(ARTICLE, "t", title_line=True)


def test_titles_are_as_written():
    """What GBK cannot hold stays in the title; the summary runs on GBK."""
    title = "F\u00e4hre \u201eneu\u201c \ud55c\uad6d \U0001f600"
    page = (f"<!doctype html><title>{title}</title><article><p>{ARTICLE}</p></article>").encode()
    for schema in (1, 2):
        assert quillet.summarize(ARTICLE, title, schema=schema).title == title
        cut = quillet.summarize("\ud55c\uad6d\n" + title + "\n" + ARTICLE, schema=schema,
                                title_line=True)
        # A line GBK holds only as blanks is passed over, as the summary does.
        assert cut.title == title
        document = quillet.summarize(page, input_format="auto", schema=schema)
        assert document.title == title == document.to_dict()["title"]


# Inputs the conversion must treat as quillet-cli does: line breaks of every
# kind, characters GBK lacks, an article of neither language, GBK bytes.
ODD_INPUTS = [
    ("Emoji \U0001F600 here.\rThe city opened the line, officials said today.\r\n" * 4,
     "Line \u20ac \U0001F680", [], 5),
    ("市民说，智慧公交的速度比普通公交快很多。\n" * 3, "", [], 0),
    ("NO SUMMARY 123", "", [], 0),
    ("", "", [], 0),
    ("记者在滨河路站看到，不少市民排队体验这种新型的智慧公交车。\r\n".encode("gbk") * 3,
     "智慧公交".encode("gbk"), ["-e", "gbk"], 0),
]


@pytest.mark.parametrize("article,title,options,replaced", ODD_INPUTS)
def test_summarize_converts_inputs_as_the_cli_does(tmp_path, article, title, options, replaced):
    path = tmp_path / "article"
    path.write_bytes(article if isinstance(article, bytes) else article.encode())
    title_path = tmp_path / "title"
    title_path.write_bytes(title if isinstance(title, bytes) else title.encode())
    expected = json.loads(run_cli("--json", *options, "--title-file", title_path, path))
    assert_same(quillet.summarize(article, title), with_replaced(expected, replaced))


def test_jsonl_line_matches_cli_byte_for_byte(broken_batch_file):
    expected = run_cli("--jsonl", "-l", 2, "-j", 2, broken_batch_file).split(b"\n")
    assert expected[-1] == b"" and len(expected) == len(BROKEN_BATCH) + 1
    for number, line in enumerate(BROKEN_BATCH, 1):
        want = expected[number - 1].decode()
        assert quillet.jsonl_line(line, number, 2) == want
        # The line as text read from a file, LF and all, gives the same.
        text = line.decode("utf-8", "surrogateescape") + "\n"
        assert quillet.jsonl_line(text, number, length_class=2) == want


def test_a_line_over_16_mib_gives_the_cli_error_line(tmp_path):
    line = b'{"article": "' + b"e" * (16 << 20) + b'"}'
    path = tmp_path / "big.jsonl"
    path.write_bytes(line + b"\n")
    assert quillet.jsonl_line(line, 1) + "\n" == run_cli("--jsonl", path).decode()
    assert "too large" in quillet.jsonl_line(line, 1)


ARTICLE = quillet.samples["english"].article
BAD_CALLS = [
    (lambda: quillet.summarize(5), TypeError, "article must be str or bytes, not int"),
    (lambda: quillet.summarize(ARTICLE, title=None), TypeError, "title must be str or bytes"),
    (lambda: quillet.summarize(ARTICLE, length_class="1"), TypeError, "length_class must be an int"),
    (lambda: quillet.summarize(ARTICLE, length_class=True), TypeError, "length_class must be an int"),
    (lambda: quillet.summarize(ARTICLE, length_class=4), ValueError, "length_class must be -1, 0, 1, 2 or 3, not 4"),
    (lambda: quillet.summarize(ARTICLE, length_class=-2**70), ValueError, "length_class"),
    (lambda: quillet.summarize("a\0b"), ValueError, "article: NUL character (U+0000) at index 1"),
    (lambda: quillet.summarize(ARTICLE, b"t\0"), ValueError, "title: NUL byte at offset 1"),
    (lambda: quillet.summarize("\ud800e"), ValueError, "article: holds a lone surrogate"),
    (lambda: quillet.summarize("e" * ((16 << 20) + 1)), ValueError,
     "article: too large (16777217 bytes; the limit is 16 MiB)"),
    (lambda: quillet.summarize_many("abc"), TypeError, "items must be an iterable"),
    (lambda: quillet.summarize_many(5), TypeError, "items must be an iterable"),
    (lambda: quillet.summarize_many([], jobs=0), ValueError, "jobs must be between 1 and 1024, not 0"),
    (lambda: quillet.summarize_many([], jobs=1025), ValueError, "jobs must be between 1 and 1024, not 1025"),
    (lambda: quillet.summarize_many([], jobs=2.0), TypeError, "jobs must be an int"),
    (lambda: quillet.summarize_many([], length_class=9), ValueError, "length_class must be -1, 0, 1, 2 or 3, not 9"),
    # summarize_iter checks its arguments at the call, not at the first next().
    (lambda: quillet.summarize_iter(b"abc"), TypeError, "items must be an iterable"),
    (lambda: quillet.summarize_iter([], jobs=-1), ValueError, "jobs must be between 1 and 1024, not -1"),
    (lambda: quillet.summarize_iter([], length_class=-2), ValueError, "length_class must be"),
    (lambda: quillet.jsonl_line(b"{}", 0), ValueError, "number must be at least 1, not 0"),
    (lambda: quillet.jsonl_line(["{}"], 1), TypeError, "line must be str or bytes"),
    (lambda: quillet.jsonl_line("{}", 1, length_class=5), ValueError, "length_class must be"),
]


@pytest.mark.parametrize("call,error,message", BAD_CALLS)
def test_bad_arguments_raise_errors_that_name_them(call, error, message):
    with pytest.raises(error) as caught:
        call()
    assert message in str(caught.value)


def test_signatures_show_the_types_the_stub_declares():
    stub = pathlib.Path(quillet._quillet.__file__).with_name("_quillet.pyi")
    declared = {node.name: node for node in ast.parse(stub.read_text()).body
                if isinstance(node, ast.FunctionDef)}

    def plain(signature):
        """Without module prefixes and spaces around "=": ast and inspect differ there."""
        signature = re.sub(r"\b(collections\.abc|typing|quillet\._quillet|quillet)\.", "", signature)
        return re.sub(r"\s*=\s*", "=", signature)

    for name in ("summarize", "summarize_many", "summarize_iter", "summarize_url", "jsonl_line"):
        function = getattr(quillet, name)
        signature = str(inspect.signature(function))
        node = declared[name]
        assert plain(signature) == plain(f"({ast.unparse(node.args)}) -> {ast.unparse(node.returns)}")
        # help() shows them, with the docstring.
        shown = pydoc.render_doc(function, renderer=pydoc.plaintext)
        assert f"{name}{signature}\n    {function.__doc__.splitlines()[0]}" in shown
    assert str(inspect.signature(quillet.summarize)) == \
        "(article: str | bytes, title: str | bytes = '', length_class: int = 0, " \
        "encoding: str | None = None, schema: Literal[1, 2] = 1, input_format: str = 'text', " \
        "*, name: str | None = None, title_line: bool = False) " \
        "-> quillet.Summary | quillet.TypedSummary"


BATCHES = {
    "many": quillet.summarize_many,
    "iter": lambda items, **options: list(quillet.summarize_iter(items, **options)),
}


@pytest.mark.parametrize("batch", BATCHES.values(), ids=BATCHES.keys())
def test_batches_keep_order_and_put_errors_in_place(batch):
    chinese = quillet.samples["chinese"]
    items = [
        {"article": chinese.article, "title": chinese.title, "length_class": 2, "other": 1},
        ARTICLE,
        42,
        {"title": "no article"},
        {"article": ARTICLE, "length_class": 4},
        {"article": "nul\0"},
        {"article": ARTICLE, "title": 3},
        {"article": "e" * ((16 << 20) + 1)},
        ARTICLE.encode("gbk"),
        {"article": ARTICLE, "title_line": 1},
        {"article": ARTICLE, "title": "", "title_line": True},
        {"article": chinese.title + "\n" + chinese.article, "title_line": True, "length_class": 2},
    ]
    results = batch(iter(items), jobs=2, length_class=1)
    assert len(results) == len(items)
    assert results[0] == quillet.summarize(chinese.article, chinese.title, 2)
    assert results[1] == quillet.summarize(ARTICLE, length_class=1)
    # GBK bytes give what the str gives, but say how they were read.
    assert {**results[8].to_dict(), "encoding": None} == results[1].to_dict()
    assert results[8].encoding == "gbk"
    assert results[11] == results[0]
    expected_errors = {
        2: (TypeError, "items[2] must be a dict, str or bytes, not int"),
        3: (ValueError, 'items[3] has no "article"'),
        4: (ValueError, 'items[4]["length_class"] must be -1, 0, 1, 2 or 3, not 4'),
        5: (ValueError, 'items[5]["article"]: NUL character (U+0000) at index 3'),
        6: (TypeError, 'items[6]["title"] must be str or bytes, not int'),
        7: (ValueError, 'items[7]["article"]: too large'),
        9: (TypeError, 'items[9]["title_line"] must be a bool, not int'),
        10: (ValueError, 'items[10]: "title" and "title_line": True both give the title'),
    }
    for index, (error, message) in expected_errors.items():
        assert type(results[index]) is error
        assert message in str(results[index])


# Articles that give no summary, and the note each must carry: the
# command line's own line on standard error, after the file's name.
EMPTY_RESULTS = [
    ("", "empty_article"),
    ("Bonjour.", "no_language"),
    ("Hello there. Fine.", "no_long_sentence"),
    ("\U0001F600", "no_language"),  # a blank is no letter e
]


@pytest.mark.parametrize("article,code", EMPTY_RESULTS)
def test_every_empty_summary_carries_the_cli_note(tmp_path, article, code):
    path = tmp_path / "a.txt"
    path.write_text(article, encoding="utf-8")
    done = subprocess.run([os.environ.get("QUILLET_CLI", "quillet-cli"), str(path)],
                          capture_output=True, check=True)
    result = quillet.summarize(article)
    assert result.summary == ""
    assert result.notes[-1]["code"] == code
    assert f"quillet-cli: {path}: {result.notes[-1]['message']}\n".encode() in done.stderr
    # A summary that is there needs no explaining.
    assert quillet.summarize(ARTICLE).notes == []


def test_a_character_gbk_lacks_no_longer_splits_a_sentence():
    result = quillet.summarize("François Hollande said «the line opens» today 😀 in Paris.")
    assert result.summary.startswith("Francois Hollande said")
    assert result.summary.endswith("today   in Paris.")
    assert result.replaced == 4
    assert [note["code"] for note in result.notes] == ["replaced_characters"]
    # Greek, Cyrillic, curly quotes, dashes and pinyin letters are GBK's own.
    kept = "“Café” — αβγ, Жук… ü"
    assert quillet.summarize(kept + " is here, and the text goes on.").replaced == 0


UTF8_CHINESE = quillet.samples["chinese"].article.encode("utf-8")
GBK_CHINESE = quillet.samples["chinese"].article.encode("gbk")


def test_bytes_are_read_as_files_are_when_asked(tmp_path):
    path = tmp_path / "a.txt"
    path.write_bytes(UTF8_CHINESE)
    expected = with_replaced(cli_json(path))
    for encoding in ("auto", "utf-8", "UTF8"):
        result = quillet.summarize(UTF8_CHINESE, encoding=encoding)
        assert_same(result, expected)
        assert result.encoding == "utf-8" and result.notes == []
    guessed = quillet.summarize(GBK_CHINESE, encoding="auto")
    assert (guessed.encoding, guessed.language) == ("gb18030", "chinese")
    assert [note["code"] for note in guessed.notes] == ["guessed_encoding"]
    # A bytes title is read in the encoding found for its article.
    title = quillet.samples["chinese"].title
    assert quillet.summarize(GBK_CHINESE, title.encode("gbk"), encoding="auto").summary == \
        quillet.summarize(quillet.samples["chinese"].article, title).summary
    # A last character cut off is dropped, with a note, as from a file.
    cut = quillet.summarize(UTF8_CHINESE[:-1], encoding="auto")
    assert [note["code"] for note in cut.notes] == ["cut_off_input"]
    with pytest.raises(ValueError, match="unknown encoding 'latin-1'"):
        quillet.summarize(b"x", encoding="latin-1")
    with pytest.raises(ValueError, match=r"article: invalid UTF-8 at byte offset \d+"):
        quillet.summarize(GBK_CHINESE, encoding="utf-8")


def test_utf8_bytes_read_as_gbk_by_default_warn(recwarn):
    import warnings
    warnings.simplefilter("always")
    garbled = quillet.summarize(UTF8_CHINESE)
    assert garbled.encoding == "gbk" and garbled.language != "chinese"
    [warning] = recwarn.list
    assert issubclass(warning.category, quillet.QuilletEncodingWarning)
    assert issubclass(warning.category, UserWarning)
    assert "encoding='auto'" in str(warning.message)
    recwarn.clear()
    # GBK bytes, ASCII bytes, str, and an encoding asked for: nothing to say.
    quillet.summarize(GBK_CHINESE)
    quillet.summarize(b"plain ASCII text here.")
    quillet.summarize(UTF8_CHINESE.decode())
    quillet.summarize(UTF8_CHINESE, encoding="gbk")
    assert recwarn.list == []
    quillet.summarize_many([UTF8_CHINESE, {"article": UTF8_CHINESE}], jobs=1)
    assert len(recwarn.list) == 2


@pytest.mark.parametrize("batch", BATCHES.values(), ids=BATCHES.keys())
@pytest.mark.parametrize("jobs", [1, 2])
def test_errors_raise_raises_the_first_failing_item_in_order(batch, jobs):
    items = [ARTICLE, ARTICLE, {"article": 5}, {"title": "none"}] + [ARTICLE] * 20
    with pytest.raises(TypeError, match=r'items\[2\]\["article"\] must be str or bytes'):
        batch(items, jobs=jobs, errors="raise")
    results = batch(items, jobs=jobs, errors="return")
    assert isinstance(results[2], TypeError) and isinstance(results[3], ValueError)
    with pytest.raises(ValueError, match="errors must be 'return' or 'raise'"):
        batch(items, errors="ignore")


def test_integers_of_any_type_and_results_as_json():
    numpy = pytest.importorskip("numpy")
    by_numpy = quillet.summarize(ARTICLE, length_class=numpy.int64(2))
    assert by_numpy == quillet.summarize(ARTICLE, length_class=2)
    assert quillet.summarize_many([ARTICLE], jobs=numpy.int32(1), length_class=numpy.uint8(2)) \
        == [by_numpy]
    with pytest.raises(TypeError, match="length_class must be an int, not numpy.float64"):
        quillet.summarize(ARTICLE, length_class=numpy.float64(2))
    # to_dict() holds JSON types only; json.dumps takes results through it.
    text = json.dumps({"results": [by_numpy]}, default=quillet.Summary.to_dict,
                      ensure_ascii=False)
    assert json.loads(text)["results"][0] == by_numpy.to_dict()


def test_summarize_frame_adds_typed_columns():
    pandas = pytest.importorskip("pandas")
    chinese = quillet.samples["chinese"]
    df = pandas.DataFrame({
        "text": [ARTICLE, chinese.article, "", 5],
        "headline": [None, chinese.title, float("nan"), ""],
        "cls": [0, 2, 1, 0],
    }, index=[10, 11, 12, 13])
    out = quillet.summarize_frame(df, article="text", title="headline", length_class="cls")
    assert list(out.columns) == ["text", "headline", "cls", "summary", "language", "keywords",
                                 "summary_length"]
    assert str(out["summary"].dtype) == "string" and str(out["language"].dtype) == "string"
    assert str(out["summary_length"].dtype) == "Int64"
    assert list(out.index) == [10, 11, 12, 13] and "summary" not in df
    expected = quillet.summarize(chinese.article, chinese.title, 2)
    row = out.loc[11]
    assert row["summary"] == expected.summary and row["language"] == "chinese"
    assert row["keywords"] == expected.keywords.split("\uff1a")[1].split()
    assert row["summary_length"] == int(re.findall(r"\d+", expected.status)[-1])
    assert out.loc[12, "summary"] == "" and out.loc[12, "keywords"] == []
    assert out.loc[13, ["summary", "language", "summary_length"]].isna().all()
    with pytest.raises(TypeError):
        quillet.summarize_frame(df, article="text", errors="raise")


# Runs of python3 -m quillet, each with the files of command_files (and
# files): output, standard error and status as quillet-cli gives them for
# the same options.
COMMANDS = [
    ["{en}"],
    ["-l", "2", "--json", "{zh_gbk}"],
    ["-e", "gbk", "{zh_gbk}"],
    ["-t", "Ferry", "{en}", "{empty}", "{missing}", "{zh_gbk}"],
    ["--json", "--title-line", "-j", "2", "{en}", "{missing}", "{cut}"],
    # Documents and text files as users bring them.
    ["{html}"],
    ["--json", "-j", "3", "{html}", "{docx}", "{named_html}", "{utf16}", "{markdown}"],
    ["--title-line", "{markdown}", "{docx}", "{utf16}"],
    ["-t", "Given", "--json", "{epub}"],
    ["-e", "utf-8", "{utf16}", "{markdown}"],
    ["--input-format", "pdf", "--json", "{html}", "{markdown}"],
    ["--input-format", "TEXT", "{html}"],
    ["--json", "{locked}", "{docx}"],
]


@pytest.fixture
def command_files(tmp_path, files):
    chinese = quillet.samples["chinese"]
    data = {"en": ARTICLE.encode(), "zh_gbk": chinese.article.encode("gbk"), "empty": b"",
            "cut": UTF8_CHINESE[:-1]}
    paths = {"missing": str(tmp_path / "missing.txt"), "locked": str(tmp_path / "locked.docx"), **files}
    (tmp_path / "locked.docx").write_bytes(encrypted_docx())
    for name, content in data.items():
        (tmp_path / name).write_bytes(content)
        paths[name] = str(tmp_path / name)
    return paths


@pytest.mark.parametrize("arguments", COMMANDS + [["--json", "-"], ["--title-line", "-"]],
                         ids=range(len(COMMANDS) + 2))
def test_python_m_quillet_prints_what_the_cli_prints(command_files, arguments):
    arguments = [argument.format(**command_files) for argument in arguments]
    # Standard input: the Markdown file, which has no name there.
    stdin = pathlib.Path(command_files["markdown"]).read_bytes() if "-" in arguments else b""
    env = {**os.environ, "PYTHONPATH": os.path.dirname(os.path.dirname(quillet.__file__))}
    ours = subprocess.run([sys.executable, "-m", "quillet", *arguments], capture_output=True,
                          env=env, input=stdin)
    cli = subprocess.run([os.environ.get("QUILLET_CLI", "quillet-cli"), *arguments],
                         capture_output=True, input=stdin)
    assert ours.returncode == cli.returncode
    assert ours.stdout == cli.stdout
    assert ours.stderr.replace(b"python3 -m quillet: ", b"quillet-cli: ") == cli.stderr


# Articles whose title is their first non-blank line: blank lines (a
# full-width space among them) before it, blanks around it, none at all.
TITLE_LINE_TEXTS = [
    "\n \u3000\t\n  Ferry service opens  \r\n\n" + ARTICLE,
    quillet.samples["chinese"].title + "\n" + quillet.samples["chinese"].article,
    "The ferry opened.",
    " \n\t\n",
]


@pytest.mark.parametrize("text", TITLE_LINE_TEXTS, ids=range(len(TITLE_LINE_TEXTS)))
def test_a_title_line_item_is_the_cli_title_line(tmp_path, text):
    path = tmp_path / "article.txt"
    path.write_text(text, encoding="utf-8")
    expected = with_replaced(cli_json("--title-line", "-l", 1, path))
    [result] = quillet.summarize_many([{"article": text, "title_line": True}], length_class=1)
    assert_same(result, expected)
    [result] = quillet.summarize_many([{"article": text, "title": "t", "title_line": False}])
    assert result == quillet.summarize(text, "t")


def thread_count():
    return len(os.listdir("/proc/self/task"))


def test_summarize_iter_reads_an_endless_iterable_a_bounded_way_ahead():
    articles = [article for _, _, article in corpus_articles()]
    expected = [quillet.summarize(article, length_class=c)
                for article in articles for c in LENGTH_CLASSES]
    pulled = 0

    def endless():
        nonlocal pulled
        for n in itertools.count():
            pulled += 1
            yield {"article": articles[n // 5 % len(articles)], "length_class": n % 5 - 1}

    jobs = 3
    for n, result in zip(range(3 * len(expected)), quillet.summarize_iter(endless(), jobs=jobs)):
        assert result == expected[n % len(expected)]
        assert pulled <= n + 1 + 8 * jobs


def test_an_error_of_the_iterable_comes_in_the_place_of_its_item():
    def items():
        yield ARTICLE
        yield 5
        raise OSError("disk gone")

    before = thread_count()
    results = quillet.summarize_iter(items(), jobs=2)
    assert next(results) == quillet.summarize(ARTICLE)
    assert type(next(results)) is TypeError
    with pytest.raises(OSError, match="disk gone"):
        next(results)
    assert next(results, None) is None
    assert thread_count() == before
    with pytest.raises(OSError, match="disk gone"):
        quillet.summarize_many(items(), jobs=2)


def leave_by_break():
    for n, _ in enumerate(quillet.summarize_iter(itertools.repeat(ARTICLE), jobs=4)):
        if n == 20:
            break


def leave_by_close():
    results = quillet.summarize_iter(itertools.repeat(ARTICLE), jobs=4)
    list(itertools.islice(results, 20))
    results.close()
    assert next(results, None) is None


def leave_a_generator_over_it():
    outer = (r for r in quillet.summarize_iter(itertools.repeat(ARTICLE), jobs=4))
    list(itertools.islice(outer, 20))
    del outer


@pytest.mark.parametrize("leave", [leave_by_break, leave_by_close, leave_a_generator_over_it])
def test_leaving_summarize_iter_early_ends_its_threads(leave):
    before = thread_count()
    leave()
    assert thread_count() == before


# Runs a batch far longer than the test waits; prints "started" once inside
# it and, on KeyboardInterrupt, "interrupted" and the threads then left.
INTERRUPTED = textwrap.dedent("""
    import os, sys, quillet
    items = [quillet.samples["english"].article] * 200_000
    results = None
    try:
        if sys.argv[1] == "many":
            print("started", flush=True)
            quillet.summarize_many(items, jobs=2)
        else:
            results = quillet.summarize_iter(iter(items), jobs=2)
            next(results)
            print("started", flush=True)
            for _ in results:
                pass
        print("finished", flush=True)
    except KeyboardInterrupt:
        # Ctrl-C may come between two next() calls: the iterator is then
        # still open until it is dropped.
        results = None
        print("interrupted", len(os.listdir("/proc/self/task")), flush=True)
""")


@pytest.mark.parametrize("call", ["many", "iter"])
def test_ctrl_c_stops_a_batch_and_drops_its_queued_work(call):
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED, call],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        assert child.stdout.readline() == b"started\n"
        time.sleep(1)
        child.send_signal(signal.SIGINT)
        # Generous: the point is that it ends long before the batch would.
        out, err = child.communicate(timeout=10)
    finally:
        child.kill()
        child.wait()
    assert (out, err) == (b"interrupted 1\n", b"")


def test_open_iterators_do_not_trouble_the_exit():
    script = textwrap.dedent("""
        import itertools, threading, quillet
        article = quillet.samples["english"].article
        kept = quillet.summarize_iter(itertools.repeat(article), jobs=3)
        next(kept)
        cycle = [quillet.summarize_iter(itertools.repeat(article), jobs=3)]
        cycle.append(cycle)
        next(cycle[0])
        started = threading.Event()

        def in_a_daemon_thread():
            results = quillet.summarize_iter(itertools.repeat(article), jobs=2)
            next(results)
            started.set()
            for _ in results:
                pass

        threading.Thread(target=in_a_daemon_thread, daemon=True).start()
        started.wait()
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=60)
    assert (done.returncode, done.stderr) == (0, b"")


def test_threads_give_the_results_of_one_thread():
    inputs = [(article, title, length_class)
              for _, title, article in corpus_articles()[:6]
              for length_class in LENGTH_CLASSES]
    alone = [quillet.summarize(*args) for args in inputs]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        assert list(pool.map(lambda args: quillet.summarize(*args), inputs)) == alone
    items = [{"title": t, "article": a, "length_class": c} for a, t, c in inputs]
    assert quillet.summarize_many(items, jobs=3) == alone
    assert quillet.summarize_many(items, jobs=1) == alone
    assert list(quillet.summarize_iter(items, jobs=1024)) == alone


def test_summary_is_immutable_and_pickles():
    summary = quillet.summarize(ARTICLE)
    with pytest.raises(AttributeError):
        summary.summary = "changed"
    with pytest.raises(AttributeError):
        summary.extra = 1
    summary.to_dict()["summary"] = "changed"
    assert summary.to_dict()["summary"] != "changed"
    copy = pickle.loads(pickle.dumps(summary))
    assert copy == summary and hash(copy) == hash(summary)
    # A result read and one not yet read are equal all the same.
    for _, title, article in corpus_articles():
        unread, read = quillet.summarize(article, title), quillet.summarize(article, title)
        assert read.sentences
        assert read == unread and hash(read) == hash(unread)
        assert pickle.dumps(read) == pickle.dumps(unread)
    assert summary.language in repr(summary)


@pytest.mark.parametrize("schema", [1, 2])
def test_results_reduce_under_every_protocol(schema):
    # __reduce__ called directly and protocols 0 and 1 go another way than
    # pickle's default protocol, one that once aborted the interpreter.
    result = quillet.summarize(ARTICLE, schema=schema)
    function, arguments, state = result.__reduce__()
    assert function(*arguments).__class__ is type(result)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(result, protocol)) == result
    assert copy.copy(result) == result and copy.deepcopy(result) == result
    stream = quillet.summarize_iter([ARTICLE])
    for reduce in (stream.__reduce__, lambda: stream.__reduce_ex__(0),
                   lambda: pickle.dumps(stream), lambda: copy.copy(stream)):
        with pytest.raises(TypeError, match="cannot pickle"):
            reduce()
    assert list(stream) == [quillet.summarize(ARTICLE)]


def test_samples_and_version_are_those_of_the_cli():
    assert set(quillet.samples) == {"initial", "chinese", "english"}
    assert run_cli("--version").decode().split() == ["quillet-cli", quillet.__version__]
    for name, sample in quillet.samples.items():
        assert sample.title and "\r" not in sample.article
