"""Quillet: an extractive summary of one Chinese or English article.

    >>> import quillet
    >>> s = quillet.summarize(article, title="...", length_class=1)
    >>> s.summary, s.language, s.to_dict()

The pipeline is the C++ of quillet-cli, so a Summary holds exactly what
``quillet-cli --json`` prints for the same input, and :func:`jsonl_line`
gives exactly the line ``quillet-cli --jsonl`` writes. Batches run on
threads with :func:`summarize_many` (a list) or :func:`summarize_iter` (a
stream of any length), and on a Dask cluster with :mod:`quillet.dask`.
"""

import types
import typing
from collections.abc import Iterable, Mapping

from quillet._quillet import (
    MAX_INPUT_BYTES as MAX_INPUT_BYTES,
    Summary as Summary,
    _SummaryIterator,
    __version__ as __version__,
)
from quillet import _quillet

# Where users find it, so that help(), signatures and pickles name it so.
Summary.__module__ = __name__

# The functions below give the extension's functions, which take any object
# and check it themselves (the errors name the argument), their types and
# docstrings. They cost one Python call more per call, well under a
# microsecond, and nothing per item of a batch.


def summarize(article: str | bytes, title: str | bytes = "", length_class: int = 0,
              input_format: str = "text") -> Summary:
    """Summarizes one article and returns a Summary.

    input_format "text" (the default) takes article as text, never sniffed.
    Any other ("auto", "html", "docx", "odt", "epub" or "pdf") takes article
    as the bytes of a file and reads it as quillet-cli reads that file: its
    main text, and its title unless title is given ("auto" finds the format
    from the content; plain text found so is taken as GBK bytes are). The
    result then also has "format" and "title" in its JSON text.

    article and title are str (taken as quillet-cli takes UTF-8 input: every
    line break becomes CR LF, a character GBK cannot hold becomes "?") or
    bytes (GBK, as quillet-cli -e gbk). length_class is -1 (none selected)
    or 0..3. Raises TypeError for an argument of another type, ValueError for
    a length_class out of range, a text holding NUL, a str holding a lone
    surrogate, or a text over 16 MiB. The GIL is released during the run.
    """
    return _quillet.summarize(article, title, length_class, input_format)


def summarize_many(
    items: Iterable[str | bytes | Mapping[str, typing.Any]],
    jobs: int | None = None,
    length_class: int = 0,
) -> list[Summary | Exception]:
    """Summarizes many articles on jobs threads and returns a list in input order.

    Each item is a dict {"article", "title", "length_class", "title_line"}
    (only "article" is required; other keys are ignored) or an article as
    str or bytes. "title_line": True takes the title from the article's
    first non-blank line, as quillet-cli --title-line does; such an item may
    not have a "title". length_class is the class of items without one;
    jobs is from 1 to 1024, the calling thread one of them, and defaults to
    one per core. An item that is wrong (another type, no "article", a
    member of the wrong type or value, a NUL character, over 16 MiB) gives,
    in its place, the TypeError or ValueError that summarize would raise for
    it, as an exception object, not raised; the other items are summarized
    all the same. Items are read a few per job ahead of the work, and the
    GIL is released while they run. Ctrl-C raises KeyboardInterrupt within
    moments: the items not yet started are dropped.
    """
    return _quillet.summarize_many(items, jobs, length_class)


def summarize_iter(
    items: Iterable[str | bytes | Mapping[str, typing.Any]],
    jobs: int | None = None,
    length_class: int = 0,
) -> _SummaryIterator:
    """Summarizes articles as summarize_many does and yields the results in
    input order as they come.

    items may be any iterable, an endless one too: it is read lazily on the
    calling thread, a few items per job ahead of the result yielded, so
    memory does not grow with the number of items. Items and results are
    those of summarize_many; an exception raised by items comes in the
    place of the item it kept from being read. The calling thread runs items
    only while it waits in next(). Leaving the loop early, close(), Ctrl-C or
    an error stops the work: the items not yet started are dropped. Wrong
    arguments raise TypeError or ValueError at the call.
    """
    return _quillet.summarize_iter(items, jobs, length_class)


def jsonl_line(line: str | bytes, number: int, length_class: int = 0) -> str:
    """The result line that quillet-cli --jsonl writes for one input line.

    line is the input line as str or bytes (one final LF is dropped); number
    is its line number, from 1; length_class is the class of a line without
    one (quillet-cli -l). Returns the text without a line break; a broken
    line gives its error line, as in the batch.
    """
    return _quillet.jsonl_line(line, number, length_class)


class Sample(typing.NamedTuple):
    """A built-in sample: its title and its article (line breaks LF)."""

    title: str
    article: str


samples: typing.Mapping[str, Sample] = types.MappingProxyType(
    {name: Sample(*texts) for name, texts in _quillet._samples().items()}
)
"""The built-in samples by name: "initial" (the article the window opens
with), "chinese" and "english"; the same texts as ``quillet-cli --sample``."""

__all__ = [
    "MAX_INPUT_BYTES",
    "Sample",
    "Summary",
    "jsonl_line",
    "samples",
    "summarize",
    "summarize_iter",
    "summarize_many",
]
