"""A page of another site in a real browser (Debian's headless Chromium)
tries to use a token-less quillet-server: its requests, simple ones that
need no preflight included, are refused, and only an origin named by
--allow-origin gets the answers."""

import http.server
import threading

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from conftest import Server

FLAGS = ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync")

# Run in the other site's page: a simple POST (text/plain, no preflight,
# its answer unreadable but its effect done), then a JSON POST that needs
# a preflight and reads the answer.
ATTACK = """
const [target, done] = arguments;
const article = "The rail line opened by the coast. The town is glad of it.";
const outcome = {};
fetch(target + "v1/summarize", {method: "POST", mode: "no-cors",
                                headers: {"Content-Type": "text/plain"}, body: article})
  .then(() => { outcome.simple = "sent"; }, (e) => { outcome.simple = "failed"; })
  .then(() => fetch(target + "v1/summarize", {
      method: "POST", headers: {"Content-Type": "application/json"},
      body: JSON.stringify({article})}))
  .then((r) => r.json().then((j) => { outcome.read = r.status + " " + (j.language || j.error); }),
        (e) => { outcome.read = "failed"; })
  .then(() => done(outcome));
"""


class OtherSite(http.server.ThreadingHTTPServer):
    """A page of another origin, served on another port."""

    def __init__(self):
        class Page(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = b"<!doctype html><title>elsewhere</title>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), Page)
        self.origin = f"http://127.0.0.1:{self.server_address[1]}"
        threading.Thread(target=self.serve_forever, daemon=True).start()


@pytest.fixture(scope="module")
def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(20)
    yield driver
    driver.quit()


def summaries(server, status):
    try:
        return server.metric(f'quillet_requests_total{{route="summarize",status="{status}"}}')
    except KeyError:
        return 0


def test_a_page_of_another_origin_cannot_use_the_server(browser, fresh_server):
    site = OtherSite()
    try:
        for allowed in (False, True):
            running = fresh_server(*(["--allow-origin", site.origin] if allowed else []))
            target = f"http://{running.host}:{running.port}/"
            browser.get(site.origin + "/")
            outcome = browser.execute_async_script(ATTACK, target)
            assert outcome["simple"] == "sent"
            if allowed:
                assert outcome["read"] == "200 english"
                assert summaries(running, 200) == 2
            else:
                # The simple POST reached the server and was refused; so
                # was the preflight, and the browser sent nothing more.
                assert outcome["read"] == "failed"
                assert summaries(running, 200) == 0
                assert summaries(running, 403) == 2
            assert running.terminate() == 0
    finally:
        site.shutdown()
        site.server_close()
