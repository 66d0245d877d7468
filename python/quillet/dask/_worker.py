"""What the tasks that summarise do first in a worker process: once, the
heap set-up that keeps the memory of a summary for the next one instead of
giving it back at once, as Dask's workers are started to do (see
quillet._quillet._keep_heap). Costs three calls, once a process."""

from quillet import _quillet

_prepared = False


def prepare() -> None:
    global _prepared
    if not _prepared:
        _quillet._keep_heap()
        _prepared = True
