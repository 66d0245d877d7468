"""Fixtures of the extension's browser tests: the loopback server (the
browsers' proxy, serving the test pages), headless Chromium over the
DevTools pipe and headless Firefox ESR over Marionette, each with the built
extension loaded, and quillet-cli as the reference.

Each browser starts once for the whole run; each test opens its pages in
fresh tabs and closes them."""

import json
import os
import pathlib
import subprocess
import time

import pytest

from cdp_pipe import Chromium
from loopback import LoopbackServer
from marionette import Firefox, MarionetteError

CLI = os.environ.get("QUILLET_CLI", "quillet-cli")
EXTENSION_DIR = pathlib.Path(os.environ.get("QUILLET_EXTENSION_DIR", "build/extension"))
SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
CORPUS_DIR = SOURCE_DIR / "bench" / "corpus"
GECKO_ID = "quillet@quillet.invalid"
FIREFOX_UUID = "6b1c0a52-3f0e-4d4e-9a51-7c3e5f0b2d11"
WAIT_SECONDS = 60


def cli(*args, stdin=None):
    done = subprocess.run([CLI, *map(str, args)], input=stdin, capture_output=True, check=True)
    return done.stdout.decode()


def cli_result(path, length_class):
    """quillet-cli's typed result for a saved page: summary and chosen texts."""
    return json.loads(cli("--json", "--schema", "2", "--length-class", length_class, path))


def chosen_texts(result):
    """The chosen sentences as they stand in the article (a sentence's own
    text may differ: the core ends each with a full stop of its own)."""
    return [result["article"][s["start"]:s["end"]] for s in result["sentences"] if s["chosen"]]


def unblank(texts):
    return ["".join(text.split()) for text in texts]


class View:
    """What the extension's view showed, and the marks in the page."""

    def __init__(self, state, summary, title, marks, sentences=()):
        self.state, self.summary, self.title, self.marks = state, summary, title, marks
        self.sentences = list(sentences)


def read_popup(driver, tab, popup, then=None):
    """The View the popup shows once done, and what VIEW_SCRIPT read there.
    then, a script run in the popup once it is done, runs before it is read
    again (a length chosen, say). A click on the first sentence asks the
    page to scroll to it. The popup is closed after."""
    try:
        shown = driver.popup_wait(popup, VIEW_SCRIPT)
        if then:
            driver.popup_run(popup, then)
            shown = driver.popup_wait(popup, VIEW_SCRIPT)
        sentences = driver.popup_run(
            popup, "[...document.querySelectorAll('#summary .sentence')].map((s) => s.textContent)")
        if sentences:
            driver.popup_run(popup, "document.querySelector('#summary .sentence').click()")
        marks = driver.run(tab, MARKS_SCRIPT)
        return View(shown["state"], shown["summary"], shown["title"], marks, sentences), shown
    finally:
        driver.close_popup(popup)


VIEW_SCRIPT = """(() => {
  const summary = document.getElementById('summary');
  if (!summary || !['done', 'error'].includes(summary.dataset.state)) return null;
  const source = document.getElementById('source');
  return {state: summary.dataset.state, summary: summary.textContent,
          title: document.getElementById('title').textContent,
          length: document.getElementById('length').value,
          source: source.hidden ? null : source.textContent,
          published: source.querySelector('time')?.getAttribute('datetime') ?? null};
})()"""
# The bundled page's summary box, once it holds a summary.
PAGE_SUMMARY = ("globalThis.quillet !== undefined && !document.body.hasAttribute('aria-busy') "
                "&& document.getElementById('summary').value")
MENU_TITLE = "Summarise with Quillet"
COMMANDS_SCRIPT = ("(globalThis.browser ?? globalThis.chrome).commands.getAll()"
                   ".then((all) => all.map(({name, shortcut}) => ({name, shortcut})))")
MARKS_SCRIPT = "[...(CSS.highlights.get('quillet') ?? [])].map((range) => range.toString())"


class ChromiumDriver:
    """The extension in Chromium: its button pressed with
    Extensions.triggerAction on a tab target, the popup read over CDP.

    The browser shows the popup for the active tab of the tab's window,
    whichever tab the press names, so a press first makes its tab the
    active one, as a user's click on the toolbar would find it. Every tab
    and popup closed is waited for until the browser no longer lists it."""

    name = "chromium"

    def __init__(self, profile, proxy_port):
        self.browser = Chromium(profile, extra_flags=(
            f"--proxy-server=http://127.0.0.1:{proxy_port}", "--proxy-bypass-list=<-loopback>",
            "--lang=en-US"), timeout=WAIT_SECONDS)
        self.id = self.browser.send("Extensions.loadUnpacked", {
            "path": str((EXTENSION_DIR / "chromium").resolve())})["id"]
        self.first_pages = self.browser.target_ids(lambda t: t["type"] == "page")

    def open(self, url, loaded=True):
        """A new tab at url, once loaded (else once its document has begun)."""
        target = self.browser.send("Target.createTarget", {"url": url})["targetId"]
        session = self.browser.attach(target)
        # The new tab holds about:blank first, which is complete at once.
        state = "document.readyState === 'complete'" if loaded else "document.body !== null"
        self.browser.wait_for(session, f"location.href === {json.dumps(url)} && {state}")
        return {"target": target, "session": session, "url": url}

    def run(self, tab, script):
        return self.browser.evaluate(tab["session"], script)

    def wait_until(self, tab, script):
        return self.browser.wait_for(tab["session"], script)

    def close(self, tab):
        self.browser.close_target(tab["target"])

    def close_leftovers(self):
        """Closes what a failed test left open (tabs, popups, views), so
        that none is active when the next test presses."""
        for target in self.browser.target_ids(lambda t: t["type"] == "page") - self.first_pages:
            self.browser.close_target(target)

    def activate(self, tab):
        """Makes tab the active tab of its window, as the tab a user
        presses the button or a shortcut on, and waits until the browser
        says so and its page shows: the tab's own target (which a press
        names), found by its address."""
        self.browser.send("Target.activateTarget", {"targetId": tab["target"]})
        active = self.browser.target(lambda t: t["type"] == "tab" and t["url"] == tab["url"]
                                     and t.get("embedderData", {}).get("tabActive"))
        self.browser.wait_for(tab["session"], "document.visibilityState === 'visible'")
        return active["targetId"]

    def _views(self):
        prefix = f"chrome-extension://{self.id}/summary.html"
        return self.browser.target_ids(lambda t: t["type"] == "page" and t["url"].startswith(prefix))

    def trigger(self, tab):
        """Presses the toolbar button on tab: the popup's target and session."""
        tab_target = self.activate(tab)
        before = self._views()
        self.browser.send("Extensions.triggerAction", {"id": self.id, "targetId": tab_target})
        return self._popup(before)

    def _popup(self, before):
        """The view opened since the views before were listed: its target
        and session."""
        prefix = f"chrome-extension://{self.id}/summary.html"
        info = self.browser.target(lambda t: t["type"] == "page" and t["url"].startswith(prefix)
                                   and t["targetId"] not in before)
        return info["targetId"], self.browser.attach(info["targetId"])

    def popup_run(self, popup, script):
        return self.browser.evaluate(popup[1], script)

    def popup_wait(self, popup, script):
        return self.browser.wait_for(popup[1], script)

    def close_popup(self, popup):
        self.browser.close_target(popup[0])

    def press(self, tab, then=None):
        return read_popup(self, tab, self.trigger(tab), then)

    def by_address(self, url, length_class, selection=False, then=None):
        """What the view opened by address shows; then, a script run in it
        once it is done."""
        view = self.open(f"chrome-extension://{self.id}/summary.html?"
                         f"url={url}&length_class={length_class}" + ("&selection=1" if selection else ""))
        try:
            shown = self.browser.wait_for(view["session"], VIEW_SCRIPT)
            if then:
                self.browser.evaluate(view["session"], then)
        finally:
            self.close(view)
        return shown

    def press_shortcut(self, tab, shortcut):
        """A shortcut such as "Alt+Shift+S" pressed on tab: its key events
        go to the page, which leaves them to the browser's own shortcuts, as
        a real key press does. What the popup it opened shows."""
        *modifiers, key = shortcut.split("+")
        mask = sum({"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}[name] for name in modifiers)
        self.activate(tab)
        before = self._views()
        for kind in ("rawKeyDown", "keyUp"):
            self.browser.send("Input.dispatchKeyEvent", {
                "type": kind, "modifiers": mask, "key": key, "code": f"Key{key.upper()}",
                "windowsVirtualKeyCode": ord(key.upper()), "nativeVirtualKeyCode": ord(key.upper()),
            }, session=tab["session"])
        popup = self._popup(before)
        try:
            return self.popup_wait(popup, VIEW_SCRIPT)
        finally:
            self.close_popup(popup)

    def commands(self):
        """The extension's commands as the browser registered them."""
        view = self.open(f"chrome-extension://{self.id}/summary.html")
        try:
            return self.browser.evaluate(view["session"], COMMANDS_SCRIPT)
        finally:
            self.close(view)

    def open_in_quillet(self, url):
        """"Open in Quillet" in the view by address on the tab at url: the
        summary box of the bundled page it opens, once summarised."""
        view = self.open(f"chrome-extension://{self.id}/summary.html?url={url}&length_class=0")
        try:
            self.browser.wait_for(view["session"], VIEW_SCRIPT)
            self.browser.evaluate(view["session"], "document.getElementById('open').click()")
            page = self.browser.target(lambda t: t["type"] == "page" and t["url"].startswith(
                f"chrome-extension://{self.id}/index.html"))
        finally:
            self.close(view)
        session = self.browser.attach(page["targetId"])
        try:
            return self.browser.wait_for(session, PAGE_SUMMARY)
        finally:
            self.browser.close_target(page["targetId"])

    def choose_menu(self, tab, selection):
        """The right-click menu's item chosen on tab (over a selection when
        selection is given): the background's handler called as the menu
        calls it, after a press of the button has given the tab's grant.
        What the view it opens shows."""
        self.press(tab)
        self.activate(tab)
        before = self._views()
        worker = self.browser.target(
            lambda t: t["type"] == "service_worker" and t["url"].startswith(f"chrome-extension://{self.id}/"))
        session = self.browser.attach(worker["targetId"])
        self.browser.evaluate(session, f"""(async () => {{
            const [tab] = await chrome.tabs.query({{active: true, lastFocusedWindow: true}});
            summariseFromMenu({{menuItemId: 'quillet-summarise', selectionText: {json.dumps(selection)}}}, tab);
        }})()""")
        view, view_session = self._popup(before)
        try:
            return self.browser.wait_for(view_session, VIEW_SCRIPT)
        finally:
            self.browser.close_target(view)

    def quit(self):
        self.browser.close()


# Runs a script in the open popup, from the chrome context. The popup is a
# <browser> of the extension's process that WebDriver:SwitchToFrame does
# not enter; Marionette's own actor on its window global runs a script
# there as WebDriver:ExecuteScript does in a tab. {value}, {error}, or
# {missing: true} while no extension page is showing in a popup.
IN_POPUP = """
    const [body] = arguments;
    const done = arguments[arguments.length - 1];
    const popup = document.querySelector('browser.webextension-popup-browser');
    const global = popup?.browsingContext?.currentWindowGlobal;
    if (!global || !global.documentURI?.spec.startsWith('moz-extension:')) {
      done({missing: true});
      return;
    }
    global.getActor('MarionetteCommands').executeScript(body, [], {})
      .then((value) => done({value}), (error) => done({error: String(error)}));
"""


class FirefoxDriver:
    """The extension in Firefox ESR: the .xpi installed as a temporary
    add-on, its button pressed and its popup read from the chrome context
    (the popup is the tab's own: its handle stands for it)."""

    name = "firefox"
    WIDGET = "".join(c if c.isalnum() or c in "_-" else "_" for c in GECKO_ID.lower()) + "-browser-action"

    def __init__(self, profile, proxy_port):
        self.browser = Firefox(profile, prefs={
            "network.proxy.type": 1,
            "network.proxy.http": "127.0.0.1",
            "network.proxy.http_port": proxy_port,
            "network.proxy.no_proxies_on": "",
            "network.proxy.allow_hijacking_localhost": True,
            "extensions.webextensions.uuids": json.dumps({GECKO_ID: FIREFOX_UUID}),
            "intl.locale.requested": "en-US",
        }, timeout=WAIT_SECONDS)
        self.browser.install_addon((EXTENSION_DIR / "quillet-firefox.xpi").resolve())
        self.main = self.browser.send("WebDriver:GetWindowHandle")["value"]

    def open(self, url, loaded=True):
        """A new tab at url, once loaded (else once its document has begun)."""
        handle = self.browser.new_tab()
        if loaded:
            self.browser.navigate(url)
        else:  # WebDriver:Navigate would wait for the load
            self.browser.execute("location.href = arguments[0];", [url])
            self.browser.wait_for("return location.href === arguments[0] && document.body !== null;", [url])
        return {"handle": handle, "url": url}

    def run(self, tab, script):
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        return self.browser.execute(f"return ({script});")

    def wait_until(self, tab, script):
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        return self.browser.wait_for(f"return ({script});")

    def close(self, tab):
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        self.browser.send("WebDriver:CloseWindow")
        self.browser.send("WebDriver:SwitchToWindow", {"handle": self.main})

    def press_button(self, tab):
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        self.browser.context("chrome")
        try:
            self._close_popups()
            self.browser.execute("""
                const id = arguments[0];
                const ui = window.CustomizableUI;
                ui.addWidgetToArea(id, ui.AREA_NAVBAR);  // out of the extensions panel
                const node = ui.getWidget(id).forWindow(window).node;
                (node.querySelector('.unified-extensions-item-action-button') ?? node).doCommand();
                """, [self.WIDGET])
        finally:
            self.browser.context("content")

    def _close_popups(self):
        """In the chrome context: a popup still open from the last press
        would only be closed by the next one."""
        self.browser.execute("""
            for (const popup of document.querySelectorAll('browser.webextension-popup-browser')) {
              popup.closest('panel')?.hidePopup();
            }""")
        self.browser.wait_for("return !document.querySelector('browser.webextension-popup-browser');")

    def trigger(self, tab):
        self.press_button(tab)
        return tab

    def popup_run(self, popup, script):
        """The value of script (an expression) in the popup open over popup."""
        self.browser.send("WebDriver:SwitchToWindow", {"handle": popup["handle"]})
        self.browser.context("chrome")
        try:
            answer = self.browser.execute_async(IN_POPUP, [f"return ({script});"])
        finally:
            self.browser.context("content")
        if "value" not in answer:
            raise MarionetteError(f"in the popup: {answer.get('error', 'no popup open')}")
        return answer["value"]

    def popup_wait(self, popup, script):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            try:
                value = self.popup_run(popup, script)
            except MarionetteError:
                value = None
            if value:
                return value
            assert time.monotonic() < deadline, f"not true in the popup in time: {script}"
            time.sleep(0.05)

    def close_popup(self, popup):
        self.browser.send("WebDriver:SwitchToWindow", {"handle": popup["handle"]})
        self.browser.context("chrome")
        try:
            self._close_popups()
        finally:
            self.browser.context("content")

    def press(self, tab, then=None):
        return read_popup(self, tab, self.trigger(tab), then)

    def by_address(self, url, length_class, selection=False, then=None):
        view = self.open(f"moz-extension://{FIREFOX_UUID}/summary.html?url={url}&length_class={length_class}"
                         + ("&selection=1" if selection else ""))
        try:
            shown = self.browser.wait_for(f"return {VIEW_SCRIPT};")
            if then:
                self.browser.execute(then)
            return shown
        finally:
            self.close(view)

    def choose_menu(self, tab, selection):
        """The right-click menu's item chosen over the page's selection, as
        a user does: a right click in the page, then the item in the
        browser's menu. What the popup it opens shows."""
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        paragraph = self.browser.send("WebDriver:FindElement", {
            "using": "css selector", "value": "article p:nth-of-type(4)"})["value"]
        self.browser.send("WebDriver:PerformActions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "origin": paragraph, "x": 0, "y": 0},
                        {"type": "pointerDown", "button": 2}, {"type": "pointerUp", "button": 2}]}]})
        self.browser.send("WebDriver:ReleaseActions")
        self.browser.context("chrome")
        try:
            self.browser.wait_for("""
                const menu = document.getElementById('contentAreaContextMenu');
                return menu.state === 'open' && [...menu.querySelectorAll('menuitem')]
                  .some((item) => item.label === arguments[0]);""", [MENU_TITLE])
            self.browser.execute("""
                const menu = document.getElementById('contentAreaContextMenu');
                menu.activateItem([...menu.querySelectorAll('menuitem')]
                  .find((item) => item.label === arguments[0]));""", [MENU_TITLE])
        finally:
            self.browser.context("content")
        try:
            return self.popup_wait(tab, VIEW_SCRIPT)
        finally:
            self.close_popup(tab)

    def commands(self):
        """The extension's commands as the browser registered them."""
        view = self.open(f"moz-extension://{FIREFOX_UUID}/summary.html")
        try:
            return self.browser.execute_async(
                f"{COMMANDS_SCRIPT}.then(arguments[arguments.length - 1]);")
        finally:
            self.close(view)

    def press_shortcut(self, tab, shortcut):
        """A shortcut such as "Alt+Shift+S" fired on tab through the key
        element the browser bound to it in the extension's keyset, as a key
        press fires it (headless Firefox takes no real key presses from
        Marionette). What the popup it opens shows; an AssertionError when
        no key of the extension's is bound to the shortcut."""
        *modifiers, key = shortcut.split("+")
        modifiers = ",".join(name.lower() for name in modifiers)
        self.browser.send("WebDriver:SwitchToWindow", {"handle": tab["handle"]})
        self.browser.context("chrome")
        try:
            self._close_popups()
            bound = self.browser.execute("""
                const [keyset, modifiers, key] = arguments;
                const bound = [...document.querySelectorAll(`#${keyset} > key`)].find((element) =>
                  element.getAttribute('modifiers') === modifiers && element.getAttribute('key') === key);
                bound?.doCommand();
                return bound !== undefined;
                """, [f"ext-keyset-id-{self.WIDGET.removesuffix('-browser-action')}", modifiers, key])
            assert bound, f"no key bound to {shortcut}"
        finally:
            self.browser.context("content")
        try:
            return self.popup_wait(tab, VIEW_SCRIPT)
        finally:
            self.close_popup(tab)

    def handles(self):
        answer = self.browser.send("WebDriver:GetWindowHandles")
        return set(answer["value"] if isinstance(answer, dict) else answer)

    def close_leftovers(self):
        """Closes what a failed test left open: tabs other than the first,
        and a popup."""
        for handle in self.handles() - {self.main}:
            self.close({"handle": handle})
        self.close_popup({"handle": self.main})

    def open_in_quillet(self, url):
        before = self.handles()
        view = self.open(f"moz-extension://{FIREFOX_UUID}/summary.html?url={url}&length_class=0")
        try:
            self.browser.wait_for(f"return {VIEW_SCRIPT};")
            self.browser.execute("document.getElementById('open').click()")
            deadline = time.monotonic() + WAIT_SECONDS
            while not (opened := self.handles() - before - {view["handle"]}):
                assert time.monotonic() < deadline, "no page opened"
                time.sleep(0.05)
        finally:
            self.close(view)
        page = {"handle": opened.pop()}
        try:
            return self.wait_until(page, PAGE_SUMMARY)
        finally:
            self.close(page)

    def quit(self):
        self.browser.close()


@pytest.fixture(scope="session")
def server():
    running = LoopbackServer()
    yield running
    running.stop()


_drivers = {}


def driver(kind, server, tmp_path_factory):
    if kind not in _drivers:
        made = ChromiumDriver if kind == "chromium" else FirefoxDriver
        _drivers[kind] = made(tmp_path_factory.mktemp(kind), server.port)
    return _drivers[kind]


@pytest.fixture(scope="session", autouse=True)
def quit_browsers():
    yield
    for running in _drivers.values():
        running.quit()


@pytest.fixture(autouse=True)
def no_leftovers():
    """Each test starts with only the browsers' first tabs open, even when
    the one before failed with its own still open."""
    yield
    for running in _drivers.values():
        running.close_leftovers()


@pytest.fixture(scope="session", params=["chromium", "firefox"])
def browser(request, server, tmp_path_factory):
    return driver(request.param, server, tmp_path_factory)


@pytest.fixture(scope="session")
def chromium(server, tmp_path_factory):
    return driver("chromium", server, tmp_path_factory)


@pytest.fixture(scope="session")
def firefox(server, tmp_path_factory):
    return driver("firefox", server, tmp_path_factory)
