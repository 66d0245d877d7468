"""The batch where the data lives: the workers read byte ranges of inputs
that all of them reach (a shared folder, or any fsspec URL), summarise them
and write the parts of the outputs; the submitting process sends only the
plan, some hundred bytes a range, and waits.

A range [start, end) of a file owns the lines that start in it. Costs, on
the workers: one extra read of every input (a count of the lines of each
range, so that each knows the number of its first line; kept in the plan,
so a resume does not count again) and one copy of every output (the join
of its parts). A worker holds one chunk of lines and its results at a time.
"""

from __future__ import annotations

import io
import os
import shutil
import uuid
from typing import Any, BinaryIO, Callable, Optional, Sequence

from quillet import _quillet
from quillet.dask import _lines

# The bytes of input a range spans, but for the last of a file: enough
# ranges to share a large input evenly among the workers (a worker ends at
# most one range after another), few enough that the cost of a task, of a
# part file and of a round of the join is small.
RANGE_BYTES = 16 << 20

_COUNT_PIECE = 4 << 20


def _filesystem(url: str) -> tuple[Any, str]:
    import fsspec.core

    return fsspec.core.url_to_fs(url)


def _is_local(fs: Any) -> bool:
    protocols = fs.protocol if isinstance(fs.protocol, (tuple, list)) else (fs.protocol,)
    return "file" in protocols


def _open_input(url: str) -> BinaryIO:
    """The input at url, buffered for reading lines: a local file as the
    interpreter opens it, one of another file system under a reader that
    spares its line reading a call per byte."""
    fs, path = _filesystem(url)
    if _is_local(fs):
        return open(path, "rb")
    return io.BufferedReader(fs.open(path, "rb"), 1 << 20)


def _append_file(source: BinaryIO, out: BinaryIO) -> None:
    """Appends the rest of source to out. Between two files of one local
    file system the kernel copies (copy_file_range: about eight times as
    fast as a copy through this process, and no copy at all where the file
    system shares blocks); elsewhere the bytes pass through here."""
    try:
        source_fd, out_fd = source.fileno(), out.fileno()
    except (AttributeError, OSError, io.UnsupportedOperation):
        shutil.copyfileobj(source, out, 1 << 20)
        return
    out.flush()
    try:
        while os.copy_file_range(source_fd, out_fd, 1 << 30) > 0:
            pass
    except OSError:  # another file system, or a kernel without the call
        shutil.copyfileobj(source, out, 1 << 20)


def range_bounds(size: int, range_bytes: int) -> list[tuple[int, int]]:
    """The ranges of a file of size bytes (none for an empty file)."""
    return [(start, min(start + range_bytes, size)) for start in range(0, size, range_bytes)]


def count_lines(url: str, start: int, end: int) -> int:
    """The lines of the file at url that start in [start, end): a line
    starts at 0 and after each LF that is not the file's last byte."""
    count = 1 if start == 0 else 0
    with _open_input(url) as f:
        position = max(start - 1, 0)
        f.seek(position)
        while position < end - 1:
            piece = f.read(min(_COUNT_PIECE, end - 1 - position))
            if not piece:
                break
            count += piece.count(b"\n")
            position += len(piece)
    return count


def _range_lines(f: BinaryIO, start: int, end: int):
    """The lines (as _lines.read_lines gives them) that start in [start, end)."""
    position = start
    if start > 0:
        f.seek(start - 1)
        _, taken = _lines.skip_line(f)
        position = start - 1 + taken
    else:
        f.seek(0)
    for line, taken in _lines.read_lines(f):
        if position >= end:
            return
        yield line, taken
        position += taken


def summarize_range(url: str, start: int, end: int, first_number: int,
                    length_class: int, part: str) -> int:
    """The task that makes a part: summarises the lines that start in
    [start, end) of the input at url, numbered from first_number, into the
    file part, written under a temporary name and renamed once whole (a
    rerun of the task writes the same bytes). Returns the lines written."""
    fs, part_path = _filesystem(part)
    temporary = f"{part_path}.tmp-{uuid.uuid4().hex}"
    number = first_number
    with _open_input(url) as f, fs.open(temporary, "wb") as out:
        for chunk, _ in _lines.chunks(_range_lines(f, start, end)):
            out.write(_quillet._jsonl_chunk(chunk, number, length_class))
            number += len(chunk)
    fs.mv(temporary, part_path)
    return number - first_number


def join_parts(parts: Sequence[str], output: str) -> int:
    """The task that ends an output: copies its parts in order into one file
    in its parts folder and renames it to output. Returns output's size."""
    fs, output_path = _filesystem(output)
    folder = _lines.parts_folder(output_path)
    complete = f"{folder}/joined.tmp-{uuid.uuid4().hex}"
    opener = open if _is_local(fs) else fs.open
    with opener(complete, "wb") as out:
        for part in parts:
            with opener(_filesystem(part)[1], "rb") as f:
                _append_file(f, out)
        size = out.tell()
    _lines.finish_output(fs, complete, output_path)
    return size


def _part_name(output: str, number: int) -> str:
    return f"{_lines.parts_folder(output)}/part-{number:05d}"


def _plan(url: str, output: str, length_class: int, resume: bool, range_bytes: int,
          client: Any) -> Optional[dict]:
    """The plan of one input: its ranges, the number of lines of each (or,
    while they are counted, the futures of the counts) and which parts are
    done already; None if its output is complete."""
    fs, output_path = _filesystem(output)
    if _lines.finished(fs, output_path, resume):
        return None
    in_fs, in_path = _filesystem(url)
    info = in_fs.info(in_path)
    plan = {"mode": "shared", "input": url, "size": info["size"],
            "mtime": str(info.get("mtime", info.get("LastModified", ""))),
            "length_class": length_class, "range_bytes": range_bytes}
    bounds = range_bounds(info["size"], range_bytes)
    folder = _lines.parts_folder(output_path)
    kept = _lines.read_plan(fs, folder) if resume else None
    fresh = kept is None or {k: v for k, v in kept.items() if k != "counts"} != plan
    if not fresh:
        plan["counts"] = kept["counts"]
        names = {p.rsplit("/", 1)[-1] for p in fs.ls(folder, detail=False)}
    else:
        plan["counts"] = [client.submit(count_lines, url, a, b, pure=False) for a, b in bounds]
        names = set()
    return {"record": plan, "fs": fs, "ranges": bounds,
            "fresh": fresh, "output": output_path,
            "done": [f"part-{n:05d}" in names for n in range(len(bounds))]}


def summarize_shared(
    inputs: Sequence[str],
    outputs: Sequence[str],
    client: Any,
    length_class: int = 0,
    resume: bool = False,
    progress: Optional[Callable[[int, int], None]] = None,
    range_bytes: int = RANGE_BYTES,
) -> int:
    """See quillet.dask.summarize_shared."""
    from distributed import as_completed

    plans = [(url, output, _plan(url, output, length_class, resume, range_bytes, client))
             for url, output in zip(inputs, outputs)]
    plans = [(url, output, plan) for url, output, plan in plans if plan is not None]
    # The counts of all inputs are made at once, then each fresh plan is
    # recorded before any of its parts is written.
    fresh = [plan for _, _, plan in plans if plan["fresh"]]
    counts = client.gather([plan["record"]["counts"] for plan in fresh])
    for plan, counted in zip(fresh, counts):
        plan["record"]["counts"] = counted
        _lines.start_folder(plan["fs"], plan["output"], plan["record"], resume=False)

    sizes = {}  # the key of each summarising task -> the input bytes it reads
    joins = {}  # the key of each summarising task -> the join of its output
    futures = []
    ready = []  # the joins whose parts are all made
    for url, output, plan in plans:
        first = 1
        join = {"parts": [], "output": output, "awaiting": 0}
        for number, ((start, end), count, done) in enumerate(
                zip(plan["ranges"], plan["record"]["counts"], plan["done"])):
            part = _part_name(output, number)
            join["parts"].append(part)
            if not done:
                future = client.submit(summarize_range, url, start, end, first,
                                       length_class, part, pure=False)
                futures.append(future)
                sizes[future.key] = end - start
                joins[future.key] = join
                join["awaiting"] += 1
            first += count
        if join["awaiting"] == 0:
            ready.append(join)
    # An output is joined by a task submitted once its parts are all made,
    # rather than one that waits on the cluster with the futures of all the
    # parts in its arguments.
    running = as_completed(futures)
    for join in ready:
        running.add(client.submit(join_parts, join["parts"], join["output"], pure=False))
    total = sum(sizes.values())
    done_bytes = 0
    written = 0
    for future in running:
        result = future.result()
        if future.key not in sizes:
            continue
        written += result
        done_bytes += sizes[future.key]
        if progress is not None:
            progress(done_bytes, total)
        join = joins.pop(future.key)
        join["awaiting"] -= 1
        if join["awaiting"] == 0:
            running.add(client.submit(join_parts, join["parts"], join["output"], pure=False))
    return written
