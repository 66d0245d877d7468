"""What quillet.dask.summarize_frame does to each partition of a Dask
DataFrame: quillet.summarize_frame on one job (a plain loop on the thread
Dask runs the partition on; Dask runs the partitions in parallel), after
the heap set-up of a worker process.
"""

from __future__ import annotations

import sys
from typing import Any, Optional, Union

import quillet
from quillet.dask import _worker


def summarize_partition(frame: Any, article: str, title: Optional[str],
                        length_class: Union[int, str], encoding: Optional[str],
                        errors: str) -> Any:
    """frame with the columns of the summary of each row added."""
    if "distributed" in sys.modules:
        from distributed import get_worker

        try:
            get_worker()
            _worker.prepare()  # the heap of a worker process, not of the caller
        except ValueError:
            pass
    return quillet.summarize_frame(frame, article, title, length_class, jobs=1,
                                   encoding=encoding, errors=errors)
