#!/usr/bin/python3
"""The module's download: quillet.js and quillet.wasm, each gzipped at level
9 with Python's gzip as bench/wasm_bench.py counts them, must stay under
300,000 bytes together, what the page and the extension cost a reader on a
slow line. (Node's own gzip packs them differently, by a few KB.)

    module_size_test.py path/to/quillet.js
"""

import gzip
import pathlib
import sys

LIMIT = 300_000

js = pathlib.Path(sys.argv[1])
sizes = [len(gzip.compress(path.read_bytes(), 9)) for path in (js, js.with_name("quillet.wasm"))]
total = sum(sizes)
print(f"quillet.js {sizes[0]:,} + quillet.wasm {sizes[1]:,} = {total:,} bytes gzipped")
if total >= LIMIT:
    sys.exit(f"over the limit of {LIMIT:,} bytes by {total - LIMIT + 1:,}")
