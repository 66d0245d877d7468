"""The page without a server: the static folder served once by a plain
static server, then the server stopped and the page reloaded (its service
worker serves it); and the one-file page opened from the disk with the
network switched off. Each summarises through globalThis.quillet and
through its controls exactly as quillet-cli does, a web page opened in it
too (its reader, loaded only then, kept for offline use as well)."""

import json

from conftest import WEB_DIR, assert_same_result, call_api, cli, open_page, value, wait, wait_idle
from selenium.webdriver.common.by import By

ARTICLE = ("Port Alden opened its first solar ferry service on Monday with two electric boats. "
           "The ferry crossing takes fifteen minutes and the ferry fare equals a bus ticket.\n"
           "Officials expect the solar ferry to carry three thousand people every day.\n")


def set_offline(driver, offline):
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def assert_summarises(driver):
    assert_same_result(call_api(driver, "summarize", {"title": "Ferry", "article": ARTICLE}),
                       json.loads(cli("--json", "-t", "Ferry", stdin=ARTICLE.encode())))
    driver.find_element(By.ID, "sample-chinese").click()
    wait(driver).until(lambda d: value(d, "article") != "")
    driver.find_element(By.ID, "start").click()
    wait_idle(driver)
    assert value(driver, "summary") == cli("--sample", "chinese").removesuffix("\n")


PAGE = ("<!doctype html><html><head><title>Ferry | Alden News</title></head><body>"
        "<nav><a href='/'>Home</a> <a href='/city'>City</a></nav><article><h1>Ferry</h1>"
        + "".join(f"<p>{line}</p>" for line in ARTICLE.splitlines())
        + "</article><footer>Alden News</footer></body></html>")


def assert_reads_web_page(driver, folder):
    path = folder / "ferry.html"
    path.write_text(PAGE, encoding="utf-8")
    driver.find_element(By.ID, "file").send_keys(str(path))
    wait(driver).until(lambda d: value(d, "title") == "Ferry")
    wait_idle(driver)
    assert value(driver, "article") == cli("--show-text", path).split("\n\n", 1)[1]
    assert value(driver, "summary") == cli(path).removesuffix("\n") != ""


def test_static_folder_works_after_its_server_stopped(browser, static_server, tmp_path):
    open_page(browser, static_server.url)
    # The service worker has taken the page's files into its cache.
    browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready.then(() => done(true));
        """)
    wait(browser).until(lambda d: d.execute_script(
        "return navigator.serviceWorker.controller !== null") or d.refresh())
    static_server.stop()
    open_page(browser, static_server.url, keep_storage=True)
    assert_summarises(browser)
    assert_reads_web_page(browser, tmp_path)


def test_single_file_from_the_disk_offline(browser, tmp_path):
    set_offline(browser, True)
    try:
        open_page(browser, (WEB_DIR / "quillet.html").resolve().as_uri())
        assert_summarises(browser)
        assert_reads_web_page(browser, tmp_path)
        assert browser.execute_script("return quillet.version") == \
            cli("--version").split()[-1]
        severe = [e for e in browser.get_log("browser") if e["level"] == "SEVERE"]
        assert severe == []
    finally:
        set_offline(browser, False)
