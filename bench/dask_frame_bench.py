#!/usr/bin/python3
"""Times quillet.dask.summarize_frame against summarize_iter on the same
articles, in one process, as a data scientist's session has them.

  PYTHONPATH=build/python /usr/bin/python3 bench/dask_frame_bench.py FILE [ROUNDS [JOBS]]

FILE is a JSON-lines batch (quillet_bench_corpus news N); its articles and
titles are read once into a pandas DataFrame. Then, in turns, ROUNDS times
(default 9), each on JOBS threads (default 2):
  iter      list(quillet.summarize_iter(items, jobs=JOBS)), items the rows
            as dicts of article and title
  columns   the same, reading from each result the members the frame's
            columns hold (summary, language, keywords, status)
  frame     quillet.dask.summarize_frame on dask.dataframe.from_pandas of
            the frame (8 partitions a thread), computed by Dask's threaded
            scheduler on JOBS threads
  map       frame["article"].map(quillet.summarize), a plain pandas loop on
            one thread, what a user writes first
Prints one JSON object a round, then the medians (seconds, articles a
second) and the ratios of frame to iter and to columns, of the medians and
of each round.
"""

import json
import statistics
import sys
import time

import dask
import dask.dataframe
import pandas

import quillet
import quillet.dask


def read_frame(path):
    articles, titles = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            item = json.loads(line)
            articles.append(item["article"])
            titles.append(item.get("title", ""))
    return pandas.DataFrame({"article": articles, "title": titles})


def run_iter(frame, jobs):
    items = [{"article": a, "title": t} for a, t in zip(frame["article"], frame["title"])]
    return len(list(quillet.summarize_iter(items, jobs=jobs)))


def run_columns(frame, jobs):
    items = [{"article": a, "title": t} for a, t in zip(frame["article"], frame["title"])]
    count = 0
    for s in quillet.summarize_iter(items, jobs=jobs):
        s.summary, s.language, s.keywords.split(), s.status
        count += 1
    return count


def run_frame(frame, jobs):
    ddf = dask.dataframe.from_pandas(frame, npartitions=8 * jobs)
    done = quillet.dask.summarize_frame(ddf, article="article", title="title")
    return len(done.compute(scheduler="threads", num_workers=jobs))


def run_map(frame, jobs):
    return len(frame["article"].map(quillet.summarize))


RUNS = {"iter": run_iter, "columns": run_columns, "frame": run_frame, "map": run_map}


def main(argv):
    if len(argv) not in (2, 3, 4):
        sys.exit(__doc__)
    frame = read_frame(argv[1])
    rounds = int(argv[2]) if len(argv) >= 3 else 9
    jobs = int(argv[3]) if len(argv) == 4 else 2
    times = {name: [] for name in RUNS}
    for number in range(rounds):
        for name, run in RUNS.items():
            start = time.perf_counter()
            assert run(frame, jobs) == len(frame)
            times[name].append(time.perf_counter() - start)
        print(json.dumps({"round": number + 1, **{k: v[-1] for k, v in times.items()}}),
              flush=True)
    median = {name: statistics.median(t) for name, t in times.items()}
    summary = {"articles": len(frame), "rounds": rounds, "jobs": jobs}
    for name, seconds in median.items():
        summary[name] = {"seconds": seconds, "articles_per_s": len(frame) / seconds}
    for base in ("iter", "columns"):
        summary[f"frame_vs_{base}"] = median[base] / median["frame"]
        summary[f"round_frame_vs_{base}"] = [b / f for b, f in zip(times[base], times["frame"])]
    summary["frame_vs_map"] = median["map"] / median["frame"]
    print(json.dumps({"median": summary}))


if __name__ == "__main__":
    main(sys.argv)
