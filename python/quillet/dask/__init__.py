"""Quillet batches on a Dask cluster (Debian's python3-distributed).

Three ways in:

* :func:`summarize_bag` maps a Dask bag of JSON lines (or of dicts) to the
  result lines that ``quillet-cli --jsonl`` writes for them, numbered by
  their place in the bag.
* :func:`summarize_frame` adds the columns summary, language, keywords and
  summary_length to a ``dask.dataframe.DataFrame``.
* :func:`summarize_files` and :func:`summarize_shared` (what ``python3 -m
  quillet.dask`` runs, without and with ``--shared``) summarise JSON-lines
  files on the cluster of a ``distributed.Client`` and write, for each,
  exactly the bytes ``quillet-cli --jsonl`` writes. The first sends the
  lines from the calling process, so the workers need no shared file
  system; with the second the workers read the inputs and write the
  outputs themselves, and the calling process sends only the plan.

The file functions never write over an input: an output that is (or
resolves to) one, or two inputs with one output, raise OverwriteError
before any work. An output appears under its name only when complete:
until then what is done of OUTPUT waits in the folder OUTPUT.parts, where a
run with resume=True finds it and goes on from there (ResumeError if the
input changed since or the options differ; a ResumeWarning says what is
discarded or made again). Ctrl-C raises Interrupted, which tells what is
kept. The scheduler reruns the work of a worker that dies, and each piece
of output is written once, so no line is lost or doubled.

Every worker needs the package quillet installed (or on its PYTHONPATH).
"""

from __future__ import annotations

import collections
import contextlib
import json
import operator
import os
import sys
import time
from typing import TYPE_CHECKING, Any, Iterable, Iterator, Optional, Sequence, Union

from quillet import _quillet
from quillet.dask import _lines, _paths, _shared, _worker
from quillet.dask._lines import ResumeError, ResumeWarning
from quillet.dask._paths import OverwriteError

if TYPE_CHECKING:
    import dask.bag
    import dask.dataframe

# dask and distributed are imported where they are used, so that a command
# that stops at a usage error does not wait for them.

__all__ = [
    "Interrupted",
    "OverwriteError",
    "ResumeError",
    "ResumeWarning",
    "summarize_bag",
    "summarize_files",
    "summarize_frame",
    "summarize_shared",
]

# A path as the file functions take it.
PathArg = Union[str, "os.PathLike[str]"]

# How often a block is sent before its failure ends the run: a worker that
# dies takes the blocks it holds with it, which are sent again.
CHUNK_ATTEMPTS = 3


def _check_length_class(length_class: Any) -> int:
    """length_class as an int: any integer type (numpy's too) will do."""
    if isinstance(length_class, bool):
        raise TypeError("length_class must be an int, not bool")
    try:
        value = operator.index(length_class)
    except TypeError:
        raise TypeError(
            f"length_class must be an int, not {type(length_class).__name__}") from None
    if not -1 <= value <= 3:
        raise ValueError(f"length_class must be -1, 0, 1, 2 or 3, not {value}")
    return value


def _current_client(client: Any) -> Any:
    """client, or the current one if it is None."""
    if client is not None:
        return client
    from distributed import get_client

    try:
        return get_client()
    except ValueError:
        raise ValueError("no Dask client: pass client= or start a distributed.Client"
                         ) from None


def _checked_paths(inputs: Any, outputs: Any, length_class: Any, resume: bool, shared: bool,
                   **sizes: int) -> tuple[list[str], list[str], int]:
    """The paths and length class of a run over files, checked before any
    work: raises TypeError or ValueError for wrong arguments (each of sizes
    must be 1 or more), OverwriteError for an output that would overwrite
    an input or be shared by two, ResumeError for work that resume cannot
    continue."""
    inputs = _paths.as_paths(inputs, "inputs")
    outputs = _paths.as_paths(outputs, "outputs")
    if len(inputs) != len(outputs):
        raise ValueError(f"inputs and outputs must be of the same length, not "
                         f"{len(inputs)} and {len(outputs)}")
    length_class = _check_length_class(length_class)
    for name, size in sizes.items():
        if size < 1:
            raise ValueError(f"{name} must be 1 or more, not {size}")
    _paths.check(inputs, outputs)
    for path, output in zip(inputs, outputs):
        if shared:
            _shared.check_resume(path, output, length_class, resume)
        else:
            _lines.kept_plan(_local(), output, _send_plan(path, length_class), resume)
    return inputs, outputs, length_class


class Interrupted(KeyboardInterrupt):
    """Ctrl-C stopped a run over files; what it finished is kept, and a run
    with resume=True does the rest. kept and total count result lines."""

    def __init__(self, kept: int, total: int):
        super().__init__(kept, total)
        self.kept = kept
        self.total = total

    def __str__(self) -> str:
        return (f"interrupted: {self.kept} of {self.total} lines kept; "
                "call again with resume=True to finish")


def _interrupted(inputs: Sequence[str], outputs: Sequence[str]) -> Interrupted:
    """What a run that was stopped kept, counted on disk as a resume will
    find it: every line of a complete output, the finished lines of one in
    the making. Reads the inputs and the unfinished outputs once."""
    import fsspec.core

    kept = total = 0
    for path, output in zip(inputs, outputs):
        fs, where = fsspec.core.url_to_fs(output)
        in_fs, in_path = fsspec.core.url_to_fs(path)
        lines = _shared.count_lines(path, 0, in_fs.size(in_path))
        total += lines
        folder = _lines.parts_folder(where)
        if fs.exists(folder):
            kept += min(_lines.finished_lines(fs, folder), lines)
        elif fs.exists(where):
            kept += lines
    return Interrupted(kept, total)


def _element_line(element: Any) -> Union[str, bytes, None]:
    """The JSON line an element of a bag stands for; None if there is none."""
    if isinstance(element, (str, bytes)):
        return element
    if isinstance(element, dict):
        try:
            return json.dumps(element, ensure_ascii=False, allow_nan=False)
        except (TypeError, ValueError):
            return None
    return None


def _summarize_partition(elements: Iterable, first_number: int, length_class: int) -> tuple:
    """(the result lines of a partition's elements, each ending in LF, as
    one bytes object, numbered from first_number; their count; the line of
    the first element as the bag's first if it starts with a byte order
    mark and first_number is not 1, else None). One call summarises them
    all, with the GIL released."""
    _worker.prepare()
    lines = [e if isinstance(e, (str, bytes)) else _element_line(e) for e in elements]
    block = _quillet._jsonl_elements(lines, first_number, length_class)
    first_line = None
    if first_number != 1 and lines and _starts_with_bom(lines[0]):
        first_line = _quillet._renumbered_lines(
            _quillet._jsonl_elements(lines[:1], 1, length_class), 1, 1)[0]
    return block, len(lines), first_line


# The lines of a partition after the first are summarised before the number
# of their first line is known (the count of the lines before it), numbered
# from this stand-in, and renumbered once it is. Not 1: the first line of
# the bag alone loses a byte order mark.
_STAND_IN_FIRST = 2


def _starts_with_bom(line: Union[str, bytes, None]) -> bool:
    return (isinstance(line, str) and line.startswith("\ufeff")) or (
        isinstance(line, bytes) and line.startswith(b"\xef\xbb\xbf"))


def _line_count(summary: tuple) -> int:
    return summary[1]


def _numbered(summary: tuple, from_number: int, first_number: int) -> list:
    """The lines of _summarize_partition, numbered from from_number there,
    as a list of str numbered from first_number."""
    block, _, first_line = summary
    lines = _quillet._renumbered_lines(block, from_number, first_number)
    if first_number == 1 and first_line is not None:
        lines[0] = first_line
    return lines


def summarize_bag(bag: dask.bag.Bag, length_class: int = 0) -> dask.bag.Bag:
    """Maps a bag of JSON lines to a bag of result lines.

    Each element is one input line as ``quillet-cli --jsonl`` reads it (a
    str or bytes, with or without its final LF, as ``dask.bag.read_text``
    gives them) or a dict, taken as the JSON object it would be written as.
    The result, in the same order, is the text of the line that
    ``quillet-cli --jsonl`` writes for it (without its LF), numbered by the
    element's place in the bag from 1; an element that is broken (not JSON,
    no "article", not a str, bytes or dict, ...) gives its error line;
    ``.map(json.loads)`` makes dicts of them. length_class is the class of
    elements without one (quillet-cli -l). Give ``read_text``
    ``linedelimiter="\\n"`` to cut lines where quillet-cli does: by default
    it also ends a line at a lone CR, and cuts lines half again as slowly.

    Nothing is computed at the call, and each partition is read once: its
    elements are summarised as it is made, in one call, their lines
    numbered as if the partition came first; once the partitions before it
    are counted (a chain of small tasks that carries only numbers between
    the workers), its lines are given their numbers in the bag.
    """
    import dask.bag
    from dask.base import tokenize
    from dask.highlevelgraph import HighLevelGraph

    if not isinstance(bag, dask.bag.Bag):
        raise TypeError(f"summarize_bag takes a dask.bag.Bag, not {type(bag).__name__}"
                        " (dask.bag.from_sequence or dask.bag.read_text make one)")
    length_class = _check_length_class(length_class)
    token = tokenize(bag, length_class)
    name = "quillet-summarize-" + token
    unnumbered = "quillet-unnumbered-" + token
    counts = "quillet-count-" + token
    firsts = "quillet-first-" + token
    layer: dict = {(firsts, 0): 1}
    for index in range(bag.npartitions):
        stand_in = _STAND_IN_FIRST if index else 1
        layer[(unnumbered, index)] = (_summarize_partition, (bag.name, index), stand_in,
                                      length_class)
        layer[(name, index)] = (_numbered, (unnumbered, index), stand_in, (firsts, index))
        if index + 1 < bag.npartitions:
            # first_{i+1} = first_i + count_i: it has two inputs, so neither
            # count is fused into it and each runs where its lines are.
            layer[(counts, index)] = (_line_count, (unnumbered, index))
            layer[(firsts, index + 1)] = (operator.add, (firsts, index), (counts, index))
    graph = HighLevelGraph.from_collections(name, layer, dependencies=[bag])
    return dask.bag.Bag(graph, name, bag.npartitions)


# --- files ------------------------------------------------------------------


def _blocks(paths: Sequence[str], skips: Sequence[Optional[int]], block_bytes: int
            ) -> Iterator[tuple[int, int, int, bytes, tuple, int]]:
    """(file index, number of the first line, number of lines, the block of
    lines, its lines too long to keep, input bytes it stands for) for every
    block of every file, in order (see _lines.blocks), but for the first
    skips[i] lines of file i (all of it if None)."""
    for index, (path, skip) in enumerate(zip(paths, skips)):
        if skip is None:
            continue
        first = skip + 1
        with open(path, "rb") as f:
            _lines.skip_lines(f, skip)
            for block in _lines.blocks(f, block_bytes=block_bytes):
                count = _lines.lines_in(block)
                yield index, first, count, *block
                first += count


def _summarize_block(block: bytes, too_long: tuple, first_number: int,
                     length_class: int) -> bytes:
    """The task a worker runs: the result lines of a block, LF-terminated.
    The block travels as one bytes object, which the cluster sends as it
    is, rather than as a list of lines that it would pickle one by one."""
    _worker.prepare()
    return _quillet._jsonl_block(block, too_long, first_number, length_class)[0]


class _Progress:
    """Dask's text progress bar on standard error, fed with the bytes of
    input whose results are written: the tasks come and go while the run
    goes on, so the bar counts them here rather than by the keys the
    scheduler holds at one time."""

    def __init__(self, client: Any):
        from distributed.diagnostics.progressbar import TextProgressBar

        self._bar = TextProgressBar(
            [], scheduler=client.scheduler.address, loop=client.loop, start=False
        )

    def show(self, done: int, total: int) -> None:
        with contextlib.redirect_stdout(sys.stderr):
            self._bar._draw_bar(remaining=total - min(done, total), all=total)

    def close(self) -> None:
        with contextlib.redirect_stdout(sys.stderr):
            self._bar._draw_stop()


def _local():
    import fsspec

    return fsspec.filesystem("file")


def _lines_kept(partial: str) -> int:
    """Cuts the partial output at partial after its last LF (a result line
    the run died writing goes) and returns the lines left."""
    count = 0
    with open(partial, "r+b") as f:
        end = 0
        position = 0
        while True:
            piece = f.read(4 << 20)
            if not piece:
                break
            last = piece.rfind(b"\n")
            if last >= 0:
                count += piece.count(b"\n")
                end = position + last + 1
            position += len(piece)
        f.truncate(end)
    return count


def _send_plan(path: str, length_class: int) -> dict:
    """The plan of a run that sends the lines of path: what a resume must
    find the same."""
    status = os.stat(path)
    return {"mode": "send", "input": os.path.abspath(path), "size": status.st_size,
            "mtime": status.st_mtime_ns, "length_class": length_class}


def _resume_point(path: str, output: str, length_class: int, resume: bool) -> Optional[int]:
    """The lines of path whose results are kept from an earlier run, or None
    if its output is complete; readies the parts folder of output."""
    fs = _local()
    if _lines.finished(fs, output, resume, path):
        return None
    if _lines.start_folder(fs, output, _send_plan(path, length_class), resume) is None:
        return 0
    partial = _partial(output)
    return _lines_kept(partial) if os.path.exists(partial) else 0


def _partial(output: str) -> str:
    return os.path.join(_lines.parts_folder(output), _lines.PARTIAL_NAME)


class _Outputs:
    """The partial outputs, opened one after the other as results reach
    them, each given its final name once complete (an input without lines,
    or without lines left, gets its output all the same)."""

    def __init__(self, paths: Sequence[str], skips: Sequence[Optional[int]]):
        self._paths = paths
        self._skips = skips
        self._index = -1
        self._file: Optional[Any] = None

    def file(self, index: int) -> Any:
        while self._index < index:
            self._finish()
            self._index += 1
            if self._skips[self._index] is not None:
                self._file = open(_partial(self._paths[self._index]), "ab")
        return self._file

    def finish(self) -> None:
        self.file(len(self._paths) - 1)
        self._finish()

    def _finish(self) -> None:
        if self._file is not None:
            self._file.close()
            self._file = None
            output = self._paths[self._index]
            _lines.finish_output(_local(), _partial(output), output)

    def close(self) -> None:
        if self._file is not None:
            self._file.close()
            self._file = None


def summarize_files(
    inputs: Union[PathArg, Sequence[PathArg]],
    outputs: Union[PathArg, Sequence[PathArg]],
    client: Any = None,
    length_class: int = 0,
    progress: bool = False,
    in_flight: Optional[int] = None,
    resume: bool = False,
    block_bytes: int = _lines.BLOCK_BYTES,
) -> int:
    """Summarises JSON-lines files on a Dask cluster, sending their lines
    from here; returns the lines written.

    inputs and outputs are each a path (str or os.PathLike) or a sequence of
    them. For each input, the output of the same place gets exactly the
    bytes that ``quillet-cli --jsonl -l length_class INPUT`` writes, under
    its name only once complete: until then the results wait in
    OUTPUT.parts. Before any work, raises OverwriteError if an output is
    (or resolves to) an input, or two inputs have the same output.

    resume keeps what an earlier run left in OUTPUT.parts and outputs it
    completed, and summarises only the rest; it raises ResumeError if that
    work was made from an input that has changed since, or with another
    length_class, and makes again a complete output older than its input.
    Without resume, the finished lines of an earlier run are discarded.
    Either is told by a ResumeWarning.

    client is a ``distributed.Client`` (default: the current one). The lines
    go in blocks of about block_bytes (a single line may make one longer),
    at most in_flight of them (default: three per worker thread, at least
    four) on the cluster at a time, each scattered to a worker as data
    rather than put in the task. progress draws Dask's progress bar on
    standard error. Ctrl-C raises Interrupted (a KeyboardInterrupt), which
    tells the lines kept. Raises OSError when an input cannot be read or an
    output written, and what the cluster raises when a block fails for good
    (for instance a block that killed several workers in turn, or a lost
    scheduler).
    """
    inputs, outputs, length_class = _checked_paths(
        inputs, outputs, length_class, resume, shared=False, block_bytes=block_bytes)
    client = _current_client(client)
    try:
        return _send_files(inputs, outputs, client, length_class, progress, in_flight,
                           resume, block_bytes)
    except Interrupted:
        raise
    except KeyboardInterrupt:
        raise _interrupted(inputs, outputs) from None


def _send_files(inputs: Sequence[str], outputs: Sequence[str], client: Any,
                length_class: int, progress: bool, in_flight: Optional[int], resume: bool,
                block_bytes: int) -> int:
    """summarize_files, its arguments checked."""
    if in_flight is None:
        threads = sum(client.nthreads().values())
        in_flight = max(4, 3 * threads)

    skips = [_resume_point(i, o, length_class, resume) for i, o in zip(inputs, outputs)]
    total = sum(os.path.getsize(p) for p, skip in zip(inputs, skips) if skip is not None)
    bar = _Progress(client) if progress else None
    out = _Outputs(outputs, skips)
    pending: collections.deque = collections.deque()
    written = 0
    done = 0

    def submit(chunk: tuple) -> Any:
        _, first, _, block, too_long, _ = chunk
        # The worker a block is sent to may have died a moment ago, before
        # the scheduler knows: it is sent again, after a pause in which the
        # scheduler learns of it.
        for attempt in range(CHUNK_ATTEMPTS):
            try:
                data = client.scatter(block, hash=False)
                break
            except OSError:
                if client.status != "running" or attempt == CHUNK_ATTEMPTS - 1:
                    raise
                time.sleep(0.5 * (attempt + 1))
        return client.submit(_summarize_block, data, too_long, first, length_class,
                             pure=False)

    def result(chunk: tuple, future: Any) -> bytes:
        # Scattered data lives on one worker only: if that worker dies, the
        # block is sent again (the scheduler reruns only what it can
        # recompute). A block that fails too often, or a lost scheduler,
        # ends the run.
        for attempt in range(CHUNK_ATTEMPTS):
            try:
                return future.result()
            except Exception:
                if client.status != "running" or attempt == CHUNK_ATTEMPTS - 1:
                    raise
                future = submit(chunk)
        raise AssertionError("unreachable")

    def write_oldest() -> None:
        nonlocal written, done
        chunk, future = pending.popleft()
        index, _, count, _, _, size = chunk
        f = out.file(index)
        f.write(result(chunk, future))
        f.flush()
        written += count
        done += size
        if bar is not None:
            bar.show(done, total)

    try:
        for chunk in _blocks(inputs, skips, block_bytes):
            if len(pending) >= in_flight:
                write_oldest()
            pending.append((chunk, submit(chunk)))
        while pending:
            write_oldest()
        out.finish()
    finally:
        out.close()
        if pending and client.status == "running":
            # Best effort: the error that ended the run is the one to tell.
            with contextlib.suppress(Exception):
                client.cancel([future for _, future in pending])
        if bar is not None:
            bar.close()
    return written


def summarize_shared(
    inputs: Union[PathArg, Sequence[PathArg]],
    outputs: Union[PathArg, Sequence[PathArg]],
    client: Any = None,
    length_class: int = 0,
    progress: bool = False,
    resume: bool = False,
    range_bytes: int = _shared.RANGE_BYTES,
) -> int:
    """Summarises JSON-lines files that every worker can reach, the workers
    reading the inputs and writing the outputs themselves; returns the lines
    written in this run.

    inputs and outputs are each a path (str or os.PathLike) or an fsspec
    URL, or a sequence of them: paths of a folder that every worker and
    this process share, or URLs. Each input is cut into byte ranges of
    about range_bytes at line breaks; a worker summarises a range into a
    part in OUTPUT.parts, and the parts are joined in order into OUTPUT (a
    local one while the others are made, by appends): exactly the bytes
    that ``quillet-cli --jsonl -l length_class INPUT`` writes (lines
    numbered per input). Here only the plan is made: a few hundred bytes a
    range. resume keeps the parts (and complete outputs) of an earlier run
    over the same inputs with the same length_class, in that run's ranges.
    client, progress, resume, Ctrl-C and the errors are as for
    :func:`summarize_files`.
    """
    inputs, outputs, length_class = _checked_paths(
        inputs, outputs, length_class, resume, shared=True, range_bytes=range_bytes)
    client = _current_client(client)
    bar = _Progress(client) if progress else None
    try:
        return _shared.summarize_shared(
            inputs, outputs, client, length_class, resume,
            bar.show if bar is not None else None, range_bytes)
    except Interrupted:
        raise
    except KeyboardInterrupt:
        raise _interrupted(inputs, outputs) from None
    finally:
        if bar is not None:
            bar.close()


# --- data frames --------------------------------------------------------------


def summarize_frame(
    frame: dask.dataframe.DataFrame,
    article: str = "article",
    title: Optional[str] = None,
    length_class: Union[int, str] = 0,
    *,
    encoding: Optional[str] = None,
    errors: str = "return",
) -> dask.dataframe.DataFrame:
    """Adds to a ``dask.dataframe.DataFrame`` the summary of each row, lazily:
    :func:`quillet.summarize_frame` on each partition.

    The frame returned has the frame's columns and the four typed columns
    of :func:`quillet.summarize_frame` (summary, language, keywords,
    summary_length); article, title, length_class, encoding and errors are
    as there. Each partition is summarised in one pass, a row at a time on
    the thread Dask gives it (with the GIL released during each summary):
    as fast as :func:`quillet.summarize_iter` on one job per thread. The
    column names are checked here; the rows when computed.
    """
    import quillet
    from quillet.dask import _frame

    missing = [name for name in (article, title,
                                 length_class if isinstance(length_class, str) else None)
               if name is not None and name not in frame.columns]
    if missing:
        raise KeyError(f"no column {missing[0]!r} in the frame")
    if not isinstance(length_class, str):
        length_class = _check_length_class(length_class)
    meta = quillet.summarize_frame(frame._meta, article, title, length_class, jobs=1,
                                   encoding=encoding, errors=errors)
    return frame.map_partitions(_frame.summarize_partition, article, title, length_class,
                                encoding, errors, meta=meta)
