"""The extension in Chromium and Firefox ESR against pages served on
loopback: its summary is quillet-cli's on the saved page, its marks in
the page are the chosen sentences, its messages say why there is none,
and no request ever comes from it."""

import html
import json

import pytest

from conftest import CORPUS_DIR, SOURCE_DIR, VIEW_SCRIPT, chosen_texts, cli, cli_result, unblank
from loopback import Page

CORPUS = CORPUS_DIR
ZH_PAGES = SOURCE_DIR / "bench" / "extraction-zh"
NAV = ('<header><a href="/">Home</a> | <a href="/news">News</a> | <a href="/sport">Sport</a> | '
       '<a href="/weather">Weather</a></header>')
ASIDE = ('<aside><h2>Most read</h2><ul><li><a href="/a">Council approves the new budget</a></li>'
         '<li><a href="/b">Storm warning for the coast</a></li></ul></aside>'
         '<footer>© The Harbour Courier · <a href="/about">About us</a></footer>')


def article_markup(name):
    title, _, body = (CORPUS / f"{name}.txt").read_text(encoding="utf-8").partition("\n")
    paragraphs = [" ".join(block.split("\n")) for block in body.strip().split("\n\n")]
    return title, "".join(f"<p>{html.escape(p)}</p>" for p in paragraphs)


def news_page(name, head_extra="", body_extra=""):
    title, paragraphs = article_markup(name)
    return (f"<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">{head_extra}"
            f"<title>{html.escape(title)} | The Harbour Courier</title></head><body>{NAV}<main><article>"
            f"<h1>{html.escape(title)}</h1><p class=\"byline\">By a staff reporter</p>{paragraphs}"
            f"</article>{ASIDE}</main>{body_extra}</body></html>")


def big_page():
    """About 1 MB: a long report made of the English articles' paragraphs."""
    parts = []
    names = sorted(p.stem for p in CORPUS.glob("en_*.txt"))
    round_ = 0
    while sum(map(len, parts)) < 1_000_000:
        for name in names:
            title, paragraphs = article_markup(name)
            parts.append(f"<h2>{html.escape(title)} ({round_})</h2>{paragraphs}")
        round_ += 1
    return (f"<!doctype html><html><head><meta charset=\"utf-8\"><title>A year on the coast: the "
            f"full report</title></head><body>{NAV}<article><h1>A year on the coast</h1>"
            f"{''.join(parts)}</article></body></html>")


HOME = ("<!doctype html><html><head><meta charset=\"utf-8\"><title>The Harbour Courier</title></head>"
        "<body><header><a href=\"/\">Home</a> <a href=\"/news\">News</a></header><main><h1>Today</h1><ul>"
        + "".join(f"<li><a href=\"/story/{i}\">{word}</a></li>" for i, word in
                  enumerate(["Storm", "Budget", "Ferry", "Harvest", "Sport"]))
        + "</ul></main></body></html>")


@pytest.fixture(scope="session")
def pages(server, tmp_path_factory):
    """name: (address, saved file, the file the summary is held to)."""
    folder = tmp_path_factory.mktemp("pages")
    made = {}

    def add(name, host, body, content_type="text/html; charset=utf-8", headers=None, saved=None,
            held=None):
        url = server.add(f"http://{host}/{name}.html", Page(body, content_type, headers, held))
        path = folder / f"{name}.html"
        path.write_bytes(body)
        reference = path
        if saved is not None:
            reference = folder / f"{name}-as-shown.html"
            reference.write_bytes(saved)
        made[name] = (url, path, reference)

    add("ferry", "news.example.test", news_page("en_ferry").encode())
    add("eldercare", "bei.example.test", (ZH_PAGES / "eldercare-table-gb2312.html").read_bytes(),
        "text/html; charset=gb2312")
    add("metro", "bei.example.test", (ZH_PAGES / "metro-portal.html").read_bytes())
    # Scripts forbidden: the page's own script never runs, the extension's still do.
    add("library", "strict.example.test",
        news_page("en_library", body_extra="<script>document.title = 'ran';</script>").encode(),
        headers={"Content-Security-Policy": "script-src 'none'; object-src 'none'"})
    # The article exists only once the page's script has built it.
    title, paragraphs = article_markup("en_drought")
    built = (f"<!doctype html><html><head><meta charset=\"utf-8\"><title>{html.escape(title)}</title>"
             f"</head><body>{NAV}<main id=\"app\"></main><script>"
             f"const app = document.getElementById('app');"
             f"app.innerHTML = {json.dumps(f'<article><h1>{html.escape(title)}</h1>{paragraphs}</article>')};"
             f"</script></body></html>")
    shown = built.replace('<main id="app"></main>',
                          f'<main id="app"><article><h1>{html.escape(title)}</h1>{paragraphs}</article></main>')
    add("drought", "app.example.test", built.encode(), saved=shown.encode())
    add("home", "news.example.test", HOME.encode())
    add("blank", "news.example.test", b"<!doctype html><html><head><title>Nothing</title></head><body></body></html>")
    add("russian", "ru.example.test", ("<!doctype html><html><head><meta charset=utf-8><title>Новости</title>"
        "</head><body><article><h1>Новый паром</h1>" + "<p>Новый паром через залив начал работу в понедельник"
        " и сократил дорогу до двадцати пяти минут.</p>" * 6 + "</article></body></html>").encode())
    add("report", "news.example.test", big_page().encode())
    add("slow", "news.example.test", news_page("en_heat").encode(), held=server.slow)
    add("sourced", "news.example.test", news_page("en_ferry", head_extra=SOURCE_MARKUP).encode())
    # Past the 16 MiB an article may be, in paragraphs as a long report has.
    paragraph = "<p>" + "The harbour report lists every crossing of the year in full. " * 40 + "</p>\n"
    add("huge", "news.example.test",
        ("<!doctype html><html><head><meta charset=utf-8><title>Every crossing</title></head>"
         "<body><article><h1>Every crossing</h1>" + paragraph * ((17 << 20) // len(paragraph))
         + "</article></body></html>").encode())
    return made


# Who wrote it, where and when, as a news page says it in three ways:
# JSON-LD outranks the meta tags.
SOURCE_MARKUP = (
    '<meta name="author" content="Someone the JSON-LD overrules">'
    '<meta property="article:published_time" content="2023-01-01">'
    '<script type="application/ld+json">{"@context": "https://schema.org", "@type": "NewsArticle",'
    ' "headline": "Solar ferry opens", "datePublished": "2024-03-05T08:30:00+08:00",'
    ' "author": [{"@type": "Person", "name": "Ana Ruiz"}, {"@type": "Person", "name": "Li Ming"}],'
    ' "publisher": {"@type": "Organization", "name": "The Harbour Courier"}}</script>')


def assert_marks(marks, expected_texts):
    assert unblank(marks) == unblank(expected_texts)


def assert_no_request_since(server, count, url):
    """Nothing was asked of the server, after its first count requests (the
    page's own loads), from the page at url or the extension: no load of
    the page again, nothing it refers to, nothing of the extension's (tabs
    of earlier tests may still finish their own loads meanwhile, and the
    browser asks for the site's icon when it pleases)."""
    later = [entry for entry in server.requests()[count:]
             if (entry["url"] == url or entry["referer"] == url or entry["origin"] is not None)
             and not entry["url"].endswith("/favicon.ico")]
    assert later == []


ARTICLES = ["ferry", "eldercare", "metro", "library", "drought", "report"]


@pytest.mark.parametrize("name", ARTICLES)
def test_summary_and_marks_match_the_command_line(browser, server, pages, name):
    url, _, reference = pages[name]
    tab = browser.open(url)
    loaded = len(server.requests())
    try:
        view, shown = browser.press(tab)  # the popup, at the first length of a fresh profile
        expected = cli_result(reference, 0)
        assert (view.state, view.summary) == ("done", expected["summary"])
        assert (view.title, shown["length"]) == (expected["title"], "0")
        assert_marks(view.marks, chosen_texts(expected))
        # Each chosen sentence is a link in the summary.
        chosen = [s["text"] for s in expected["sentences"] if s["chosen"]]
        assert len(view.sentences) == len(chosen)
        assert all(link in text for link, text in zip(view.sentences, chosen))
        for length_class in (0, 3):
            shown = browser.by_address(url, length_class)
            expected = cli_result(reference, length_class)
            assert (shown["state"], shown["summary"]) == ("done", expected["summary"])
            assert_marks(browser.run(tab, MARKS), chosen_texts(expected))
        if name == "library":  # the page's own script was refused, as its policy says
            assert browser.run(tab, "document.title") != "ran"
        assert_no_request_since(server, loaded, url)
    finally:
        browser.close(tab)


MARKS = "[...(CSS.highlights.get('quillet') ?? [])].map((range) => range.toString())"
MARKS_READY = "CSS.highlights.has('quillet') && CSS.highlights.get('quillet').size > 0"


def test_marks_leave_the_page_as_it_was_and_can_be_cleared(browser, pages):
    url, _, _ = pages["ferry"]
    tab = browser.open(url)
    try:
        before = browser.run(tab, "document.documentElement.outerHTML")
        browser.press(tab)
        shown = browser.by_address(url, 1)
        assert shown["state"] == "done"
        assert browser.run(tab, MARKS)
        assert browser.run(tab, "document.documentElement.outerHTML") == before
        browser.by_address(url, 1, then="document.getElementById('clear').click()")
        browser.wait_until(tab, "!CSS.highlights.has('quillet')")
    finally:
        browser.close(tab)


def test_a_selection_is_summarised_alone(browser, pages):
    url, path, _ = pages["ferry"]
    tab = browser.open(url)
    try:
        selected = browser.run(tab, SELECT_PARAGRAPHS)
        title = cli("--show-text", path).split("\n\n", 1)[0]
        line = json.dumps({"title": title, "article": selected, "length_class": 0}, ensure_ascii=False)
        expected = json.loads(cli("--schema", "2", "--jsonl", "-", stdin=line.encode()))
        assert expected["summary"] != ""
        browser.press(tab)  # the button summarises the page, and grants the tab
        shown = browser.by_address(url, 0, selection=True)
        assert (shown["state"], shown["summary"]) == ("done", expected["summary"])
        marks = browser.run(tab, MARKS)
        assert_marks(marks, chosen_texts(expected))
        assert all("".join(mark.split()) in "".join(selected.split()) for mark in marks)
    finally:
        browser.close(tab)


SELECT_PARAGRAPHS = """(() => {
    const paragraphs = document.querySelectorAll('article p');
    const range = document.createRange();
    range.setStartBefore(paragraphs[2]);
    range.setEndAfter(paragraphs[5]);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return getSelection().toString();
})()"""


def message(name):
    messages = json.loads((SOURCE_DIR / "extension" / "_locales" / "en" / "messages.json")
                          .read_text(encoding="utf-8"))
    return messages[name]["message"]


@pytest.mark.parametrize("name, expected", [
    ("home", "noLongSentence"),
    ("blank", "noArticle"),
    ("russian", "noLanguage"),
])
def test_no_summary_says_why(browser, server, pages, name, expected):
    url = pages[name][0]
    tab = browser.open(url)
    loaded = len(server.requests())
    try:
        view, _ = browser.press(tab)
        assert (view.state, view.summary) == ("error", message(expected))
        shown = browser.by_address(url, 0)
        assert (shown["state"], shown["summary"]) == ("error", message(expected))
        assert browser.run(tab, MARKS) == []
        assert_no_request_since(server, loaded, url)
    finally:
        browser.close(tab)


def test_a_tab_never_pointed_at_is_not_read(browser, pages):
    """Without the button on that tab (or access granted), the view by
    address reads nothing and asks for access with its reason."""
    url = pages["metro"][0]
    tab = browser.open(url)
    try:
        shown = browser.by_address(url, 0)
        assert shown["state"] == "error"
        assert "may not read" in shown["summary"]
        assert browser.run(tab, MARKS) == []
    finally:
        browser.close(tab)


def test_the_browsers_own_pages_are_refused_with_the_reason(browser):
    """Chromium shows an extension neither such a page nor its address;
    Firefox shows the address, which the view names."""
    address, expected = {
        "chromium": ("chrome://version/", message("cannotReadUnknown")),
        "firefox": ("about:robots", message("cannotReadBrowserPage").replace("$URL$", "about:robots")),
    }[browser.name]
    tab = browser.open(address)
    try:
        view, _ = browser.press(tab)
        assert (view.state, view.summary) == ("error", expected)
    finally:
        browser.close(tab)


def test_the_menu_on_a_selection_summarises_it(browser, pages):
    url, path, _ = pages["ferry"]
    tab = browser.open(url)
    try:
        selected = browser.run(tab, SELECT_PARAGRAPHS)
        title = cli("--show-text", path).split("\n\n", 1)[0]
        line = json.dumps({"title": title, "article": selected, "length_class": 0}, ensure_ascii=False)
        expected = json.loads(cli("--schema", "2", "--jsonl", "-", stdin=line.encode()))
        shown = browser.choose_menu(tab, selection=selected)
        assert (shown["state"], shown["summary"]) == ("done", expected["summary"])
        assert_marks(browser.run(tab, MARKS), chosen_texts(expected))
    finally:
        browser.close(tab)


def test_the_length_is_remembered(browser, pages):
    url, _, reference = pages["ferry"]
    tab = browser.open(url)
    choose = ("(() => { document.getElementById('length').value = '2';"
              "document.getElementById('length').dispatchEvent(new Event('change'));"
              "document.getElementById('summary').dataset.state = 'working'; })()")
    try:
        expected = cli_result(reference, 2)
        view, shown = browser.press(tab, then=choose)
        assert (view.state, view.summary, shown["length"]) == ("done", expected["summary"], "2")
        view, shown = browser.press(tab)
        assert (view.state, view.summary, shown["length"]) == ("done", expected["summary"], "2")
        assert_marks(view.marks, chosen_texts(expected))
    finally:
        # The first length again, for the tests after, even when this one
        # failed: a longer summary would change what every later view shows.
        try:
            browser.by_address(url, 0, then=choose.replace("'2'", "'0'"))
        finally:
            browser.close(tab)


def test_open_in_quillet_hands_the_article_to_the_bundled_page(browser, pages):
    url, path, _ = pages["eldercare"]
    tab = browser.open(url)
    try:
        browser.press(tab)
        assert browser.open_in_quillet(url) == cli(path).removesuffix("\n")
    finally:
        browser.close(tab)


def test_a_page_still_loading_is_read_once_it_has_loaded(browser, server, pages):
    url, _, reference = pages["slow"]
    server.slow.clear()
    tab = browser.open(url, loaded=False)
    try:
        popup = browser.trigger(tab)
        try:
            browser.popup_wait(
                popup, f"document.getElementById('status').textContent === {json.dumps(message('stillLoading'))}")
            server.slow.set()
            shown = browser.popup_wait(popup, VIEW_SCRIPT)
        finally:
            browser.close_popup(popup)
        assert (shown["state"], shown["summary"]) == ("done", cli_result(reference, 0)["summary"])
    finally:
        server.slow.set()
        browser.close(tab)


def test_a_file_from_the_disk_is_read_where_the_browser_allows_it(chromium, pages):
    """An extension loaded over the pipe may read files, as one the user
    allowed to in its details."""
    path = pages["ferry"][1]
    tab = chromium.open(path.as_uri())
    try:
        view, _ = chromium.press(tab)
        assert (view.state, view.summary) == ("done", cli_result(path, 0)["summary"])
    finally:
        chromium.close(tab)


def test_author_site_and_date_under_the_title(browser, pages):
    """What the page says of itself, as quillet-cli --show-source reads the
    saved page, in the view's language."""
    url, path, _ = pages["sourced"]
    source = json.loads(cli("--show-source", path))
    assert (source["author"], source["site"], source["published"]) == (
        ["Ana Ruiz", "Li Ming"], "The Harbour Courier", "2024-03-05T08:30:00+08:00")
    tab = browser.open(url)
    try:
        browser.press(tab)
        shown = browser.by_address(url, 0)
        assert shown["state"] == "done"
        assert (shown["source"], shown["published"]) == (
            "By Ana Ruiz and Li Ming · The Harbour Courier · Published March 5, 2024",
            source["published"])
    finally:
        browser.close(tab)
    url = pages["ferry"][0]
    tab = browser.open(url)
    try:
        browser.press(tab)
        shown = browser.by_address(url, 0)
        # A byline alone names the author; the host stands for the site
        # the page does not name.
        assert (shown["state"], shown["source"], shown["published"]) == (
            "done", "By a staff reporter · news.example.test", None)
    finally:
        browser.close(tab)


def test_a_text_over_the_limit_is_refused_while_the_view_stays_live(browser, pages):
    """A page of 17 MiB of text: the view shows its progress and answers
    meanwhile (the work is in its worker), then says plainly why there is
    no summary; the page is left unmarked."""
    url = pages["huge"][0]
    tab = browser.open(url)
    try:
        popup = browser.trigger(tab)
        try:
            # Each answer is the view's thread running between the steps.
            browser.popup_wait(popup, """
                !document.getElementById('progress').hidden
                && document.getElementById('summary').dataset.state === 'working'
                && document.body.getAttribute('aria-busy') === 'true'""")
            shown = browser.popup_wait(popup, VIEW_SCRIPT)
            progress_hidden = browser.popup_run(popup, "document.getElementById('progress').hidden")
        finally:
            browser.close_popup(popup)
        assert (shown["state"], shown["summary"]) == ("error", message("tooLarge"))
        assert progress_hidden
        assert browser.run(tab, MARKS) == []
    finally:
        browser.close(tab)


def test_the_keyboard_command(browser, pages):
    """Alt+Shift+S, bound to the toolbar button's action (the browser opens
    the view for it with the same grant as a click, so the extension has
    no handler of its own), summarises the page and marks it. Chromium
    takes the key press sent to the page; Firefox's key element for it is
    fired from the chrome context."""
    assert browser.commands() == [{"name": "_execute_action", "shortcut": "Alt+Shift+S"}]
    url, _, reference = pages["ferry"]
    expected = cli_result(reference, 0)
    tab = browser.open(url)
    try:
        shown = browser.press_shortcut(tab, "Alt+Shift+S")
        assert (shown["state"], shown["summary"]) == ("done", expected["summary"])
        browser.wait_until(tab, MARKS_READY)
        assert_marks(browser.run(tab, MARKS), chosen_texts(expected))
    finally:
        browser.close(tab)


def test_no_request_comes_from_the_extension(server, browser):
    """Every request the browsers made went through the loopback server (it
    is their proxy): none came from the extension's pages or worker."""
    for entry in server.requests():
        for header in ("origin", "referer"):
            assert not str(entry[header] or "").startswith(("chrome-extension:", "moz-extension:")), entry


LAYOUT = """(() => {
  const body = getComputedStyle(document.body);
  return {font: body.fontSize, width: innerWidth, scrolled: document.documentElement.scrollWidth,
          buttons: Math.min(...[...document.querySelectorAll('button:not([hidden]), select')]
            .map((element) => element.getBoundingClientRect().height))};
})()"""


def test_the_popup_reads_on_a_desktop_and_on_a_phone(chromium, pages):
    """The view's own font, not the smaller one Chromium gives an
    extension's page; a popup of 26rem on a desktop. On a phone's narrow
    touch screen, where the browser shows the popup as a page of its own
    (here in a tab, where it has no page to read and says so), no sideways
    scrolling and targets a finger can hit."""
    tab = chromium.open(pages["ferry"][0])
    try:
        popup = chromium.trigger(tab)
        try:
            chromium.popup_wait(popup, VIEW_SCRIPT)
            desktop = chromium.popup_run(popup, LAYOUT)
        finally:
            chromium.close_popup(popup)
    finally:
        chromium.close(tab)
    assert (desktop["font"], desktop["width"], desktop["scrolled"]) == ("15px", 420, 420)
    view = chromium.open(f"chrome-extension://{chromium.id}/summary.html")
    try:
        for method, params in (
                ("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 740, "deviceScaleFactor": 2,
                                                        "mobile": True}),
                ("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})):
            chromium.browser.send(method, params, session=view["session"])
        chromium.wait_until(view, VIEW_SCRIPT)
        phone = chromium.run(view, LAYOUT)
        assert (phone["font"], phone["width"]) == ("15px", 360)
        assert phone["scrolled"] <= 360 and phone["buttons"] >= 44
    finally:
        chromium.close(view)
