#!/usr/bin/python3
"""Peak memory of the Python batch forms against the number of articles.

  PYTHONPATH=build-release/python /usr/bin/python3 bench/python_stream_memory.py [N...]

For each N (default 1000 10000 100000) runs, each in a fresh process so that
one run's peak does not hide the next's,
  iter  quillet.summarize_iter over a generator of N articles, every result
        read (its summary) and dropped, as a program that writes them out
  many  quillet.summarize_many over the same N articles made into a list
        (up to 20000: it holds every result)
with jobs=2, and prints one JSON object a line: form, articles, the peak
resident memory in MiB above that of the process before the run, and the
articles a second. The articles are those of bench/corpus, in turn.
"""

import json
import pathlib
import resource
import subprocess
import sys
import time

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
MANY_LIMIT = 20000


def articles(count):
    texts = []
    for path in sorted(CORPUS.glob("*.txt")):
        title, _, article = path.read_text(encoding="utf-8").partition("\n")
        texts.append((title, article))
    for n in range(count):
        title, article = texts[n % len(texts)]
        # A fresh str each time, as lines read from a file would be.
        yield {"title": title, "article": article + " "}


def peak_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def measure(form, count):
    import quillet

    items = articles(count)
    if form == "many":
        items = list(items)
    before = peak_mib()
    start = time.perf_counter()
    if form == "iter":
        for result in quillet.summarize_iter(items, jobs=2):
            result.summary
    else:
        results = quillet.summarize_many(items, jobs=2)
        for result in results:
            result.summary
    seconds = time.perf_counter() - start
    print(json.dumps({"form": form, "articles": count,
                      "peak_mib_above_start": round(peak_mib() - before, 1),
                      "articles_per_second": round(count / seconds)}), flush=True)


def main(argv):
    if len(argv) == 4 and argv[1] == "--one":
        measure(argv[2], int(argv[3]))
        return
    counts = [int(arg) for arg in argv[1:]] or [1000, 10000, 100000]
    for count in counts:
        for form in ("iter", "many"):
            if form == "many" and count > MANY_LIMIT:
                continue
            subprocess.run([sys.executable, __file__, "--one", form, str(count)], check=True)


if __name__ == "__main__":
    main(sys.argv)
