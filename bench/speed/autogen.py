#!/usr/bin/env python3
"""Installation with automatic generation: every page of the speed benchmark's site is due and
named on the command line, so `install` generates each page on its own before it copies it.
Prints the median of the runs for each tessarin-cli given (e.g. an older build and this one).

Usage: python3 bench/speed/autogen.py PAGES CLI [CLI...]   (the site is built in /dev/shm)
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speed  # noqa: E402

REPS = 3


def main():
    pages = int(sys.argv[1])
    root = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else "/tmp", "tessarin-autogen")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    src, options = speed.build_site(root, pages, speed.CLEAN)
    site = os.path.join(root, "work.site")
    target = os.path.join(root, "target")
    refs = [speed.page_ref(i) for i in range(pages)]
    for cli in sys.argv[2:]:
        times = []
        for _ in range(REPS):
            shutil.copyfile(os.path.join(root, "clean.site"), site)
            for folder, _, files in os.walk(src):
                for name in files:
                    if name.endswith(".htm"):
                        os.remove(os.path.join(folder, name))
            shutil.rmtree(target, ignore_errors=True)
            os.makedirs(target)
            start = time.perf_counter()
            subprocess.run([cli, "--options", options, "--now", speed.NOW_REGENERATE, "install", site] + refs,
                           check=True, stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        made = sum(1 for _, _, files in os.walk(src) for name in files if name.endswith(".htm"))
        print("%s: %d pages generated and installed, median of %d: %.2f s"
              % (cli, made, REPS, sorted(times)[REPS // 2]))
    shutil.rmtree(root)


if __name__ == "__main__":
    main()
