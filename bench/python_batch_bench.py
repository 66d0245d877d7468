#!/usr/bin/python3
"""Batches of the Python module against a plain loop, side by side.

  PYTHONPATH=build/python /usr/bin/python3 bench/python_batch_bench.py CORPUS_TOOL [ROUNDS]

CORPUS_TOOL is quillet_bench_corpus, which makes the news-sized articles
(news 1000); the short texts are the first 160 characters of 10,000 of
them. For each set, in ROUNDS rounds (default 9) that take every way in
turn, so that a change of the machine's load weighs on all alike, it times

  loop     [quillet.summarize(...) for each item]
  many_1   quillet.summarize_many(items, jobs=1)
  iter_1   list(quillet.summarize_iter(items, jobs=1))
  many_2   quillet.summarize_many(items, jobs=2)

and prints one JSON object: the median wall-clock seconds of each and the
ratios of the loop's time to each (above 1: faster than the loop), and the
same of the process's CPU time for the one-job ways.
"""

import json
import statistics
import subprocess
import sys
import time

import quillet


def news(tool, count):
    lines = subprocess.run([tool, "news", str(count)], check=True,
                           stdout=subprocess.PIPE).stdout.splitlines()
    return [json.loads(line) for line in lines if line.strip()]


def timed(run):
    """(wall, CPU) seconds run() takes, the CPU time of the whole process
    (all its threads); what it returns is freed after the clocks stop."""
    start, start_cpu = time.perf_counter(), time.process_time()
    result = run()
    spent = time.perf_counter() - start, time.process_time() - start_cpu
    del result
    return spent


def compare(items, rounds):
    ways = {
        "loop": lambda: [quillet.summarize(item["article"], item.get("title", ""))
                         for item in items],
        "many_1": lambda: quillet.summarize_many(items, jobs=1),
        "iter_1": lambda: list(quillet.summarize_iter(items, jobs=1)),
        "many_2": lambda: quillet.summarize_many(items, jobs=2),
    }
    times = {name: [] for name in ways}
    for _ in range(rounds):
        for name, run in ways.items():
            times[name].append(timed(run))
    medians = {name: statistics.median(wall for wall, _ in spent)
               for name, spent in times.items()}
    cpu = {name: statistics.median(used for _, used in spent) for name, spent in times.items()}
    ratios = {f"loop/{name}": medians["loop"] / medians[name] for name in ways if name != "loop"}
    # On a machine whose cores are all busy the wall clock measures the
    # load; the CPU time of one job still measures the work.
    cpu_ratios = {f"loop/{name}": cpu["loop"] / cpu[name] for name in ("many_1", "iter_1")}
    return {"items": len(items), "median_s": medians, "ratios": ratios, "cpu_median_s": cpu,
            "cpu_ratios": cpu_ratios}


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    rounds = int(argv[2]) if len(argv) == 3 else 9
    articles = news(argv[1], 1000)
    short = [{"article": item["article"][:160]} for item in news(argv[1], 10000)]
    print(json.dumps({"rounds": rounds, "short": compare(short, rounds),
                      "news": compare(articles, rounds)}, indent=1))


if __name__ == "__main__":
    main(sys.argv)
