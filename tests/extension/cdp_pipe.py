"""Headless Chromium driven through the DevTools protocol over
--remote-debugging-pipe: commands go in on the browser's file descriptor 3
and answers come out on 4, each a JSON message ended by a NUL byte. The
pipe (unlike ChromeDriver) may call the Extensions domain, which loads an
unpacked extension and presses its toolbar button."""

import json
import os
import queue
import subprocess
import threading
import time

CHROMIUM = "/usr/bin/chromium"
FLAGS = (
    "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-default-apps",
    "--enable-unsafe-extension-debugging", "--remote-debugging-pipe",
)


class CdpError(RuntimeError):
    pass


class Chromium:
    def __init__(self, profile, extra_flags=(), timeout=30):
        self.timeout = timeout
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def wire():  # in the child: the pipe's ends on descriptors 3 and 4
            commands, answers = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        # Kept open in the child by number: 3 and 4 as wire() leaves them.
        self.process = subprocess.Popen(
            [CHROMIUM, *FLAGS, f"--user-data-dir={profile}", *extra_flags, "about:blank"],
            preexec_fn=wire, pass_fds=(3, 4),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._answers = {}
        self._events = queue.Queue()
        self._lock = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._lock:
                        self._answers[message["id"]] = message
                        self._lock.notify_all()
                else:
                    self._events.put(message)
        with self._lock:
            self._answers[None] = {"error": {"message": "the browser closed the pipe"}}
            self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=None):
        """The result of one command, or CdpError with the browser's word."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + (timeout or self.timeout)
        with self._lock:
            while ident not in self._answers and None not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise CdpError(f"{method}: no answer in {timeout or self.timeout} s")
                self._lock.wait(left)
            answer = self._answers.pop(ident, None) or self._answers[None]
        if "error" in answer:
            raise CdpError(f"{method}: {answer['error'].get('message')}")
        return answer["result"]

    def evaluate(self, session, expression):
        """The value of a script (awaited when it is a promise)."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True,
        }, session=session)
        if "exceptionDetails" in result:
            raise CdpError(f"script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, session, expression, timeout=None):
        """Polls a script until its value is truthy; that value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            try:
                value = self.evaluate(session, expression)
            except CdpError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise CdpError(f"not true in time: {expression}")
            time.sleep(0.05)

    def target(self, predicate, timeout=None):
        """The first target the predicate accepts, polled until there is one."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            for info in self.send("Target.getTargets", {"filter": [{}]})["targetInfos"]:
                if predicate(info):
                    return info
            if time.monotonic() > deadline:
                raise CdpError("no such target in time")
            time.sleep(0.05)

    def target_ids(self, predicate=lambda info: True):
        """The ids of the targets the predicate accepts, now."""
        return {info["targetId"] for info in self.send("Target.getTargets", {"filter": [{}]})["targetInfos"]
                if predicate(info)}

    def close_target(self, target_id, timeout=None):
        """Closes a target and waits until the browser no longer lists it:
        Target.closeTarget answers before the page has gone, and a popup or
        tab still listed would be taken for the next one, or left active."""
        try:
            self.send("Target.closeTarget", {"targetId": target_id})
        except CdpError:
            pass  # already gone
        deadline = time.monotonic() + (timeout or self.timeout)
        while target_id in self.target_ids():
            if time.monotonic() > deadline:
                raise CdpError(f"target {target_id} still open")
            time.sleep(0.05)

    def attach(self, target_id):
        return self.send("Target.attachToTarget", {"targetId": target_id, "flatten": True})["sessionId"]

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except CdpError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
