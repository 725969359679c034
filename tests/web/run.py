#!/usr/bin/env python3
"""The web build's tests, in Debian's chromium headless, driven as a player would: taps and
drags of the touch screen, the emulated accelerometer, a second tab in front. The game reports
through its own console lines (the debug log, `--dump` lines); nothing calls into it.

Usage: run.py --site build-web/site [--only NAME] [--screenshots DIR]"""
import argparse
import functools
import http.server
import json
import os
import pathlib
import sys
import threading
import time
import traceback

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "web"))
import cdp  # noqa: E402
import serve  # noqa: E402

# Where the widgets are on the phone screen of cdp.Page (844 x 390 CSS px), as a player would
# find them: measured off the screenshots. The menus keep their 800 x 480 layout whole and
# centred, so these hold for any landscape phone of this shape.
ACCEPT = (523, 272)        # privacy notice
PLAY = (138, 146)          # main menu
NIGHTWARDEN = (235, 194)   # hero cards
MISSION = {1: (202, 154), 2: (349, 154)}
START = (421, 307)         # the briefing's button
STICK = (262, 312)         # the on-screen stick's centre, on foot
JET_STICK = (270, 304)     # the jet's throttle stick
GUN = (779, 300)

HERO = "/Nightwarden(Clone)"
JET5 = "/CoastGuns/Air/Player"
WON = "/Panels/LevelComplete:GameObject.active"
LOST = "/Panels/LevelFailed:GameObject.active"


class Site:
    def __init__(self, folder):
        handler = functools.partial(serve.Handler, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.verbose = False
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def url(self, query=""):
        return self.base + "index.html" + ("?" + query if query else "")


def dumps(page, after=0):
    """The game's --dump lines printed since line `after`, as dicts."""
    out = []
    for line in page.lines()[after:]:
        if line.startswith('{"frame"'):
            out.append(json.loads(line))
    return out


def last_value(page, key, after=0):
    for d in reversed(dumps(page, after)):
        if key in d["values"]:
            return d["values"][key]
    return None


def wait_value(page, key, want, timeout, after=0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if last_value(page, key, after) == want:
            return
        time.sleep(0.25)
    raise AssertionError(f"{key} did not become {want} in {timeout} s (last: {last_value(page, key, after)})")


def wait_some(page, key, timeout=30, after=0):
    """The first value of key dumped since line `after`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        v = last_value(page, key, after)
        if v is not None:
            return v
        time.sleep(0.25)
    return None


def check(cond, what):
    if not cond:
        raise AssertionError(what)


class Tests:
    def __init__(self, site, shots):
        self.site, self.shots = site, shots

    def shot(self, page, name):
        if self.shots:
            page.screenshot(str(self.shots / name))

    def to_level(self, page, mission, after=0):
        """From the start scene to a mission's briefing, by taps (console lines from `after` on)."""
        page.wait_line("scene start loaded", after=after)
        time.sleep(1.0)
        self.shot(page, "web-privacy.png" if after == 0 else "web-start-again.png")
        n = len(page.lines())
        page.tap(*ACCEPT)
        page.wait_line("scene main menu loaded", after=n)
        time.sleep(1.0)
        self.shot(page, "web-menu.png")
        self.menu_to_level(page, mission)

    @staticmethod
    def menu_to_level(page, mission):
        """From the main menu to a mission's briefing, by taps: PLAY, the first hero, the mission."""
        n = len(page.lines())
        page.tap(*PLAY)
        page.wait_line("scene select loaded", after=n)
        time.sleep(1.0)
        page.tap(*NIGHTWARDEN)
        time.sleep(1.0)
        n = len(page.lines())
        page.tap(*MISSION[mission])
        page.wait_line("scene level loaded", after=n, timeout=90)
        time.sleep(1.5)

    def test_flow_by_taps_and_the_hero_walks_by_the_stick(self, browser):
        """The privacy notice is accepted by a tap, taps lead to the training, and the on-screen
        stick walks the hero."""
        page = browser.new_page()
        page.open(self.site.url(f"log=1&noads=1&dump={HERO}:Transform.position&every=10"))
        self.to_level(page, 1)
        page.tap(*START)
        time.sleep(1.0)
        before = last_value(page, f"{HERO}:Transform.position")
        check(before is not None, "no hero position dumped")
        # Thumb on the stick, pushed up (forward) and held.
        x, y = STICK
        page.touch("touchStart", [(x, y, 0)])
        for step in range(1, 6):
            page.touch("touchMove", [(x, y - 9 * step, 0)])
            time.sleep(0.05)
        time.sleep(2.0)
        self.shot(page, "web-hero.png")
        page.touch("touchEnd", [])
        time.sleep(0.5)
        after = last_value(page, f"{HERO}:Transform.position")
        moved = sum((a - b) ** 2 for a, b in zip(after, before)) ** 0.5
        check(moved > 2.0, f"the hero moved {moved:.2f} m by the stick ({before} -> {after})")

    def test_two_thumbs_at_once(self, browser):
        """Stick and a button held together: two fingers with their own ids reach the game."""
        page = browser.new_page(density=1)
        page.open(self.site.url(f"log=1&noads=1&mission=5&hero=0&dump={JET5}:Transform.position,"
                                f"{JET5}:PlayerControl.isShootBullet&every=2"))
        page.wait_line("scene level loaded", timeout=90)
        time.sleep(1.5)
        page.tap(*START)
        time.sleep(1.0)
        x, y = JET_STICK
        before = last_value(page, f"{JET5}:Transform.position")
        page.touch("touchStart", [(x, y, 1)])
        page.touch("touchMove", [(x, y - 40, 1)])
        n = len(page.lines())
        page.touch("touchStart", [(x, y - 40, 1), (GUN[0], GUN[1], 2)])
        try:
            wait_value(page, f"{JET5}:PlayerControl.isShootBullet", True, timeout=20, after=n)
        except AssertionError:
            pass
        firing = last_value(page, f"{JET5}:PlayerControl.isShootBullet", after=n)
        self.shot(page, "web-two-thumbs.png")
        page.touch("touchEnd", [])
        after = last_value(page, f"{JET5}:Transform.position")
        check(firing is True, f"GUN under the second thumb did not fire (isShootBullet {firing})")
        check(before != after, "the jet did not move under the first thumb")

    def test_tilt_turns_the_jet_and_a_hidden_page_pauses(self, browser):
        page = browser.new_page()
        page.open(self.site.url(f"log=1&noads=1&mission=5&hero=0&dump={JET5}:Transform.eulerAngles&every=5"))
        page.wait_line("scene level loaded", timeout=90)
        time.sleep(1.5)
        page.tap(*START)
        time.sleep(1.5)
        yaw0 = last_value(page, f"{JET5}:Transform.eulerAngles")[1]
        # The phone held in landscape (turned a quarter to the left), its right edge dipped:
        # gravity's reaction moves from the screen's z onto the device's +y axis.
        page.tilt(0, 4.9, 8.5)
        time.sleep(2.5)
        self.shot(page, "web-air.png")
        yaw1 = last_value(page, f"{JET5}:Transform.eulerAngles")[1]
        turned = (yaw1 - yaw0 + 180) % 360 - 180
        check(turned > 10, f"the jet turned {turned:.1f} deg to the right under the tilt ({yaw0} -> {yaw1})")
        page.tilt(0, 0, 9.8)

        # Another tab in front: the game's page is hidden, its frames and its game time stop.
        page.send("Emulation.setFocusEmulationEnabled", {"enabled": False})
        n = len(page.lines())
        other = browser.new_page(phone=False)
        other.open("about:blank")
        other.bring_to_front()
        check(page.eval("document.visibilityState") == "hidden", "the game's page is not hidden")
        time.sleep(2.0)
        frames = [d["frame"] for d in dumps(page, n)]
        time.sleep(2.0)
        later = [d["frame"] for d in dumps(page, n)]
        check(len(later) == len(frames), f"frames went on while hidden: {frames[-1:]} -> {later[-1:]}")
        audio = page.eval("stormwingPage.audio.map(function(c) { return c.state; }).join(',')")
        check("running" not in audio, f"sound goes on while hidden: {audio}")
        page.bring_to_front()
        page.wait_line("game loop: resumed", after=n, timeout=20)
        check(any("game loop: paused" in line for line in page.lines()[n:]), "no pause while hidden")

    def test_bot_wins_the_training_and_the_win_survives_a_reload(self, browser):
        # The bot's runs step 1/60 s a frame, as the desktop's tests do, on a screen of one
        # pixel per point (software GL draws three times as many at the phone's density).
        page = browser.new_page(phone=False)
        page.open(self.site.url(f"log=1&noads=1&mission=1&hero=0&bot=1&seed=1&dt=0.0166667&dump={WON},{LOST}&every=30"))
        wait_value(page, WON, True, timeout=150)
        check(last_value(page, LOST) is False, "the training was lost")
        page.wait_line("saved data written to the browser storage", timeout=30)
        # A new start of the page: mission 2 is open on the selection screen, by taps.
        n = len(page.lines())
        page.become_phone()
        page.open(self.site.url("log=1&noads=1&dump=/GameController:LevelManager.Current&every=5"))
        self.to_level(page, 2, after=n)
        current = wait_some(page, "/GameController:LevelManager.Current", after=n)
        check(current == 2, f"after the reload mission 2 did not open (LevelManager.Current {current})")

    def test_the_back_gesture_pauses_a_mission(self, browser):
        page = browser.new_page()
        pause = "/Panels/PausePanel:GameObject.active"
        page.open(self.site.url(f"log=1&noads=1&mission=2&hero=0&dump={pause}&every=5"))
        page.wait_line("scene level loaded", timeout=90)
        time.sleep(1.5)
        page.tap(*START)
        time.sleep(1.0)
        check(last_value(page, pause) is False, "paused before the back gesture")
        n = len(page.lines())
        page.eval("history.back()")  # what a phone's back gesture does to the page
        wait_value(page, pause, True, timeout=20, after=n)
        check(page.eval("location.pathname").endswith("index.html"), "the back gesture left the game")

    def test_two_tabs_keep_what_either_saved(self, browser):
        """One tab wins the training while another accepts the privacy notice: a third tab,
        opened afterwards, has both."""
        bot = browser.new_page(phone=False)
        bot.open(self.site.url(f"log=1&noads=1&mission=1&hero=0&bot=1&seed=1&dt=0.0166667&dump={WON}&every=30"))
        other = browser.new_page(window=True, density=1)
        other.open(self.site.url("log=1&noads=1"))
        other.wait_line("scene start loaded")
        wait_value(bot, WON, True, timeout=300)
        bot.wait_line("saved data written to the browser storage", timeout=30)
        time.sleep(1.0)
        n = len(other.lines())
        other.tap(*ACCEPT)
        other.wait_line("scene main menu loaded", after=n)
        other.wait_line("saved data written to the browser storage", after=n, timeout=30)
        third = browser.new_page(window=True, density=1)
        third.open(self.site.url("log=1&noads=1&dump=/GameController:LevelManager.Current&every=5"))
        third.wait_line("scene start loaded")
        time.sleep(1.0)
        # The notice was accepted in the other tab: a tap starts the game from here.
        n = len(third.lines())
        third.tap(*ACCEPT)
        third.wait_line("scene main menu loaded", after=n)
        check(not any("SetConsent" in line for line in third.lines()[n:]),
              "the privacy notice was asked again")
        time.sleep(1.0)
        n = len(third.lines())
        self.menu_to_level(third, 2)
        current = wait_some(third, "/GameController:LevelManager.Current", after=n)
        check(current == 2, f"the training's win was lost by the other tab (LevelManager.Current {current})")

    def test_bot_wins_an_air_mission(self, browser):
        # The bot aims by what it sees: on a tablet-sized screen, as the desktop's tests play it.
        page = browser.new_page(phone=False, size=(1280, 720))
        page.open(self.site.url(f"log=1&noads=1&mission=5&hero=0&bot=1&seed=1&dt=0.0166667&dump={WON},{LOST}&every=30"))
        wait_value(page, WON, True, timeout=420)
        check(last_value(page, LOST) is False, "the coast guns mission was lost")

    def test_an_idle_player_loses(self, browser):
        # A minute of the mission's clock in real time: at one pixel per point, so that software
        # GL on two cores keeps up.
        page = browser.new_page(phone=False)
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.open(self.site.url(f"log=1&noads=1&mission=3&hero=0&dump={WON},{LOST}&every=30"))
        page.wait_line("scene level loaded", timeout=90)
        time.sleep(1.5)
        page.tap(*START)
        wait_value(page, LOST, True, timeout=240)
        check(last_value(page, WON) is False, "an idle player won")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=str(ROOT / "build-web" / "site"))
    ap.add_argument("--only", help="run the tests whose name has this in it")
    ap.add_argument("--screenshots", help="write the screenshots into this folder")
    a = ap.parse_args()
    site_dir = pathlib.Path(a.site)
    if not (site_dir / "stormwing.wasm").exists():
        sys.exit(f"web tests: no web build in {site_dir}")
    shots = pathlib.Path(a.screenshots) if a.screenshots else site_dir.parent / "screenshots"
    shots.mkdir(parents=True, exist_ok=True)
    tests = Tests(Site(site_dir), shots)
    names = [n for n in dir(tests) if n.startswith("test_") and (not a.only or a.only in n)]
    failed = []
    for name in names:
        start = time.time()
        browser = cdp.Browser()  # a fresh profile each: nothing saved carries over
        try:
            getattr(tests, name)(browser)
            print(f"web test {name}: passed ({time.time() - start:.1f} s)", flush=True)
        except Exception:
            failed.append(name)
            print(f"web test {name}: FAILED ({time.time() - start:.1f} s)\n{traceback.format_exc()}", flush=True)
        finally:
            browser.close()
    print(f"web tests: {len(names) - len(failed)} of {len(names)} passed; screenshots in {shots}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
