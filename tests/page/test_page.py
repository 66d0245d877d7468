"""The page in a real browser, driven as a user drives it: samples, the
start button, files opened or dropped, the keyboard alone, the error
messages, the token prompt and the layout at a phone's and a wide
screen's width. Every summary is held to quillet-cli's."""

import base64
import time

import pytest
from conftest import (cli, cli_json, open_page, set_browser_language, value, wait,
                      wait_idle)
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

# A Chinese article, as a user would keep it in a GBK file with CR LF.
GBK_TITLE = "临江开通智慧公交线路"
GBK_ARTICLE = ("临江市今天开通了第一条智慧公交线路。市民说，智慧公交的速度比普通公交快很多。\n"
               "专家指出，智慧公交是城市交通发展的方向。智慧公交的车辆可以自动避让行人。\n"
               "交通局表示，明年还将开通三条智慧公交线路，覆盖全市主要的商业区。\n")


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def error_text(driver):
    return driver.execute_script(
        "const e = document.getElementById('error'); return e.hidden ? '' : e.textContent")


def click(driver, element_id):
    driver.find_element(By.ID, element_id).click()


def run_start(driver):
    click(driver, "start")
    wait_idle(driver)


def drop_file(driver, data, name):
    """Drops a file of the bytes data onto the article box, as a file
    dragged from the desktop arrives."""
    driver.execute_script(
        """
        const [data, name] = arguments;
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], name));
        const target = document.getElementById('article');
        for (const type of ['dragenter', 'dragover', 'drop']) {
          target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true,
                                                    dataTransfer: transfer}));
        }
        """, base64.b64encode(data).decode(), name)
    wait_idle(driver)


def assert_shows_result(driver, expected):
    """The summary, status, keywords, sentences and terms on the page are
    those of expected, a --json result."""
    assert value(driver, "summary") == expected["summary"]
    assert text_of(driver, "status") == expected["status"]
    assert driver.find_element(By.ID, "keywords").get_attribute("textContent") == expected["keywords"]
    shown = driver.execute_script("""
        const rows = [...document.querySelectorAll('#sentences li')];
        return rows.map((li) => [li.querySelector('.sentence').textContent,
                                 li.querySelector('.score').textContent,
                                 li.classList.contains('chosen')]);
        """)
    in_order = sorted(expected["sentences"], key=lambda row: int(row[2]))
    assert [(text, f"[{score}]") for text, score, _ in in_order] == \
        [(text, score) for text, score, _ in shown]
    chosen = [text for text, _, is_chosen in shown if is_chosen]
    summary_rows = sorted(expected["summary_rows"], key=lambda row: -int(row[1]))
    assert chosen == [text for text, _ in summary_rows]
    terms = driver.execute_script("""
        return [...document.querySelectorAll('#terms li')].map((li) =>
          [li.querySelector('.term').textContent, li.querySelector('.count').textContent,
           li.querySelector('.bar').getBoundingClientRect().width]);
        """)
    assert [(term, count) for term, count, _ in terms] == \
        [tuple(row) for row in expected["terms"][:10]]
    widths = [width for _, _, width in terms]
    assert widths == sorted(widths, reverse=True) and widths[0] > 0


def test_opens_with_the_initial_sample(page, server):
    initial = server.samples()["initial"]
    assert value(page, "title") == initial["title"]
    assert value(page, "article") == initial["article"]
    assert Select(page.find_element(By.ID, "length")).first_selected_option.get_attribute("value") == "0"
    run_start(page)
    assert value(page, "summary") == cli("--sample", "initial").removesuffix("\n")
    # Everything came from the server itself, and nothing went wrong on the way.
    origins = page.execute_script(
        "return performance.getEntriesByType('resource').map((e) => new URL(e.name).origin)")
    assert set(origins) == {server.url.rstrip("/")}
    assert [entry for entry in page.get_log("browser") if entry["level"] == "SEVERE"] == []


@pytest.mark.parametrize("button, sample, length_class", [
    ("sample-chinese", "chinese", 0),
    ("sample-english", "english", 2),
])
def test_sample_summary_equals_the_command_line(page, server, button, sample, length_class):
    click(page, button)
    Select(page.find_element(By.ID, "length")).select_by_value(str(length_class))
    run_start(page)
    expected = cli_json("--sample", sample, "-l", length_class)
    assert value(page, "summary") == cli("--sample", sample, "-l", length_class).removesuffix("\n")
    assert_shows_result(page, expected)
    # What the page shows is what the server answers.
    answer = server.post_json({"title": value(page, "title"), "article": value(page, "article"),
                               "length_class": length_class})
    assert answer == {**expected, "replaced": 0}


def test_dropped_gbk_file(page, tmp_path):
    page.find_element(By.ID, "title").clear()
    page.find_element(By.ID, "title").send_keys(GBK_TITLE)
    data = GBK_ARTICLE.replace("\n", "\r\n").encode("gbk")
    path = tmp_path / "article.txt"
    path.write_bytes(data)
    drop_file(page, data, "article.txt")
    assert error_text(page) == ""
    assert value(page, "article") == GBK_ARTICLE
    assert_shows_result(page, cli_json("-t", GBK_TITLE, path))
    notice = text_of(page, "notice")
    assert "article.txt" in notice and "GB18030" in notice


def test_large_dropped_file(page, server, tmp_path):
    # Several megabytes: more than one read of the body, still under the limit.
    article = server.samples()["english"]["article"] * 1500
    data = article.encode()
    assert 3 << 20 < len(data) < 16 << 20
    path = tmp_path / "large.txt"
    path.write_bytes(data)
    drop_file(page, data, "large.txt")
    assert error_text(page) == ""
    assert value(page, "summary") == cli(path).removesuffix("\n")


def test_file_opened_through_the_file_input(page, server, tmp_path):
    article = server.samples()["english"]["article"]
    path = tmp_path / "english.txt"
    path.write_bytes(article.replace("\n", "\r\n").encode("utf-16"))  # with a byte-order mark
    page.find_element(By.ID, "title").clear()
    page.find_element(By.ID, "file").send_keys(str(path))
    wait(page).until(lambda d: "english.txt" in text_of(d, "notice"))
    assert value(page, "article") == article
    assert_shows_result(page, cli_json("-t", "", path))


def focused_id(driver):
    return driver.execute_script("return document.activeElement.id")


def press(driver, *keys):
    ActionChains(driver).send_keys(*keys).perform()


def chord(driver, modifier, key, times=1):
    actions = ActionChains(driver).key_down(modifier)
    for _ in range(times):
        actions.send_keys(key)
    actions.key_up(modifier).perform()


def test_keyboard_only(page, server):
    order = []
    for _ in range(9):
        press(page, Keys.TAB)
        order.append(focused_id(page))
    assert order == ["title", "length", "start", "clear", "article", "sample-chinese",
                     "sample-english", "open-file", "summary"]

    chord(page, Keys.SHIFT, Keys.TAB, times=2)
    assert focused_id(page) == "sample-english"
    # The focus can be seen on a button reached by the keyboard.
    assert page.execute_script(
        "return getComputedStyle(document.activeElement).outlineStyle") != "none"
    press(page, Keys.SPACE)
    english = server.samples()["english"]["article"]
    wait(page).until(lambda d: value(d, "article") == english)
    chord(page, Keys.SHIFT, Keys.TAB, times=5)
    assert focused_id(page) == "length"
    press(page, Keys.ARROW_DOWN)  # the second length class
    chord(page, Keys.CONTROL, Keys.ENTER)
    wait_idle(page)
    assert value(page, "summary") == cli("--sample", "english", "-l", 1).removesuffix("\n")

    press(page, Keys.TAB, Keys.TAB)
    assert focused_id(page) == "clear"
    press(page, Keys.ENTER)
    assert (value(page, "title"), value(page, "article"), value(page, "summary")) == ("", "", "")
    assert text_of(page, "status") == ""


@pytest.mark.parametrize("action, expected", [
    ("binary file", "The file was refused: not UTF-8 or GB18030 text: byte 0x7F at offset 0"),
    ("file over 16 MiB", "The file is too large: the limit is 16 MiB."),
    ("neither language", "The article is neither Chinese nor English, so it has no summary."),
    ("typed NUL", "The article was refused: "),
])
def test_errors_are_shown(page, action, expected):
    article_before = value(page, "article")
    if action == "binary file":
        drop_file(page, b"\x7fELF\x00\x01\x02\x03", "program")
    elif action == "file over 16 MiB":
        page.execute_script("""
            const file = new File([new Uint8Array(16 * 1024 * 1024 + 1).fill(0x41)], 'big.txt');
            const transfer = new DataTransfer();
            transfer.items.add(file);
            document.body.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true,
                                                               dataTransfer: transfer}));
            """)
        wait_idle(page)
    else:
        article = "12345 67890" if action == "neither language" else "A line\u0000with NUL."
        page.execute_script("document.getElementById('article').value = arguments[0]", article)
        article_before = article
        run_start(page)
    wait(page).until(lambda d: error_text(d) != "")
    assert error_text(page).startswith(expected)
    assert page.find_element(By.ID, "error").get_attribute("role") == "alert"
    assert value(page, "article") == article_before
    assert value(page, "summary") == ""


def test_server_gone_and_its_body_limit(browser, start_server):
    server = start_server("--max-body", "1000")
    set_browser_language(browser, "en-US")
    open_page(browser, server.url)
    wait(browser).until(lambda d: value(d, "article") != "")
    drop_file(browser, ("word e " * 200).encode(), "long.txt")
    assert error_text(browser) == \
        "The article is too large for the server (its limit is normally 16 MiB)."

    server.stop()
    run_start(browser)
    assert error_text(browser) == "The server cannot be reached."
    assert not browser.find_element(By.ID, "start").get_attribute("disabled")


def test_token_prompt(browser, start_server, tmp_path):
    token_file = tmp_path / "token"
    token_file.write_text("s3cret-token\n")
    server = start_server("--token-file", token_file)
    set_browser_language(browser, "en-US")
    open_page(browser, server.url)
    browser.refresh()  # the first load ran before the session was cleared

    def asking(driver):
        return driver.execute_script("return document.getElementById('token-dialog').open")

    for token, why in (("wrong", "This server needs an access token."),
                       ("s3cret-token", "The token was not accepted; enter it again.")):
        wait(browser).until(asking)
        assert text_of(browser, "token-why") == why
        assert focused_id(browser) == "token"
        press(browser, token, Keys.ENTER)
    wait(browser).until(lambda d: value(d, "article") != "")
    assert browser.execute_script("return sessionStorage.getItem('quillet-token')") == "s3cret-token"

    browser.refresh()  # kept for the session: no second prompt
    wait(browser).until(lambda d: value(d, "article") != "")
    assert not asking(browser)
    run_start(browser)
    assert value(browser, "summary") == cli("--sample", "initial").removesuffix("\n")


# The window's captions, which the Chinese page keeps.
WINDOW_CAPTIONS = {
    "start": "开始摘要",
    "clear": "清空",
    "sample-chinese": "例文二 4千字",
    "sample-english": "例文三 英文",
}
LENGTH_CLASSES = ["<200字 英文x2", "<300字 英文x2", "<400字 英文x2", "<500字 英文x2"]


@pytest.mark.parametrize("language, captions", [
    ("zh-CN", WINDOW_CAPTIONS),
    ("en-GB", {"start": "Summarize", "clear": "Clear"}),
])
def test_language_follows_the_browser(browser, server, language, captions):
    set_browser_language(browser, language)
    open_page(browser, server.url)
    try:
        assert browser.execute_script("return document.documentElement.lang")[:2] == language[:2]
        for element_id, caption in captions.items():
            assert text_of(browser, element_id) == caption
        options = Select(browser.find_element(By.ID, "length")).options
        assert [option.text for option in options] == LENGTH_CLASSES
        # Every control has a label a screen reader reads.
        unlabelled = browser.execute_script("""
            return [...document.querySelectorAll('input:not([type=file]), textarea, select')]
              .filter((e) => e.labels.length === 0).map((e) => e.id);
            """)
        assert unlabelled == []
    finally:
        set_browser_language(browser, "en-US")


def test_copy_and_download(page, downloads):
    page.execute_cdp_cmd("Browser.grantPermissions", {
        "origin": page.current_url.rstrip("/"),
        "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    run_start(page)
    summary = value(page, "summary")
    click(page, "copy")
    wait(page).until(lambda d: text_of(d, "notice") == "The summary was copied.")
    assert page.execute_async_script(
        "navigator.clipboard.readText().then(arguments[0])") == summary

    target = downloads / (value(page, "title") + ".txt")
    click(page, "download")
    deadline = time.monotonic() + 10
    while not target.exists() and time.monotonic() < deadline:
        time.sleep(0.1)
    assert target.read_text(encoding="utf-8") == summary


@pytest.mark.parametrize("width, height", [(360, 800), (1280, 900)])
def test_layout_fits_the_width(page, width, height):
    run_start(page)
    page.set_window_size(width, height)
    fits = page.execute_script(
        "return document.documentElement.scrollWidth <= window.innerWidth")
    assert fits
    boxes = page.execute_script("""
        const box = (selector) => document.querySelector(selector).getBoundingClientRect();
        return [box('.inputs'), box('.details'), box('#summary')];
        """)
    inputs, details, summary = boxes
    if width >= 1000:
        assert details["left"] >= inputs["right"]  # side by side
        assert summary["bottom"] <= height  # seen without scrolling
    else:
        assert details["top"] >= inputs["bottom"]  # one column
