"""The HTTP API of quillet-server, held byte for byte to quillet-cli where
both give a result: each route, each error status, the token, batches
streamed and cut off, and the end on SIGTERM."""

import http.client
import json
import os
import pathlib
import resource
import signal
import subprocess
import time
import urllib.parse

import pytest

from conftest import (CLI, SERVER, SOURCE, Server, batch_lines, chunked, corpus_articles,
                      run_cli, send_in_thread)

JSON = {"Content-Type": "application/json"}
TEXT = {"Content-Type": "text/plain"}
NDJSON = {"Content-Type": "application/x-ndjson"}


def error_of(body):
    return json.loads(body)["error"]


def cli_line(line, tmp_path):
    """quillet-cli --jsonl's result of one line, without its "line" member."""
    path = tmp_path / "one.jsonl"
    path.write_bytes(line + b"\n")
    status, out, _ = run_cli("--jsonl", path)
    assert status == 0
    assert out.startswith(b'{"line":1,') and out.endswith(b"\n")
    return b"{" + out[len(b'{"line":1,'):-1]


# --- the simple routes -----------------------------------------------------

def test_health_samples_and_every_page_file(server):
    status, headers, body = server.request("GET", "/healthz")
    assert (status, body) == (200, b"ok\n")

    status, headers, body = server.request("GET", "/v1/samples")
    assert status == 200 and headers["Content-Type"] == "application/json"
    samples = json.loads(body)
    texts = SOURCE / "src" / "samples" / "texts"
    for name in ("initial", "chinese", "english"):
        for member, file in (("title", "title"), ("article", "text")):
            expected = (texts / f"{name}_{file}.txt").read_text(encoding="utf-8")
            assert samples[name][member] == expected.removesuffix("\n")

    # The built page's folder, but never its one-file form.
    web = pathlib.Path(os.environ.get("QUILLET_WEB_DIR", SOURCE / "build" / "web"))
    files = [path for path in web.rglob("*") if path.is_file() and path.name != "quillet.html"]
    assert {"index.html", "quillet.js", "quillet.wasm"} <= {path.name for path in files}
    for path in files:
        name = path.relative_to(web).as_posix()
        status, headers, body = server.request("GET", "/" + name)
        assert (status, body) == (200, path.read_bytes()), name
        if name.endswith(".html"):
            assert headers["Content-Type"] == "text/html; charset=utf-8"
    status, headers, body = server.request("GET", "/")
    assert (status, body) == (200, (web / "index.html").read_bytes())


@pytest.mark.parametrize("path", [
    "/nothing", "/../CMakeLists.txt", "/web/index.html", "/quillet.html", "/%2e%2e/README.md",
    "/src/server/main.cc", "/v1/", "/index.html/"])
def test_nothing_else_of_the_disk_is_served(server, path):
    status, headers, body = server.request("GET", path)
    assert status == 404 and headers["Content-Type"] == "application/json"
    assert "no such path" in error_of(body)


def test_metrics_count_requests_by_route_and_status(server):
    server.request("GET", "/healthz")
    server.request("GET", "/missing")
    server.request("POST", "/v1/summarize", b'{"article": "The rail line opened."}', JSON)
    status, headers, body = server.request("GET", "/metrics")
    assert status == 200 and headers["Content-Type"].startswith("text/plain")
    text = body.decode()
    assert 'quillet_requests_total{route="healthz",status="200"}' in text
    assert 'quillet_requests_total{route="unknown",status="404"}' in text
    assert 'quillet_requests_total{route="summarize",status="200"}' in text
    assert 'quillet_request_duration_seconds_bucket{le="+Inf"}' in text
    assert server.metric("quillet_summaries_in_flight") == 0
    assert server.metric("quillet_summarized_bytes_total") > 0


# --- wrong requests ----------------------------------------------------------

@pytest.mark.parametrize("method, path, headers, status, allow", [
    ("GET", "/v1/summarize", {}, 405, "POST, OPTIONS"),
    ("PUT", "/v1/batch", NDJSON, 405, "POST, OPTIONS"),
    ("POST", "/healthz", {}, 405, "GET, HEAD, OPTIONS"),
    ("DELETE", "/", {}, 405, "GET, HEAD, OPTIONS"),
    ("POST", "/v1/summarize", {"Content-Type": "application/xml"}, 415, None),
    ("POST", "/v1/summarize", {}, 415, None),
    ("POST", "/v1/batch", {"Content-Type": "application/x-www-form-urlencoded"}, 415, None),
])
def test_wrong_method_or_content_type(server, method, path, headers, status, allow):
    got, response_headers, body = server.request(method, path, b"{}", headers)
    assert got == status
    assert response_headers["Content-Type"] == "application/json" and error_of(body)
    assert response_headers.get("Allow") == allow


@pytest.mark.parametrize("raw, status", [
    (b"GARBAGE\r\n\r\n", 400),
    (b"GET / HTTP/1.1\r\nHost: localhost\r\nBad Header\r\n\r\n", 400),
    (b"GET / HTTP/1.1\r\nHost: localhost\r\nX-Big: " + b"a" * 20000 + b"\r\n\r\n", 431),
])
def test_malformed_http_gets_a_json_error_and_the_server_goes_on(server, raw, status):
    with server.socket() as sock:
        sock.sendall(raw)
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == status and error_of(response.read())
    assert server.request("GET", "/healthz")[0] == 200


def test_body_over_the_limit_is_refused(fresh_server):
    small = fresh_server("--max-body", 1000)
    article = json.dumps({"article": "The rail line opened. " * 100}).encode()
    # By its Content-Length, before the body is read.
    status, _, body = small.request("POST", "/v1/summarize", article, JSON)
    assert status == 413 and "1000" in error_of(body)
    # Chunked, without a length: once the limit is passed.
    status, _, body = small.request("POST", "/v1/summarize", iter([article[:600], article[600:]]),
                                    JSON)
    assert status == 413
    # A batch streams and is not held whole, so the limit is not its.
    status, _, body = small.request("POST", "/v1/batch", article + b"\n" + article, NDJSON)
    assert status == 200 and len(body.splitlines()) == 2
    assert small.terminate() == 0


# --- the token ---------------------------------------------------------------

def test_token_guards_the_api_and_metrics_but_not_the_page(fresh_server, tmp_path):
    token_file = tmp_path / "token"
    token_file.write_text("s3cret-token\n")
    guarded = fresh_server("--token-file", token_file)
    article = b'{"article": "The rail line opened."}'
    for headers in ({}, {"Authorization": "Bearer wrong"}, {"Authorization": "Basic s3cret-token"},
                    {"Authorization": "Bearer s3cret-toke"}):
        for method, path, body in (("POST", "/v1/summarize", article), ("GET", "/metrics", None),
                                   ("GET", "/v1/samples", None), ("GET", "/v1/other", None)):
            status, response_headers, answer = guarded.request(method, path, body,
                                                                {**JSON, **headers})
            assert status == 401, (path, headers)
            assert response_headers["WWW-Authenticate"] == "Bearer" and error_of(answer)
    right = {**JSON, "Authorization": "Bearer s3cret-token"}
    assert guarded.request("POST", "/v1/summarize", article, right)[0] == 200
    assert guarded.request("GET", "/metrics", None, right)[0] == 200
    assert guarded.request("GET", "/v1/other", None, right)[0] == 404
    assert guarded.request("GET", "/healthz")[0] == 200
    assert guarded.request("GET", "/")[0] == 200
    assert guarded.terminate() == 0


# --- JSON summaries ----------------------------------------------------------

def test_json_summary_is_the_cli_batch_line_without_line(server, tmp_path):
    for line in batch_lines()[:60]:
        status, headers, body = server.request("POST", "/v1/summarize", line, JSON)
        expected = cli_line(line, tmp_path)
        if expected.startswith(b'{"error":'):
            assert status == 400 and body == expected, line[:60]
        else:
            assert status == 200 and body == expected, line[:60]
            assert headers["Content-Type"] == "application/json"


def test_json_summary_takes_a_body_spread_over_lines(server, tmp_path):
    item = {"title": "Rail", "article": "The rail line opened. The city is glad.",
            "length_class": 2}
    status, _, body = server.request("POST", "/v1/summarize",
                                     json.dumps(item, indent=2).encode(), JSON)
    assert status == 200 and body == cli_line(json.dumps(item).encode(), tmp_path)


# --- raw summaries -----------------------------------------------------------

def raw_cases():
    articles = dict(corpus_articles())
    english = articles["en_coast"].decode()
    chinese = articles["zh_battery"].decode()
    return [
        ("utf-8 with title", english.encode(), {"title": "Coast – ☃ retreat"},
         ["--title", "Coast – ☃ retreat"]),
        ("gbk guessed", chinese.encode("gbk"), {"length_class": "3"}, ["-l", "3"]),
        ("gbk named", chinese.encode("gbk"), {"encoding": "GBK", "length_class": "-1"},
         ["-e", "gbk", "-l", "-1"]),
        ("utf-16 with BOM, title line", ("\ufeff" + chinese).encode("utf-16-le"),
         {"title_line": "true"}, ["--title-line"]),
        ("utf-16 named", english.encode("utf-16-be"), {"encoding": "utf-16", "title_line": "1"},
         ["-e", "utf-16", "--title-line"]),
        ("replaced characters", "Emoji 😀 e the cat sat. ₩ the end.".encode(),
         {"title": "👍", "title_line": "0"}, ["--title", "👍"]),
        ("CR LF and no summary", b"123\r\n456\r\n", {}, []),
    ]


@pytest.mark.parametrize("name, data, query, options", raw_cases(),
                         ids=[case[0] for case in raw_cases()])
def test_raw_summary_reads_bytes_as_the_cli_reads_a_file(server, tmp_path, name, data, query,
                                                         options):
    path = tmp_path / "article.txt"
    path.write_bytes(data)
    status, out, err = run_cli("--json", *options, path)
    target = "/v1/summarize?" + urllib.parse.urlencode(query)
    got, headers, body = server.request("POST", target, data,
                                        {"Content-Type": "text/plain; charset=whatever"})
    assert got == 200
    result = json.loads(body)
    replaced = result.pop("replaced")
    assert json.dumps(result, ensure_ascii=False, separators=(",", ":")).encode() + b"\n" == out
    # The notes are what the command line says on standard error, without
    # the names of the program and the file.
    notes = [line.removeprefix("quillet-cli: ").removeprefix(f"{path}: ")
             for line in err.decode().splitlines()]
    assert json.loads(headers["Quillet-Notes"]) == notes
    assert headers["Quillet-Notes"].isascii()
    assert (replaced > 0) == any("replaced" in note for note in notes)


@pytest.mark.parametrize("target, data, message", [
    ("/v1/summarize", b"The line\x02 opened.\x00e", "likely a binary file"),
    ("/v1/summarize", "The line opened.".encode("utf-16-le"), "likely UTF-16"),
    ("/v1/summarize?encoding=latin-1", b"e", "unknown encoding 'latin-1'"),
    ("/v1/summarize?length_class=4", b"e", "length_class"),
    ("/v1/summarize?title_line=yes", b"e", "title_line"),
    ("/v1/summarize?title=%zz", b"e", "percent"),
    ("/v1/summarize?title=a&title_line=true", b"e", "both"),
    ("/v1/summarize?title=%00", b"e", "title:"),
])
def test_raw_summary_refusals(server, target, data, message):
    status, _, body = server.request("POST", target, data, TEXT)
    assert status == 400 and message in error_of(body)


def test_raw_refusal_is_the_cli_message(server, tmp_path):
    data = "The rail line opened again.".encode("utf-16-le")
    path = tmp_path / "article.txt"
    path.write_bytes(data)
    status, _, err = run_cli("--json", path)
    assert status == 2
    message = err.decode().strip().removeprefix(f"quillet-cli: {path}: ")
    got, _, body = server.request("POST", "/v1/summarize", data,
                                  {"Content-Type": "application/octet-stream"})
    assert got == 400 and error_of(body) == message


def encrypted_docx():
    """A DOCX saved with a password, made as Office makes one."""
    import importlib.util
    spec = importlib.util.spec_from_file_location(
        "make_encrypted_docx", pathlib.Path(SOURCE) / "tests/office/make_encrypted_docx.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.encrypted_docx()


def test_raw_encrypted_docx_is_refused_as_the_cli_refuses_it(server, tmp_path):
    path = tmp_path / "locked.docx"
    path.write_bytes(encrypted_docx())
    status, _, err = run_cli("--json", path)
    message = err.decode().strip().removeprefix(f"quillet-cli: {path}: ")
    assert status == 2 and message.startswith("this document is encrypted: ")
    for content_type in (DOCUMENT_TYPES["docx"], "application/octet-stream"):
        got, _, body = server.request("POST", "/v1/summarize", path.read_bytes(),
                                      {"Content-Type": content_type})
        assert got == 400 and error_of(body) == message


def test_raw_markdown_body_is_read_as_the_cli_reads_standard_input(server):
    data = ("---\ntitle: ignored\n---\n# Harbour ferries return\n\n"
            + dict(corpus_articles())["en_ferry"].decode().partition("\n")[2].replace("\n", "\n\n")
            + "\n[Timetable](https://example.org/t) and **fares** on the site.\n").encode()
    status, out, _ = run_cli("--json", "--title-line", "-", stdin=data)
    assert status == 0 and json.loads(out)["format"] == "markdown"
    got, _, body = server.request("POST", "/v1/summarize?title_line=true", data,
                                  {"Content-Type": "application/octet-stream"})
    assert got == 200
    result = json.loads(body)
    result.pop("replaced")
    assert json.dumps(result, ensure_ascii=False, separators=(",", ":")).encode() + b"\n" == out
    assert result["title"] == "Harbour ferries return"


DOCUMENT_TYPES = {
    "html": "text/html; charset=utf-8",
    "docx": "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "odt": "application/vnd.oasis.opendocument.text",
    "epub": "application/epub+zip",
}


@pytest.mark.parametrize("fmt", sorted(DOCUMENT_TYPES))
def test_raw_documents_read_as_the_cli_reads_them(server, tmp_path, fmt):
    article = dict(corpus_articles())["en_coast"].decode()
    title, _, text = article.partition("\n")
    source = tmp_path / "article.md"
    source.write_text(text.strip().replace("\n", "\n\n") + "\n")
    document = tmp_path / f"article.{fmt}"
    subprocess.run(["/usr/bin/pandoc", "-f", "markdown-smart", "--metadata", f"title={title}",
                    *(["-s"] if fmt == "html" else []), "-o", document, source], check=True)
    status, out, _ = run_cli("--json", document)
    assert status == 0
    for content_type in (DOCUMENT_TYPES[fmt], "application/octet-stream"):
        got, _, body = server.request("POST", "/v1/summarize", document.read_bytes(),
                                      {"Content-Type": content_type})
        assert got == 200
        result = json.loads(body)
        assert result.pop("replaced") == 0
        assert result["format"] == fmt and result["title"] == title
        assert json.dumps(result, ensure_ascii=False, separators=(",", ":")).encode() + b"\n" == out
    # Version 2 reads documents as version 1 does, and answers as the
    # command line's schema 2.
    status, out, _ = run_cli("--json", "--schema", "2", document)
    assert status == 0
    for content_type in (DOCUMENT_TYPES[fmt], "application/octet-stream"):
        got, _, body = server.request("POST", "/v2/summarize", document.read_bytes(),
                                      {"Content-Type": content_type})
        assert got == 200 and body + b"\n" == out
    # A web page says where it came from, as --show-source prints it.
    result = json.loads(out)
    if fmt == "html":
        assert result["source"] == json.loads(run_cli("--show-source", document)[1])
        assert result["source"]["title"] == title
    else:
        assert "source" not in result
    # Text given as text is never sniffed: the page's tags stay words.
    if fmt == "html":
        got, _, body = server.request("POST", "/v1/summarize", document.read_bytes(), TEXT)
        assert got == 200 and "format" not in json.loads(body)


def test_a_document_over_the_file_limit_is_refused_whatever_the_body_limit(fresh_server):
    # A body limit above the 64 MiB a file may hold lets the request in;
    # a web page that large is still refused, while text is bounded by the
    # body limit alone, as before.
    server = fresh_server("--max-body", str(80 << 20))
    page = b"<!doctype html><html><body>" + b"<p>The rail line opened.</p>" * ((65 << 20) // 28)
    assert len(page) > 64 << 20
    got, _, body = server.request("POST", "/v1/summarize", page, {"Content-Type": "text/html"})
    assert got == 413
    assert "the document is too large" in json.loads(body)["error"]
    got, _, body = server.request("POST", "/v1/summarize", b"x" * (65 << 20), TEXT)
    assert got == 200 and json.loads(body)["language"] is None


# --- batches -----------------------------------------------------------------

def test_batch_is_the_cli_batch_byte_for_byte(server, tmp_path):
    lines = batch_lines()
    path = tmp_path / "batch.jsonl"
    data = b"\n".join(lines)  # the last line without LF
    path.write_bytes(data)
    status, expected, _ = run_cli("--jsonl", "-j", "2", path)
    assert status == 0 and len(expected.splitlines()) == len(lines)
    with server.socket() as sock:
        header = (b"POST /v1/batch HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/x-ndjson\r\n"
                  b"Content-Length: %d\r\n\r\n" % len(data))
        pieces = [data[i:i + 7000] for i in range(0, len(data), 7000)]
        sender = send_in_thread(sock, [header, *pieces])
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == 200
        assert response.headers["Content-Type"] == "application/x-ndjson"
        assert response.headers["Transfer-Encoding"] == "chunked"
        body = response.read()
        sender.join()
    assert body == expected
    # A simple client sends all of the body before it reads the answer.
    status, headers, body = server.request("POST", "/v1/batch", data, NDJSON)
    assert status == 200 and body == expected


def test_batch_to_http_1_0_ends_with_the_connection(server):
    body = b'{"article": "The rail line opened."}\n{"article": 1}\n'
    with server.socket() as sock:
        sock.sendall(b"POST /v1/batch HTTP/1.0\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
        answer = b""
        while chunk := sock.recv(65536):
            answer += chunk
    head, _, lines = answer.partition(b"\r\n\r\n")
    assert head.startswith(b"HTTP/1.0 200") and b"chunked" not in head.lower()
    assert [json.loads(line)["line"] for line in lines.splitlines()] == [1, 2]


def test_batch_answers_while_the_body_still_arrives(server):
    first = json.dumps({"article": "The rail line opened. The city is glad."}).encode()
    with server.socket() as sock:
        sock.sendall(b"POST /v1/batch HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n")
        sock.sendall(chunked([first + b"\n"])[0])
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == 200
        assert json.loads(response.readline())["line"] == 1
        sock.sendall(b"".join(chunked([first])))
        assert json.loads(response.read())["line"] == 2
    # The same connection could go on; a fresh one shows the server does.
    assert server.request("GET", "/healthz")[0] == 200


def wait_until(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        assert time.monotonic() < deadline
        time.sleep(0.05)


def test_client_that_leaves_mid_body_frees_everything(server):
    line = json.dumps({"article": "The rail line opened. " * 200}).encode() + b"\n"
    # A summary whose body stops early.
    with server.socket() as sock:
        sock.sendall(b"POST /v1/summarize HTTP/1.1\r\nHost: localhost\r\n"
                     b"Content-Type: application/json\r\nContent-Length: 100000\r\n\r\n"
                     + line[:50])
        time.sleep(0.1)
    # A batch that has begun to answer, cut off in a line, the rest of its
    # answer unread.
    with server.socket() as sock:
        sock.sendall(b"POST /v1/batch HTTP/1.1\r\nHost: localhost\r\nContent-Length: 100000000\r\n\r\n"
                     + line * 300 + line[:40])
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == 200 and json.loads(response.readline())["line"] == 1
        response.close()  # else its file keeps the socket open
    wait_until(lambda: server.metric("quillet_summaries_in_flight") == 0)
    assert server.request("GET", "/healthz")[0] == 200


def test_idle_and_slow_clients_do_not_hold_up_others(server):
    idle = [server.socket() for _ in range(100)]
    slow = [server.socket() for _ in range(100)]
    for sock in slow:
        sock.sendall(b"POST /v1/summarize HTTP/1.1\r\nHost: localhost\r\nContent-Length: 50\r\n")
    try:
        status, _, body = server.request("POST", "/v1/summarize",
                                         b'{"article": "The rail line opened."}', JSON)
        assert status == 200
    finally:
        for sock in idle + slow:
            sock.close()


def test_connections_over_the_cap_get_503_not_a_crash(fresh_server):
    # 200 descriptors leave room for 100 connections.
    running = fresh_server(preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE,
                                                                 (200, 200)))
    held = [running.socket() for _ in range(100)]
    try:
        with running.socket() as sock:
            sock.sendall(b"GET /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n")
            response = http.client.HTTPResponse(sock)
            response.begin()
            assert response.status == 503 and "too many" in error_of(response.read())
            response.close()
    finally:
        for sock in held:
            sock.close()
    wait_until(lambda: running.request("GET", "/healthz")[0] == 200)
    assert running.terminate() == 0


def test_batches_over_the_cap_get_503_and_the_rest_go_on(fresh_server):
    running = fresh_server()
    line = json.dumps({"article": "The rail line opened. The city is glad."}).encode()
    header = b"POST /v1/batch HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
    held = []
    try:
        # Eight batches whose bodies have not ended yet.
        for _ in range(8):
            sock = running.socket()
            sock.sendall(header + chunked([line + b"\n"])[0])
            response = http.client.HTTPResponse(sock)
            response.begin()
            assert response.status == 200 and json.loads(response.readline())["line"] == 1
            held.append((sock, response))
        with running.socket() as sock:
            sock.sendall(header + b"".join(chunked([line])))
            response = http.client.HTTPResponse(sock)
            response.begin()
            assert response.status == 503 and "too many batches" in error_of(response.read())
            response.close()
        sock, response = held.pop()
        sock.sendall(b"".join(chunked([line])))
        assert json.loads(response.read())["line"] == 2
        response.close()
        sock.close()
        wait_until(lambda: running.request(
            "POST", "/v1/batch", line, NDJSON)[0] == 200)
    finally:
        for sock, response in held:
            response.close()
            sock.close()
    assert running.terminate() == 0


def test_expect_100_continue(server):
    body = b'{"article": "The rail line opened."}'
    with server.socket() as sock:
        sock.sendall(b"POST /v1/summarize HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                     b"Expect: 100-continue\r\nContent-Length: %d\r\n\r\n" % len(body))
        assert sock.recv(100) == b"HTTP/1.1 100 Continue\r\n\r\n"
        sock.sendall(body)
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == 200 and json.loads(response.read())["language"] == "english"


# --- the process -------------------------------------------------------------

def test_sigterm_lets_the_request_in_flight_finish(fresh_server):
    running = fresh_server()
    idle = running.socket()  # waits for a request: closed at once
    line = json.dumps({"article": "The rail line opened. The city is glad."}).encode()
    with running.socket() as sock:
        sock.sendall(b"POST /v1/batch HTTP/1.1\r\nHost: localhost\r\nContent-Length: %d\r\n\r\n"
                     % (2 * len(line) + 2) + line + b"\n")
        time.sleep(0.2)
        running.process.send_signal(signal.SIGTERM)
        time.sleep(0.2)
        with pytest.raises(OSError):
            running.socket(timeout=2).close()
        assert idle.recv(10) == b""
        sock.sendall(line + b"\n")
        response = http.client.HTTPResponse(sock)
        response.begin()
        assert response.status == 200
        assert [json.loads(result)["line"] for result in response.read().splitlines()] == [1, 2]
        assert sock.recv(10) == b""  # and the connection is closed after it
    assert running.process.wait(timeout=15) == 0
    idle.close()


def test_sigint_ends_an_idle_server_with_status_0(fresh_server):
    running = fresh_server()
    running.process.send_signal(signal.SIGINT)
    assert running.process.wait(timeout=15) == 0


@pytest.mark.parametrize("args, message", [
    (["--jobs", "0"], "--jobs"),
    (["--listen", "localhost"], "ADDR:PORT"),
    (["--listen", "nowhere:80"], "not an IP address"),
    (["--token-file", "/nonexistent/token"], "--token-file"),
    (["--max-body", "-1"], "--max-body"),
    (["--no-such-option"], "no-such-option"),
])
def test_bad_options_give_one_line_and_status_2(args, message):
    done = subprocess.run([SERVER, *args], capture_output=True, timeout=10)
    assert done.returncode == 2 and done.stdout == b""
    lines = done.stderr.decode().splitlines()
    assert len(lines) == 1 and lines[0].startswith("quillet-server: ") and message in lines[0]


def test_a_port_in_use_gives_status_2(server):
    done = subprocess.run([SERVER, "--listen", f"127.0.0.1:{server.port}"],
                          capture_output=True, timeout=10)
    assert done.returncode == 2
    assert done.stderr.decode().count("\n") == 1 and str(server.port) in done.stderr.decode()


def test_an_empty_token_file_is_refused(tmp_path):
    token_file = tmp_path / "token"
    token_file.write_text("\n")
    done = subprocess.run([SERVER, "--token-file", token_file], capture_output=True, timeout=10)
    assert done.returncode == 2 and b"holds no token" in done.stderr
