#!/usr/bin/python3
"""Times python3 -m quillet.dask and summarize_bag against quillet-cli on a
running cluster.

  PYTHONPATH=build/python /usr/bin/python3 bench/dask_bench.py CLI FILE [ROUNDS [RUNS]]

Starts a scheduler and two single-thread workers as processes of their own
(a running cluster, as `dask scheduler` and `dask worker` start one, all on
127.0.0.1), then, in turns, ROUNDS times (default 1), the command line and
the RUNS named (comma-separated; default sending, shared and bag):
  cli       CLI --jsonl -j 2 FILE
  sending   python3 -m quillet.dask FILE --scheduler-file ...
  shared    the same with --shared
  bag       a script that connects to the cluster and writes
            quillet.dask.summarize_bag(dask.bag.read_text(FILE)) with
            to_textfiles (4 MiB partitions, one output file each)
  bag_lf    the same, with read_text(..., linedelimiter="\n") as the
            README advises
  map       the plainest bag a user writes, bag_lf's with
            .map(quillet.jsonl_line, 1) in place of summarize_bag: what
            Dask itself costs on this machine (every line numbered 1, so
            its output is not compared)
and checks that each other run writes the bytes the command line writes
(the bag's files joined in order). Prints one
JSON object a run, then one of the medians: wall seconds, articles a
second, the CPU seconds of the workers (each) and of the submitting
process, the workers' peak memory, and the ratios the targets are set on,
of the medians and of each round.
Writes its outputs beside FILE's name in the temporary folder.
"""

import contextlib
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import psutil

from quillet.dask.__main__ import WORKER_CONFIG


def children_cpu():
    """CPU seconds of the ended children of this process, all together."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def cpu(process):
    times = process.cpu_times()
    return times.user + times.system


class Cluster:
    """A scheduler and two single-thread workers in processes of their own."""

    def __init__(self, folder):
        self.address_file = os.path.join(folder, "scheduler.json")
        common = ["--host", "127.0.0.1", "--no-dashboard"]
        # The workers run with the settings of the command's local cluster,
        # as the README advises for a cluster that runs batches.
        environment = dict(os.environ)
        for key, value in WORKER_CONFIG.items():
            name = key.upper().replace(".", "__").replace("-", "_")
            environment["DASK_" + name] = str(value)
        self._processes = [
            subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler",
                              *common, "--port", "0", "--scheduler-file",
                              self.address_file],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
            subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", *common,
                              "--nworkers", "2", "--nthreads", "1", "--scheduler-file",
                              self.address_file],
                             env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL),
        ]
        from distributed import Client

        self._client = Client(scheduler_file=self.address_file, timeout="60s")
        self._client.wait_for_workers(2)
        self.workers = [psutil.Process(pid) for pid in self._client.run(os.getpid).values()]

    def close(self):
        self._client.close()
        for process in reversed(self._processes):
            process.terminate()
            process.wait()


class PeakMemory:
    """The largest resident size of any of processes, sampled every 50 ms."""

    def __init__(self, processes):
        self._processes = processes
        self.peak = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._sample, daemon=True)
        self._thread.start()

    def _sample(self):
        while not self._stop.wait(0.05):
            for process in self._processes:
                self.peak = max(self.peak, process.memory_info().rss)

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.peak


def timed(command, workers, stdout=None):
    """Runs command; returns wall seconds, its own CPU seconds, the CPU
    seconds of each worker and their peak memory. The output of the command
    before is written to disk first, so that its write-back does not fall
    into this one's time."""
    os.sync()
    before = [cpu(w) for w in workers]
    own = children_cpu()
    memory = PeakMemory(workers)
    start = time.perf_counter()
    subprocess.run(command, stdout=stdout, check=True)
    wall = time.perf_counter() - start
    peak = memory.stop()
    return {"wall": wall, "own_cpu": children_cpu() - own,
            "worker_cpu": [cpu(w) - b for w, b in zip(workers, before)], "peak_rss": peak}


# The bag run, as a user's script would do it on a running cluster:
# arguments the scheduler file, the input, the folder of outputs and the
# line delimiter ("" for read_text's own: LF, CR LF or a lone CR).
BAG_SCRIPT = r"""
import sys
import dask.bag
from distributed import Client
import quillet.dask
with Client(scheduler_file=sys.argv[1]) as client:
    bag = dask.bag.read_text(sys.argv[2], blocksize=4 << 20, linedelimiter=sys.argv[4] or None)
    if sys.argv[5:] == ["map"]:
        bag = bag.map(quillet.jsonl_line, 1)
    else:
        bag = quillet.dask.summarize_bag(bag)
    bag.to_textfiles(sys.argv[3] + "/*.jsonl", last_endline=True)
"""


def joined_bag_output(folder, target):
    """Joins the bag's output files, in the order of their partitions."""
    names = sorted(os.listdir(folder), key=lambda name: int(name.split(".")[0]))
    with open(target, "wb") as out:
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                out.write(f.read())


def main(argv):
    if len(argv) not in (3, 4, 5):
        sys.exit(__doc__)
    cli, path = argv[1], argv[2]
    rounds = int(argv[3]) if len(argv) >= 4 else 1
    chosen = argv[4].split(",") if len(argv) == 5 else ["sending", "shared", "bag"]
    with open(path, "rb") as f:
        articles = sum(1 for _ in f)
    dask = [sys.executable, "-m", "quillet.dask", "--no-progress"]
    runs = {name: [] for name in ["cli", *chosen]}
    with tempfile.TemporaryDirectory() as scratch:
        outputs = {name: os.path.join(scratch, name + ".jsonl")
                   for name in ["cli", "sending", "shared", "bag", "bag_lf", "map"]}
        cluster = Cluster(scratch)
        try:
            on_cluster = ["--scheduler-file", cluster.address_file]
            commands = {
                "sending": dask + [path, "-o", outputs["sending"], *on_cluster],
                "shared": dask + [path, "-o", outputs["shared"], "--shared", *on_cluster],
                "bag": [sys.executable, "-c", BAG_SCRIPT, cluster.address_file, path,
                        outputs["bag"] + ".d", ""],
                "bag_lf": [sys.executable, "-c", BAG_SCRIPT, cluster.address_file, path,
                           outputs["bag_lf"] + ".d", "\n"],
                "map": [sys.executable, "-c", BAG_SCRIPT, cluster.address_file, path,
                        outputs["map"] + ".d", "\n", "map"],
            }
            commands = {name: command for name, command in commands.items() if name in runs}
            for _ in range(rounds):
                # Each command writes a new file: none pays for freeing the
                # blocks of an older output that it replaces.
                for output in outputs.values():
                    with contextlib.suppress(FileNotFoundError):
                        os.remove(output)
                for name in ("bag", "bag_lf", "map"):
                    shutil.rmtree(outputs[name] + ".d", ignore_errors=True)
                with open(outputs["cli"], "wb") as out:
                    runs["cli"].append(timed([cli, "--jsonl", "-j", "2", path], [], out))
                for name, command in commands.items():
                    runs[name].append(timed(command, cluster.workers))
                for name in ("bag", "bag_lf", "map"):
                    if name in runs:
                        joined_bag_output(outputs[name] + ".d", outputs[name])
                for name in commands:
                    if name != "map" and subprocess.run(["cmp", "-s", outputs["cli"], outputs[name]]).returncode:
                        sys.exit(f"dask_bench: {name} and the command line differ")
                for name, results in runs.items():
                    print(json.dumps({"run": name, **results[-1]}), flush=True)
        finally:
            cluster.close()

    median = {name: {key: statistics.median(r[key] for r in results)
                     for key in ("wall", "own_cpu", "peak_rss")}
              for name, results in runs.items()}
    for name in chosen:
        per_worker = [statistics.median(r["worker_cpu"][i] for r in runs[name]) for i in (0, 1)]
        median[name]["worker_cpu"] = per_worker
    cli_cpu = median["cli"]["own_cpu"]
    summary = {"articles": articles, "bytes": os.path.getsize(path), "rounds": rounds}
    for name, m in median.items():
        summary[name] = {**m, "articles_per_s": articles / m["wall"]}
        if name != "cli":
            workers = sum(m["worker_cpu"])
            # The ratios of each round, whose commands ran a minute apart,
            # hold up better than those of the medians where the speed of
            # the machine drifts from round to round.
            pairs = list(zip(runs["cli"], runs[name]))
            summary[name].update({
                "throughput_vs_cli": median["cli"]["wall"] / m["wall"],
                "worker_cpu_vs_cli": workers / cli_cpu,
                "round_throughput_vs_cli": [c["wall"] / r["wall"] for c, r in pairs],
                "round_worker_cpu_vs_cli": [sum(r["worker_cpu"]) / c["own_cpu"]
                                            for c, r in pairs],
                "worker_balance": max(m["worker_cpu"]) / max(min(m["worker_cpu"]), 1e-9),
                "submitter_core_share": m["own_cpu"] / m["wall"],
            })
    print(json.dumps({"median": summary}))


if __name__ == "__main__":
    main(sys.argv)
