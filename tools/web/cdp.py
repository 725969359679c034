#!/usr/bin/env python3
"""A small driver for Debian's chromium over its DevTools protocol, spoken on a pipe
(--remote-debugging-pipe: fds 3 and 4, messages ended by NUL), so no port is opened and no
package is needed. Just what the web tests use: pages, console lines, touches, key presses,
the emulated accelerometer and phone screen, page visibility, screenshots."""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in (os.environ.get("STORMWING_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium found (install Debian's chromium or set STORMWING_CHROMIUM)")


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, profile=None, headless=True, extra_args=()):
        self.profile = profile or tempfile.mkdtemp(prefix="stormwing-chromium-")
        self._own_profile = profile is None
        args = [find_chromium(), "--remote-debugging-pipe", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-features=Translate,MediaRouter", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required",
                "--window-size=844,390", *extra_args, "about:blank"]
        if headless:
            args.insert(1, "--headless=new")
        # Chromium refuses to start as root without this; users' runs keep the sandbox.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # The browser reads commands on fd 3 and writes answers on fd 4.
        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, close_fds=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._lock = threading.Lock()
        self._answers = {}
        self._events = []
        self._cv = threading.Condition(self._lock)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._cv:
                    self._closed = True
                    self._cv.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._cv:
                    if "id" in msg:
                        self._answers[msg["id"]] = msg
                    else:
                        self._events.append(msg)
                    self._cv.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        with self._lock:
            self._next_id += 1
            mid = self._next_id
        msg = {"id": mid, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        with self._cv:
            while mid not in self._answers:
                left = deadline - time.time()
                if left <= 0 or getattr(self, "_closed", False):
                    raise ProtocolError(f"{method}: no answer")
                self._cv.wait(left)
            answer = self._answers.pop(mid)
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def events(self, method, session=None, since=0):
        with self._lock:
            return [e for e in self._events[since:]
                    if e.get("method") == method and (session is None or e.get("sessionId") == session)]

    def event_count(self):
        with self._lock:
            return len(self._events)

    def wait_event(self, method, predicate=lambda e: True, session=None, timeout=30, since=0):
        deadline = time.time() + timeout
        with self._cv:
            while True:
                for e in self._events[since:]:
                    if e.get("method") == method and (session is None or e.get("sessionId") == session) \
                            and predicate(e):
                        return e
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError(f"no {method} in {timeout} s")
                self._cv.wait(left)

    def new_page(self, phone=True, size=None, window=False, density=3):
        """phone: a landscape phone (see Page); else a plain screen of size (CSS px, one pixel
        per point), by default the phone's. window: in a window of its own, so that it stays in
        sight beside the others (a tab behind another is hidden)."""
        target = self.send("Target.createTarget", {"url": "about:blank", "newWindow": window})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, phone, size, density)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab. With phone set it is a landscape phone screen (844 x 390 CSS px at 3 device
    pixels each) with touch input and an accelerometer whose readings the test sets."""

    WIDTH, HEIGHT, DPR = 844, 390, 3

    def __init__(self, browser, target, session, phone, size=None, density=3):
        self.density = density
        self.browser, self.target, self.session = browser, target, session
        self.console = []  # (type, text)
        self.stamps = []
        self._seen = 0
        for domain in ("Page", "Runtime"):
            self.send(f"{domain}.enable")
        if phone:
            self.become_phone()
        else:
            # The same screen at one pixel per point, with a mouse (software GL draws a third).
            w, h = size or (self.WIDTH, self.HEIGHT)
            self.send("Emulation.setDeviceMetricsOverride", {
                "width": w, "height": h, "deviceScaleFactor": 1, "mobile": False})

    def become_phone(self):
        """A landscape phone from the next load on: its screen, touch input and accelerometer."""
        if True:
            self.send("Emulation.setDeviceMetricsOverride", {
                "width": self.WIDTH, "height": self.HEIGHT, "deviceScaleFactor": self.density,
                "mobile": True,
                "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
            self.send("Emulation.setEmitTouchEventsForMouse", {"enabled": False})
            # The sensor must be there before the page listens for it.
            self.send("Emulation.setSensorOverrideEnabled", {"enabled": True, "type": "accelerometer"})
            self.tilt(0, 0, 9.8)

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def tilt(self, x, y, z):
        """The accelerometer's reading in m/s^2, device axes (lying flat face up: 0, 0, 9.8)."""
        self.send("Emulation.setSensorOverrideReadings",
                  {"type": "accelerometer", "reading": {"xyz": {"x": x, "y": y, "z": z}}})

    def open(self, url, timeout=60):
        since = self.browser.event_count()
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", session=self.session, timeout=timeout, since=since)

    def reload(self, timeout=60):
        since = self.browser.event_count()
        self.send("Page.reload", {"ignoreCache": False})
        self.browser.wait_event("Page.loadEventFired", session=self.session, timeout=timeout, since=since)

    def _collect(self):
        for e in self.browser.events("Runtime.consoleAPICalled", self.session)[self._seen:]:
            p = e["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append((p.get("type"), text))
            self.stamps.append(p.get("timestamp", 0.0))  # [ms] when the page printed it
        self._seen = len(self.browser.events("Runtime.consoleAPICalled", self.session))

    def lines(self):
        self._collect()
        return [t for _, t in self.console]

    def wait_line(self, pattern, timeout=60, after=0):
        """Waits for a console line matching pattern among lines[after:]; returns (index, match)."""
        rx = re.compile(pattern)
        deadline = time.time() + timeout
        while True:
            lines = self.lines()
            for i in range(after, len(lines)):
                m = rx.search(lines[i])
                if m:
                    return i, m
            if time.time() > deadline:
                tail = "\n  ".join(lines[-15:])
                raise TimeoutError(f"no console line like {pattern!r} in {timeout} s; last lines:\n  {tail}")
            time.sleep(0.05)

    def eval(self, expression):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in r:
            raise ProtocolError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS px from top-left."""
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points]})

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", [(x, y, 0)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def key(self, key, code, keycode, hold=0.1):
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode})
            if kind == "rawKeyDown":
                time.sleep(hold)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def bring_to_front(self):
        self.send("Page.bringToFront")
