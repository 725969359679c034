#!/usr/bin/env python3
"""Figures of the web build beside the desktop build, in one run: the download (each file and
gzip'd), the time from opening to the first screen and to a mission's level, and the CPU time of
a simulated frame of a mission played by the bot (the headless runner, in the page and native).
Run it pinned to one core (taskset -c N) so both sides get the same.

Usage: measure.py --site build-web/site --desktop build/stormwing [--mission 5] [--frames 1600]"""
import argparse
import gzip
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "tests" / "web"))
import cdp  # noqa: E402
import run as webtests  # noqa: E402


def sizes(site):
    rows, total, packed = [], 0, 0
    for f in sorted(site.iterdir()):
        if f.is_file():
            raw = f.read_bytes()
            z = len(gzip.compress(raw, 9))
            rows.append((f.name, len(raw), z))
            total += len(raw)
            packed += z
    return rows, total, packed


def browser_frames_ms(site, mission, first, last, args=()):
    """Time the page took from the dump at frame `first` to the one at `last` of a headless run
    (the console's own timestamps): the frames alone, without the page's start."""
    b = cdp.Browser(extra_args=args)
    try:
        page = b.new_page(phone=False)
        page.open(site.url(f"sim=1&scene=3&noads=1&mission={mission}&hero=0&bot=1&seed=1&frames={last}"
                           f"&dump=/GameController:LevelManager.Objectives&every={first}"))
        page.wait_line(r"stormwing: main returned", timeout=600)
        at = {}
        for text, stamp in zip(page.lines(), page.stamps):
            for f in (first, last):
                if text.startswith('{"frame":%d,' % f):
                    at[f] = stamp
        return at[last] - at[first]
    finally:
        b.close()


def native_sim_ms(desktop, mission, frames):
    with tempfile.TemporaryDirectory() as d:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", STORMWING_NO_ADS="1",
                   STORMWING_CACHE_DIR=d)
        start = time.perf_counter()
        subprocess.run([desktop, "--data-dir", d, "sim", "--scene", "3", "--mission", str(mission), "--hero", "0",
                        "--no-ads", "--bot", "--seed", "1", "--frames", str(frames)], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        return (time.perf_counter() - start) * 1000


def browser_start_ms(site):
    """Page open -> the first screen, and page open -> the level of mission 5 with its first frame."""
    out = {}
    for what, query, pattern in (("first screen", "log=1&noads=1", "scene start loaded"),
                                 ("mission 5 level", "log=1&noads=1&mission=5&hero=0", "scene level loaded")):
        b = cdp.Browser()
        try:
            page = b.new_page()
            t0 = time.perf_counter()
            page.send("Page.navigate", {"url": site.url(query)})
            page.wait_line(pattern, timeout=120)
            out[what] = (time.perf_counter() - t0) * 1000
        finally:
            b.close()
    return out


def desktop_start_ms(desktop):
    out = {}
    for what, args, pattern in (("first screen", [], "scene start loaded"),
                                ("mission 5 level", ["--mission", "5", "--hero", "0"], "scene level loaded")):
        with tempfile.TemporaryDirectory() as d:
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", STORMWING_NO_ADS="1",
                       STORMWING_CACHE_DIR=d)
            t0 = time.perf_counter()
            p = subprocess.Popen([desktop, "--data-dir", d, "play", "--log", "--no-ads", "--frames", "2000"] + args,
                                 env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
            for line in p.stderr:
                if re.search(pattern, line):
                    out[what] = (time.perf_counter() - t0) * 1000
                    break
            p.kill()
            p.wait()
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default="build-web/site")
    ap.add_argument("--desktop", default="build/stormwing")
    ap.add_argument("--mission", type=int, default=5)
    ap.add_argument("--frames", type=int, default=1600)
    a = ap.parse_args()
    folder = pathlib.Path(a.site)
    rows, total, packed = sizes(folder)
    print("| file | bytes | gzip'd |\n|---|---:|---:|")
    for name, raw, z in rows:
        print(f"| {name} | {raw:,} | {z:,} |")
    print(f"| all | {total:,} | {packed:,} ({packed / 1e6:.2f} MB) |\n")

    site = webtests.Site(folder)
    web = browser_start_ms(site)
    native = desktop_start_ms(a.desktop)
    print("| from start to | web (headless chromium) | desktop |\n|---|---:|---:|")
    for k in web:
        print(f"| {k} | {web[k]:.0f} ms | {native.get(k, float('nan')):.0f} ms |")

    # The frames of a mission still being played (the bot wins it after about 1750), five runs
    # each, the median: the page from its own clock between two frames, the desktop from two run
    # lengths (its start varies by a millisecond).
    first, last = 200, a.frames
    web_ms = sorted(browser_frames_ms(site, a.mission, first, last) for _ in range(5))[2]
    # A short run is played mostly by the browser's first, quick compile of the code; minutes of
    # play run its optimised compile. That one, from the first frame:
    opt_ms = sorted(browser_frames_ms(site, a.mission, first, last, ["--js-flags=--no-liftoff"])
                    for _ in range(5))[2]
    short = sorted(native_sim_ms(a.desktop, a.mission, first) for _ in range(5))[2]
    long = sorted(native_sim_ms(a.desktop, a.mission, last) for _ in range(5))[2]
    n = last - first
    w_frame, n_frame, o_frame = web_ms / n, (long - short) / n, opt_ms / n
    print(f"\nmission {a.mission}, bot, seed 1, frames {first} to {last} (median of 5):")
    print("| | web | native | web / native |\n|---|---:|---:|---:|")
    print(f"| per simulated frame, first seconds | {w_frame:.3f} ms | {n_frame:.3f} ms | {w_frame / n_frame:.2f} |")
    print(f"| per simulated frame, optimised code | {o_frame:.3f} ms | {n_frame:.3f} ms | {o_frame / n_frame:.2f} |")


if __name__ == "__main__":
    main()
