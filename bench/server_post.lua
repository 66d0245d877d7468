-- wrk script of bench/server_bench.py: every connection POSTs the same
-- request body to /v1/summarize, over and over on keep-alive connections.
--
--   wrk -t T -c C -d SECONDS -s server_post.lua URL -- BODY_FILE [PER_THREAD]
--
-- BODY_FILE holds the JSON object of one article. With PER_THREAD, each of
-- the T threads stops after that many responses (-d stays the upper
-- bound), so that a run makes a fixed number of requests, give or take the
-- ones in flight when a thread stops; it then writes a line on standard
-- error.
-- At the end one JSON line on standard output gives the figures.
-- Cost: the body is read once per thread; with PER_THREAD every response is
-- parsed by wrk's script hook, which costs wrk some speed.

function init(args)
  local file = assert(io.open(args[1], "rb"))
  wrk.method = "POST"
  wrk.path = "/v1/summarize"
  wrk.headers["Content-Type"] = "application/json"
  wrk.body = file:read("*a")
  file:close()
  if args[2] then
    local limit = tonumber(args[2])
    local seen = 0
    response = function(status, headers, body)
      seen = seen + 1
      if seen == limit then
        -- The caller waits for a line a thread and then interrupts wrk.
        io.stderr:write("done\n")
        io.stderr:flush()
        wrk.thread:stop()
      end
    end
  end
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format(
    '{"requests": %d, "seconds": %.6f, "bytes": %d, "p50_ms": %.3f, ' ..
    '"p99_ms": %.3f, "max_ms": %.3f, "errors": {"connect": %d, "read": %d, ' ..
    '"write": %d, "status": %d, "timeout": %d}}\n',
    summary.requests, summary.duration / 1e6, summary.bytes,
    latency:percentile(50) / 1e3, latency:percentile(99) / 1e3, latency.max / 1e3,
    e.connect, e.read, e.write, e.status, e.timeout))
end
