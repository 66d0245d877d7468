"""Cutting JSON-lines input into lines as quillet-cli --jsonl cuts it, and
the folder of an output that is not complete yet.

A line ends at LF; a final line without LF counts, the empty rest after
the last LF does not. A line over MAX_INPUT_BYTES is never held whole: its
length stands in its place, and it gives its error line. Reading costs one
pass over the bytes, in pieces of at most 1 MiB past the input limit.
"""

from __future__ import annotations

import json
from typing import Any, BinaryIO, Iterator, Union

from quillet import _quillet

# A chunk, the unit a worker summarises at a time, holds at most this many
# lines and (but for a single line) bytes: large enough that the cost of a
# task or a write (some milliseconds) is small beside the summaries, small
# enough to spread over the workers and to keep a worker's memory low.
CHUNK_LINES = 256
CHUNK_BYTES = 4 << 20

Line = Union[bytes, int]


def read_lines(f: BinaryIO) -> Iterator[tuple[Line, int]]:
    """(line, bytes of input it took, LF included) for each line from the
    position of f on: the line without its LF, or the length of a line too
    long to keep."""
    limit = _quillet.MAX_INPUT_BYTES
    while True:
        line = f.readline(limit + 1)
        if not line:
            return
        if line.endswith(b"\n"):
            yield line[:-1], len(line)
        elif len(line) <= limit:
            yield line, len(line)  # the last line, without LF
        else:
            length, taken = skip_line(f, len(line))
            yield length, taken


def skip_line(f: BinaryIO, taken: int = 0) -> tuple[int, int]:
    """Reads past the end of the line f is in, holding at most 1 MiB;
    returns (the line's length without LF, the bytes taken with it), taken
    counting bytes of the line read before."""
    length = taken
    while True:
        piece = f.readline(1 << 20)
        if not piece:
            return length, length
        if piece.endswith(b"\n"):
            return length + len(piece) - 1, length + len(piece)
        length += len(piece)


def chunks(lines: Iterator[tuple[Line, int]]) -> Iterator[tuple[list, int]]:
    """The lines in chunks of CHUNK_LINES lines and CHUNK_BYTES bytes at
    most (a single line may be more): (lines, bytes of input they took)."""
    chunk: list = []
    held = 0
    taken = 0
    for line, size in lines:
        length = len(line) if isinstance(line, bytes) else 0
        if chunk and (len(chunk) == CHUNK_LINES or held + length > CHUNK_BYTES):
            yield chunk, taken
            chunk, held, taken = [], 0, 0
        chunk.append(line)
        held += length
        taken += size
    if chunk:
        yield chunk, taken


# --- the folder of an output in the making ------------------------------------

# OUTPUT.parts holds what is done of OUTPUT until OUTPUT is complete and
# renamed to its name: the plan of the run (so that a resume over other
# inputs or options starts afresh), and the parts or the partial output.
PARTS_SUFFIX = ".parts"
PLAN_NAME = "_plan.json"
RENAMING_NAME = "_renaming"


def parts_folder(output: str) -> str:
    return output + PARTS_SUFFIX


def read_plan(fs: Any, folder: str) -> Any:
    """The plan kept in folder, or None if there is none that can be read."""
    try:
        with fs.open(f"{folder}/{PLAN_NAME}", "rb") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def write_plan(fs: Any, folder: str, plan: dict) -> None:
    """Writes plan into folder under a temporary name, renamed when written,
    so that a plan that can be read is whole."""
    temporary = f"{folder}/{PLAN_NAME}.tmp"
    with fs.open(temporary, "wb") as f:
        f.write(json.dumps(plan).encode())
    fs.mv(temporary, f"{folder}/{PLAN_NAME}")


def start_folder(fs: Any, output: str, plan: dict, resume: bool) -> bool:
    """Makes the parts folder of output ready for plan: kept if resume and
    it holds the same plan (returns True), else emptied and given plan
    (returns False)."""
    folder = parts_folder(output)
    if resume and read_plan(fs, folder) == plan:
        return True
    if fs.exists(folder):
        fs.rm(folder, recursive=True)
    fs.makedirs(folder, exist_ok=True)
    write_plan(fs, folder, plan)
    return False


def finished(fs: Any, output: str, resume: bool) -> bool:
    """Whether output is complete from an earlier run (only when resuming).
    An output has its final name only once complete, but one there beside
    a parts folder may be an older run's, but for the mark that the rename
    is under way; such a folder (the run died before removing it) goes."""
    if not resume or not fs.exists(output) or fs.isdir(output):
        return False
    folder = parts_folder(output)
    if not fs.exists(folder):
        return True
    if not fs.exists(f"{folder}/{RENAMING_NAME}"):
        return False
    fs.rm(folder, recursive=True)
    return True


def finish_output(fs: Any, complete: str, output: str) -> None:
    """Gives the complete output at the path complete (in output's parts
    folder) its final name, and removes the parts folder."""
    folder = parts_folder(output)
    fs.touch(f"{folder}/{RENAMING_NAME}")
    fs.mv(complete, output)
    fs.rm(folder, recursive=True)
