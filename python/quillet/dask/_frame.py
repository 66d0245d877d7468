"""Summaries as typed columns of a pandas DataFrame: what
quillet.dask.summarize_frame does to each partition. One summary a row, in
a plain loop on the calling thread (Dask runs the partitions in parallel);
a row costs what quillet.summarize costs, plus the reading of the first
members of its result (tens of microseconds for a news article).
"""

from __future__ import annotations

import json
import re
import sys
from json.decoder import scanstring
from typing import Any, Optional, Union

import quillet
from quillet.dask import _worker

# The columns added, and their types.
COLUMNS = {"summary": object, "language": object, "keywords": object,
           "summary_length": "int64"}

_KEYWORDS_CAPTION = "关键词："
# The status caption: "原文37字，摘要28字".
_SUMMARY_LENGTH = re.compile(r"摘要(\d+)")


# The members a row's columns come from: the first of a result's JSON text.
_LEADING = ("language", "summary", "status", "keywords")
_DECODER = json.JSONDecoder()


def leading_members(summary: quillet.Summary) -> dict:
    """The members of _LEADING of a summary. Reading a member of a Summary
    parses its whole JSON text, the sentence and term tables too (a third
    of the cost of a news article's summary); these come first in the
    text, and are read alone. Read as members if the text is otherwise."""
    text = summary.__getstate__()
    members = {}
    at = 1
    try:
        for name in _LEADING:
            key, at = scanstring(text, at + 1)
            if key != name or text[at] != ":":
                raise ValueError(key)
            members[key], at = _DECODER.raw_decode(text, at + 1)
            at += 1
    except (ValueError, IndexError):
        return {name: getattr(summary, name) for name in _LEADING}
    return members


def keywords(caption: str) -> list:
    """The keywords of a keyword caption, in its order: the terms of the
    term table it shows, each followed by a blank."""
    if caption.startswith(_KEYWORDS_CAPTION):
        caption = caption[len(_KEYWORDS_CAPTION):]
    return caption.split()


def summary_length(status: str) -> int:
    """The summary's length as a status caption gives it."""
    found = _SUMMARY_LENGTH.search(status)
    return int(found.group(1)) if found else 0


def meta(frame: Any) -> Any:
    """frame (empty) with the columns added, typed."""
    import pandas

    return frame.assign(**{name: pandas.Series([], dtype=kind, index=frame.index[:0])
                           for name, kind in COLUMNS.items()})


def summarize_partition(frame: Any, article: str, title: Optional[str],
                        length_class: Union[int, str], encoding: Optional[str]) -> Any:
    """frame with the columns of the summary of each row added."""
    import pandas

    if "distributed" in sys.modules:
        from distributed import get_worker

        try:
            get_worker()
            _worker.prepare()  # the heap of a worker process, not of the caller
        except ValueError:
            pass
    articles = frame[article].tolist()
    titles = frame[title].tolist() if title is not None else [""] * len(articles)
    classes = frame[length_class].tolist() if isinstance(length_class, str) \
        else [length_class] * len(articles)
    options = {} if encoding is None else {"encoding": encoding}
    columns: dict = {name: [] for name in COLUMNS}
    for label, text, heading, kind in zip(frame.index, articles, titles, classes):
        try:
            summary = quillet.summarize(text, heading, kind, **options)
        except (TypeError, ValueError) as e:
            raise type(e)(f"row {label!r}: {e}") from e
        members = leading_members(summary)
        columns["summary"].append(members["summary"])
        columns["language"].append(members["language"])
        columns["keywords"].append(keywords(members["keywords"]))
        columns["summary_length"].append(summary_length(members["status"]))
    return frame.assign(**{name: pandas.Series(values, index=frame.index, dtype=COLUMNS[name])
                           for name, values in columns.items()})
