"""The browser extension's speed and size, in headless Chromium over the
DevTools pipe (the tests' driver), with pages served on loopback:

- from the command (the toolbar button, Extensions.triggerAction) to the
  marks in the page, on the median page of bench/extraction-zh (by size):
  the first press after the browser started (cold: the popup's process
  and the module's code made for the first time) and the later ones (warm:
  a new popup and a new instance of the module, whose compiled functions
  the browser keeps);
- the same on a page of about 1 MB;
- the longest the page's own main thread was busy meanwhile (reading the
  tree and setting the marks are the only work there): the longest gap
  between the turns of a 1 ms timer in the page, what could hold up its
  scrolling;
- the packed extension's sizes.

    python3 bench/extension_bench.py [--runs N] [BUILD...]     (BUILD: build/ by default)

Each BUILD is a folder holding extension/ (a build tree, or a copy of an
older build's extension/): given several, their runs take turns, so that
a change is compared with what it replaces in the same minutes of a
shared machine. Cold figures are the median of N browser starts (3 by
default); warm ones the median of WARM_PRESSES presses after the first
start.

Prints a Markdown table per BUILD. Each press is timed in the page itself: a
timer (at most every few milliseconds, so that it leaves the page's
thread to the extension's scripts) polls CSS.highlights from the press until the marks are
there, against Date.now() taken just before the press."""

import os
import pathlib
import statistics
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "extension"))

ARGS = sys.argv[1:]
COLD_RUNS = 3
if ARGS[:1] == ["--runs"]:
    COLD_RUNS, ARGS = int(ARGS[1]), ARGS[2:]
BUILDS = [pathlib.Path(arg) for arg in ARGS] or [ROOT / "build"]

import conftest  # noqa: E402  (after the path is set)
from conftest import ChromiumDriver  # noqa: E402
from loopback import LoopbackServer, Page  # noqa: E402
from test_extension import big_page  # noqa: E402

WARM_PRESSES = 7

WATCH = """(() => {
  window.__bench = {start: Date.now(), marked: 0, longest: 0};
  CSS.highlights.delete('quillet');
  let last = performance.now();
  const poll = () => {
    const now = performance.now();
    window.__bench.longest = Math.max(window.__bench.longest, now - last);
    last = now;
    if (CSS.highlights.has('quillet')) window.__bench.marked = Date.now();
    else setTimeout(poll, 1);
  };
  poll();
  return true;
})()"""


# The view's own steps, in milliseconds from its start: its document
# parsed, the page read, the article extracted, summarised, marked.
STEPS = """(() => {
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
  const parsed = performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd;
  const steps = [parsed, at('quillet-read'), at('quillet-extracted'), at('quillet-summarised'),
                 at('quillet-marked')];
  if (!steps.every((t) => t !== null)) return null;
  // The module's readiness, where the view marks it (builds before it did
  // not): -1 for none.
  return [...steps, at('quillet-module') ?? -1];
})()"""
STEP_NAMES = ("view parsed", "page read", "extracted", "summarised", "marked", "module ready")


def press(driver, tab):
    """Milliseconds from the press to the marks, the page's longest task,
    and the view's step times."""
    driver.run(tab, WATCH)
    popup, session = driver.trigger(tab)
    driver.browser.wait_for(tab["session"], "window.__bench.marked > 0")
    steps = driver.browser.wait_for(session, STEPS)
    bench = driver.run(tab, "window.__bench")
    driver.browser.send("Target.closeTarget", {"targetId": popup})
    return bench["marked"] - bench["start"], bench["longest"], steps


def run_build(build, pages, warm):
    """One browser start with build's extension: per page, the cold press
    and (when warm) WARM_PRESSES more."""
    conftest.EXTENSION_DIR = build / "extension"
    runs = {}
    with tempfile.TemporaryDirectory() as profile:
        driver = ChromiumDriver(profile, pages["server"].port)
        try:
            for name, url, _ in pages["list"]:
                tab = driver.open(url)
                runs[name] = [press(driver, tab)]
                if warm:
                    runs[name] += [press(driver, tab) for _ in range(WARM_PRESSES)]
                driver.close(tab)
        finally:
            driver.quit()
    return runs


def median_steps(presses):
    return [statistics.median(run[2][i] for run in presses) for i in range(len(STEP_NAMES))]


def report(build, pages, cold_runs, warm_runs):
    print(f"### {build}")
    print()
    print(f"| page | bytes | command to marks, cold, median of {COLD_RUNS} (ms) | warm, median of "
          f"{WARM_PRESSES} (ms) | longest the page's thread was held (ms) |")
    print("|---|---|---|---|---|")
    for name, _, size in pages["list"]:
        cold = [run[name][0] for run in cold_runs]
        warm = warm_runs[name][1:]
        tasks = [task for _, task, _ in cold + warm if task is not None]
        shown = "—" if not tasks else f"{max(tasks):.0f}"
        colds = ", ".join(f"{t:.0f}" for t, _, _ in cold)
        print(f"| {name} | {size} | {statistics.median(t for t, _, _ in cold):.0f} ({colds}) | "
              f"{statistics.median(t for t, _, _ in warm):.0f} | {shown} |")
    print()
    print("The view's steps (median ms from the view's start; each the time of the step's end):")
    print()
    print("| page | press | " + " | ".join(STEP_NAMES) + " |")
    print("|---" * (len(STEP_NAMES) + 2) + "|")
    for name, _, _ in pages["list"]:
        for label, presses in (("cold", [run[name][0] for run in cold_runs]),
                               ("warm", warm_runs[name][1:])):
            print(f"| {name} | {label} | " + " | ".join(f"{t:.0f}" for t in median_steps(presses)) + " |")
    print()
    for archive in ("quillet-chromium.zip", "quillet-firefox.xpi"):
        print(f"- {archive}: {(build / 'extension' / archive).stat().st_size / 1024:.0f} KiB")
    print()


def main():
    files = sorted((ROOT / "bench" / "extraction-zh").glob("*.html"), key=lambda p: p.stat().st_size)
    median = files[len(files) // 2]
    server = LoopbackServer()
    charset = "gb2312" if "gb2312" in median.name else "utf-8"
    median_url = server.add(f"http://news.example.test/{median.name}",
                            Page(median.read_bytes(), f"text/html; charset={charset}"))
    big = big_page().encode()
    big_url = server.add("http://news.example.test/report.html", Page(big))
    pages = {"server": server, "list": [(median.name, median_url, median.stat().st_size),
                                        ("1 MB report", big_url, len(big))]}
    cold_runs = {build: [] for build in BUILDS}
    loads = [os.getloadavg()[0]]
    try:
        for round_ in range(COLD_RUNS):
            for build in BUILDS:
                cold_runs[build].append(run_build(build, pages, warm=round_ == 0))
                loads.append(os.getloadavg()[0])
    finally:
        server.stop()
    for build in BUILDS:
        report(build, pages, cold_runs[build], cold_runs[build][0])
    print(f"Load average (1 min) from {min(loads):.1f} to {max(loads):.1f} on {os.cpu_count()} cores.")


if __name__ == "__main__":
    main()
