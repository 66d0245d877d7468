"""python3 -m quillet: quillet-cli's common options, from the Python package.

    python3 -m quillet [-t TITLE | --title-line] [-l N] [-e ENC] [--input-format FMT]
                       [--json] [-j N] [--urls FILE] [--fetch-timeout SECONDS]
                       [--user-agent TEXT] [--ca-file FILE] [FILE | URL...]

Summarises each FILE ("-" or none: standard input) on its own and prints
what quillet-cli prints for the same options: the summary (with several
files each under a "==> FILE <==" line), or with --json one object per file.
Each file is read as quillet-cli reads it: a web page, DOCX, ODT, EPUB or
PDF as a document, found by its content and name, anything else as text
in the encoding found (or named with -e). An argument that starts with
http:// or https:// is fetched (quillet.summarize_url), and so is each
address of --urls FILE ("-": standard input; blank lines and lines starting
with "#" skipped), after the arguments.
Notes (an empty summary's reason, replaced characters, a guessed encoding)
and errors go to standard error, one line each. Exit status: 0, or 2 when a
file could not be read or was refused or a link gave no article (the others
are still summarised), or for a usage error. The full command line (--title-file, --sample,
--jsonl, the window) is quillet-cli, which comes with the Debian package.
"""

from __future__ import annotations

import argparse
import collections
import concurrent.futures
import json
import os
import sys
import typing
from typing import Iterator, Sequence

import quillet

PROGRAM = "python3 -m quillet"
FAILURE = 2

# Notes quillet-cli says on one line for a file, after its name.
_READING_CODES = ("guessed_encoding", "cut_off_input")


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="Makes an extractive summary of each Chinese or English article given, "
                    "as quillet-cli does (its common options).",
        epilog="The full command line is quillet-cli, in the Debian package quillet.")
    parser.add_argument("files", nargs="*", metavar="FILE",
                        help='the article files, each summarised on its own; "-" or none '
                             "reads standard input")
    title = parser.add_mutually_exclusive_group()
    title.add_argument("-t", "--title", default="", help="the title (default: empty)")
    title.add_argument("--title-line", action="store_true",
                       help="the first non-blank line of each article is its title and is "
                            "cut from the article")
    parser.add_argument("-l", "--length-class", type=int, default=0, choices=(-1, 0, 1, 2, 3),
                        metavar="N", help="0 to 3 as the four items of the length list "
                                          "(default 0); -1 means no item selected")
    parser.add_argument("-e", "--encoding", default="auto", metavar="ENC",
                        help="the encoding of the inputs: auto (default), utf-8, gbk, gb18030 "
                             "or utf-16; the plain output is GBK with gbk, else UTF-8")
    parser.add_argument("--input-format", default="auto", type=str.lower, metavar="FMT",
                        choices=("auto", "text", "html", "docx", "odt", "epub", "pdf"),
                        help="what the files are: auto (default: a web page, DOCX, ODT, EPUB "
                             "or PDF by content and name, else text), text, html, docx, odt, "
                             "epub or pdf")
    parser.add_argument("--json", action="store_true",
                        help="print one JSON object instead of the summary")
    parser.add_argument("-j", "--jobs", type=int, default=None, metavar="N",
                        help="the number of articles summarised at once (default: one per core)")
    parser.add_argument("--urls", metavar="FILE",
                        help='a file of http(s) addresses, one a line ("-" for standard '
                             "input), each fetched and summarised as one article, in order, "
                             "after the FILEs")
    parser.add_argument("--fetch-timeout", type=int, default=30, metavar="SECONDS",
                        help="seconds that fetching one address may take (default 30)")
    parser.add_argument("--user-agent", metavar="TEXT",
                        help="the User-Agent sent with fetches (default: Quillet/VERSION "
                             "(+https://quillet.org/))")
    parser.add_argument("--ca-file", metavar="FILE",
                        help="the certificates that https addresses are checked against "
                             "(default: the system's)")
    parser.add_argument("--version", action="version",
                        version=f"{PROGRAM} {quillet.__version__}")
    return parser


def _name(path: str) -> str:
    return "standard input" if path == "-" else path


def _is_link(path: str) -> bool:
    return path[:8].lower().startswith(("http://", "https://"))


class _Refusal(typing.NamedTuple):
    """Why an input gave no result: the message without the input's name,
    and for a link the code of its FetchError."""
    message: str
    code: str | None = None


def _read_url_list(path: str) -> list[str]:
    """The addresses of the file at path, one a line, as quillet-cli reads
    them: blank lines and lines starting with "#" skipped."""
    lines = _read(path).split(b"\n")
    urls = [line.strip(b" \t\r").decode("utf-8", "surrogateescape") for line in lines]
    return [url for url in urls if url and not url.startswith("#")]


def _read(path: str) -> bytes:
    if path == "-":
        return sys.stdin.buffer.read()
    with open(path, "rb") as f:
        return f.read()


def _fetch(url: str, options: argparse.Namespace) -> quillet.Summary | _Refusal:
    """The result of the article the link url names, or why none came."""
    try:
        return quillet.summarize_url(url, "" if options.title_line else options.title,
                                     options.length_class, timeout=options.fetch_timeout,
                                     title_line=options.title_line,
                                     user_agent=options.user_agent, ca_file=options.ca_file)
    except quillet.FetchError as error:
        # str() is "URL: message", as quillet-cli says it.
        message = str(error)
        return _Refusal(message.removeprefix(f"{url}: "), error.code)


def _summarize(path: str, options: argparse.Namespace) -> quillet.Summary | _Refusal:
    """The result of the file or link at path, or why it was refused
    (without the file's name)."""
    if _is_link(path):
        return _fetch(path, options)
    try:
        article = _read(path)
    except OSError as error:
        return _Refusal(error.strerror or str(error))
    try:
        return quillet.summarize(article, "" if options.title_line else options.title,
                                 options.length_class, options.encoding,
                                 input_format=options.input_format,
                                 name="" if path == "-" else path,  # standard input has no name
                                 title_line=options.title_line)
    except (TypeError, ValueError) as error:
        # "article: reason": the file's name stands for "article".
        message = str(error)
        return _Refusal(message.partition(": ")[2] or message)


def _results(paths: Sequence[str], options: argparse.Namespace) -> Iterator:
    """The outcomes of _summarize for the files at paths, in order, on
    options.jobs threads (the GIL is released during each run), a few files
    ahead of the one handed back. Leaving early drops the files not
    started."""
    jobs = options.jobs or os.cpu_count() or 1
    files = iter(paths)
    pending: collections.deque = collections.deque()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        try:
            while True:
                while len(pending) < 4 * jobs and (path := next(files, None)) is not None:
                    pending.append(pool.submit(_summarize, path, options))
                if not pending:
                    return
                yield pending.popleft().result()
        finally:
            for future in pending:
                future.cancel()


def _cli_object(result: quillet.Summary) -> dict:
    """The object quillet-cli --json prints: the result without the
    members only the module gives."""
    d = result.to_dict()
    for member in ("replaced", "encoding", "notes"):
        d.pop(member, None)
    return d


def _dump(value: dict) -> str:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def _note_lines(name: str, notes: list[dict], several: bool) -> list[str]:
    """The lines quillet-cli gives for a file's notes, in its order."""
    reading = [n["message"] for n in notes if n["code"] in _READING_CODES]
    lines = [f"{name}: " + "; ".join(reading)] if reading else []
    for note in notes:
        if note["code"] in _READING_CODES:
            continue
        if note["code"] == "replaced_characters" and not several:
            lines.append(note["message"])
        else:
            lines.append(f"{name}: {note['message']}")
    return lines


def main(argv: Sequence[str] | None = None) -> int:
    options = _parser().parse_args(argv)
    paths = options.files or ([] if options.urls else ["-"])
    if paths.count("-") + (options.urls == "-") > 1:
        _parser().error('"-" (standard input) can be given only once')
    if not 1 <= options.fetch_timeout <= 3600:
        _parser().error(f"--fetch-timeout must be between 1 and 3600, not {options.fetch_timeout}")
    out = sys.stdout.buffer
    failed = False
    header_written = False

    def complain(line: str) -> None:
        sys.stderr.write(f"{PROGRAM}: {line}\n")
        sys.stderr.flush()

    if options.jobs is not None and not 1 <= options.jobs <= 1024:
        _parser().error(f"jobs must be between 1 and 1024, not {options.jobs}")
    try:
        # An empty article, to check the encoding's name before any file.
        quillet.summarize(b"", encoding=options.encoding)
    except ValueError as error:
        _parser().error(str(error))
    if options.urls is not None:
        try:
            paths += _read_url_list(options.urls)
        except OSError as error:
            complain(f"{_name(options.urls)}: {error.strerror or error}")
            return FAILURE
    several = len(paths) > 1
    for path, result in zip(paths, _results(paths, options)):
        name = _name(path)
        if isinstance(result, _Refusal):
            failed = True
            complain(f"{name}: {result.message}")
            if several and options.json:
                refusal = ({"url": path, "error": result.message, "code": result.code}
                           if result.code is not None else {"file": path, "error": result.message})
                out.write((_dump(refusal) + "\n").encode())
            continue
        for line in _note_lines(name, result.notes, several):
            complain(line)
        if options.json:
            obj = _cli_object(result)
            # A link's object starts with its "url" and "final_url".
            text = _dump({"file": path, **obj} if several and not _is_link(path) else obj) + "\n"
            out.write(text.encode())
        else:
            if several:
                separator = "\n" if header_written else ""
                out.write(f"{separator}==> {name} <==\n".encode())
                header_written = True
            summary = result.summary.replace("\r\n", "\n") + "\n"
            gbk = options.encoding.lower() in ("gbk", "cp936")
            out.write(summary.encode("gbk", "replace") if gbk else summary.encode())
        out.flush()
    return FAILURE if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.stderr.write(f"{PROGRAM}: interrupted\n")
        sys.exit(130)
    except BrokenPipeError:
        sys.exit(FAILURE)
