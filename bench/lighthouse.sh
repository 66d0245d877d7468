#!/usr/bin/env bash
# Lighthouse's mobile preset (its default) on the page as quillet-server
# serves it on a loopback address: prints the performance score and the
# load metrics of each run, then their median score. Lighthouse 12 (the
# last major that runs on Node 20) is installed from the npm registry into
# build/bench-npm at the first run; Chromium is Debian's.
#
#   bench/lighthouse.sh [RUNS]     default 3 runs; needs a built build/
#
# Cost: about 15 s a run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
tools="$root/build/bench-npm"
lighthouse="$tools/node_modules/.bin/lighthouse"
if [[ ! -x "$lighthouse" ]]; then
  npm install --prefix "$tools" --no-save --no-audit --no-fund --no-package-lock \
    --loglevel=error lighthouse@12.8.2 >&2
fi

out=$(mktemp -d)
"$root/build/bin/quillet-server" --listen 127.0.0.1:0 >"$out/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do
  url=$(sed -n 's/^quillet-server: listening on \(http:[^ ]*\)$/\1/p' "$out/server.log")
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || { echo "quillet-server did not start" >&2; exit 1; }

scores=()
for run in $(seq "$runs"); do
  CHROME_PATH=/usr/bin/chromium "$lighthouse" "$url" --quiet --output=json \
    --output-path="$out/report.json" --only-categories=performance,accessibility,best-practices \
    --chrome-flags="--headless=new --no-sandbox --disable-dev-shm-usage" >/dev/null
  /usr/bin/python3 - "$out/report.json" "$run" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
audits = report["audits"]
scores = {name: round(category["score"] * 100) for name, category in report["categories"].items()}
metrics = {key: audits[key]["displayValue"] for key in
           ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
            "cumulative-layout-shift", "speed-index")}
print(f"run {sys.argv[2]}: {scores} " + " ".join(f"{k}={v}" for k, v in metrics.items()))
PY
  scores+=("$(/usr/bin/python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["categories"]["performance"]["score"]*100))' "$out/report.json")")
done
printf '%s\n' "${scores[@]}" | sort -n | awk '{a[NR]=$1} END {print "median performance score: " a[int((NR+1)/2)]}'
