#!/usr/bin/env python3
"""The floor of an installation by copy that writes each file atomically.

Builds a tree of N files shaped like generated pages (about 6 KB each, in one folder, plus 200
images) and copies it, each way the median of several alternate runs:

  cp -r                 the plain floor the speed benchmark compares against
  cp -r + sync          the same, flushed
  plain + syncfs        a program that opens, copies in the kernel and closes each file, and
                        flushes the file system once
  temporary + rename    the same, but each file goes to a temporary beside its target and is
                        renamed over it when complete (what an installation must do), then
                        one flush

and prints each as a ratio to cp -r. Usage:

  atomic_floor.py --copier PATH [--files 20000] [--reps 5] [--dir DIR]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def build_tree(root, files):
    pages = os.path.join(root, "pages")
    images = os.path.join(root, "img")
    os.makedirs(pages)
    os.makedirs(images)
    line = "  <p class='body'>Ordinary text of a page, without anything to replace.</p>\r\n"
    for i in range(files):
        with open(os.path.join(pages, "p%06d.htm" % i), "w", newline="") as out:
            out.write("<html><body>\r\n" + line * 80 + "<!-- %d --></body></html>\r\n" % i)
    gif = b"GIF89a" + bytes(range(256)) * 8
    for i in range(200):
        with open(os.path.join(images, "i%03d.gif" % i), "wb") as out:
            out.write(gif)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--copier", required=True)
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--dir", default="/tmp")
    args = parser.parse_args()

    base = tempfile.mkdtemp(prefix="tessarin-floor-", dir=args.dir)
    source = os.path.join(base, "src")
    target = os.path.join(base, "dst")
    build_tree(source, args.files)
    ways = {
        "cp -r": [["cp", "-r", source, target]],
        "cp -r + sync": [["cp", "-r", source, target], ["sync"]],
        "plain + syncfs": [[args.copier, source, target, "plain", "sync"]],
        "temporary + rename + syncfs": [[args.copier, source, target, "atomic", "sync"]],
    }
    times = {name: [] for name in ways}
    try:
        for _ in range(args.reps):
            for name, commands in ways.items():
                if os.path.exists(target):
                    shutil.rmtree(target)
                os.sync()
                start = time.perf_counter()
                for command in commands:
                    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
                times[name].append(time.perf_counter() - start)
    finally:
        shutil.rmtree(base)

    floor = statistics.median(times["cp -r"])
    print("%d files (+200 images), median of %d runs\n" % (args.files, args.reps))
    print("| way | s | x cp -r |")
    print("|---|---|---|")
    for name, values in times.items():
        median = statistics.median(values)
        print("| %s | %.3f | %.2fx |" % (name, median, median / floor))


if __name__ == "__main__":
    main()
