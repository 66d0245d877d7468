"""Fixtures of the page's browser tests: quillet-server on a free port, one
headless Chromium for the whole run (driven through Debian's chromedriver),
and quillet-cli as the reference the page's results are held to.

The browser is the expensive part (about a second to start), so every test
reuses it and only reloads the page."""

import json
import os
import re
import signal
import subprocess
import tempfile
import urllib.request

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

SERVER = os.environ.get("QUILLET_SERVER", "quillet-server")
CLI = os.environ.get("QUILLET_CLI", "quillet-cli")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# Without a network Chromium would otherwise stall on its own connections.
CHROMIUM_FLAGS = (
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
    "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync",
)
LISTENING = re.compile(r"quillet-server: listening on (http://\S+/)")
WAIT_SECONDS = 20


class Server:
    """One quillet-server process; url is its root, ending in "/"."""

    def __init__(self, *args):
        self.process = subprocess.Popen(
            [SERVER, "--listen", "127.0.0.1:0", *args],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = LISTENING.fullmatch(line.strip())
        if not match:
            self.process.kill()
            raise RuntimeError(f"quillet-server did not start: {line!r} "
                               f"{self.process.stderr.read()!r}")
        self.url = match.group(1)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()

    def post_json(self, body):
        request = urllib.request.Request(
            self.url + "v1/summarize", data=json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request) as response:
            return json.load(response)

    def samples(self):
        with urllib.request.urlopen(self.url + "v1/samples") as response:
            return json.load(response)


@pytest.fixture(scope="session")
def server():
    started = Server()
    yield started
    started.stop()


@pytest.fixture
def start_server():
    """Starts servers of a test's own (with options, or to be stopped)."""
    started = []

    def start(*args):
        started.append(Server(*args))
        return started[-1]

    yield start
    for one in started:
        one.stop()


@pytest.fixture(scope="session")
def downloads(tmp_path_factory):
    return tmp_path_factory.mktemp("downloads")


@pytest.fixture(scope="session")
def browser(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in CHROMIUM_FLAGS:
        options.add_argument(flag)
    with tempfile.TemporaryDirectory(prefix="quillet-page-") as profile:
        options.add_argument(f"--user-data-dir={profile}")
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        try:
            driver.set_window_size(1280, 900)
            driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(downloads)})
            yield driver
        finally:
            driver.quit()


def set_browser_language(driver, language):
    """The language the page sees in navigator.languages."""
    user_agent = driver.execute_script("return navigator.userAgent")
    driver.execute_cdp_cmd("Network.setUserAgentOverride",
                           {"userAgent": user_agent, "acceptLanguage": language})


@pytest.fixture
def page(browser, server):
    """The page freshly loaded in English, showing the initial sample."""
    set_browser_language(browser, "en-US")
    browser.set_window_size(1280, 900)
    open_page(browser, server.url)
    wait(browser).until(lambda d: value(d, "article") != "")
    return browser


def open_page(driver, url):
    driver.get_log("browser")  # what earlier tests left there
    driver.get(url)
    # A fresh session for every test: no token kept from an earlier one.
    driver.execute_script("sessionStorage.clear()")


def wait(driver):
    return WebDriverWait(driver, WAIT_SECONDS)


def value(driver, element_id):
    return driver.execute_script(f"return document.getElementById('{element_id}').value")


def wait_idle(driver):
    """Waits until no summary request is running."""
    wait(driver).until(lambda d: d.execute_script(
        "return !document.body.hasAttribute('aria-busy')"))


def cli(*args, stdin=b""):
    done = subprocess.run([CLI, *map(str, args)], input=stdin, capture_output=True, check=True)
    return done.stdout.decode()


def cli_json(*args):
    return json.loads(cli("--json", *args))
