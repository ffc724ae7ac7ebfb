#!/usr/bin/env python3
"""Speed and peak memory of check-links on the speed benchmark's site.

Builds the site of bench/speed/speed.py (N pages of 62 lines, 20 references each, a shared
header and footer, 200 images), then times check-links, each figure the median of several
runs, on at most two processors (taskset), in two states of the site:

  generated     every page generated (Generate All ran first): the pages are read and parsed
  not generated no page generated yet: every page is rendered in memory, then parsed

next to the floor of reading the same generated pages (cat of them into /dev/null). Peak
memory is the command's own maximum resident size, from one more run under GNU time. Usage:

  linkcheck.py --cli PATH [--pages 20000] [--reps 5] [--dir DIR]
"""

import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "speed"))
import speed  # noqa: E402

CORES = "0,1"


def on_two_cores(argv):
    return ["taskset", "-c", CORES, *argv] if shutil.which("taskset") else argv


def run(argv, allowed=(0,)):
    """Runs argv; returns (wall seconds, processor seconds)."""
    start = os.times()
    proc = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    end = os.times()
    if proc.returncode not in allowed:
        sys.exit("failed (%d): %s\n%s" % (proc.returncode, " ".join(argv), proc.stderr.decode(errors="replace")))
    return end.elapsed - start.elapsed, (end.children_user - start.children_user) + (
        end.children_system - start.children_system)


def peak_mb(argv):
    if not os.path.exists(speed.GNU_TIME):
        return float("nan")
    with tempfile.NamedTemporaryFile("r") as out:
        run([speed.GNU_TIME, "-f", "%M", "-o", out.name, *argv], allowed=(0, 1))
        return int(out.read().split()[-1]) / 1024.0


def measure(label, argv, reps, allowed=(0, 1)):
    runs = [run(on_two_cores(argv), allowed) for _ in range(reps)]
    wall = statistics.median(r[0] for r in runs)
    cpu = statistics.median(r[1] for r in runs)
    return label, wall, cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--pages", type=int, default=20000)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--dir", default=tempfile.gettempdir())
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="tessarin-linkcheck-", dir=args.dir)
    try:
        src, options = speed.build_site(root, args.pages)
        site = os.path.join(root, "bench.site")
        shutil.copyfile(os.path.join(root, "clean.site"), site)
        cli = [args.cli, "--options", options, "--now", speed.NOW_GENERATE, "-q"]
        check = [*cli, "check-links", site]

        rows = [measure("not generated (rendered in memory)", check, args.reps)]
        peaks = {"not generated": peak_mb(check)}
        run([*cli, "generate", site])
        pages = sorted(glob.glob(os.path.join(src, "pages", "*.htm")))
        size = sum(os.path.getsize(p) for p in pages) / 1e6
        rows.append(measure("generated (read from the files)", check, args.reps))
        peaks["generated"] = peak_mb(check)
        with tempfile.NamedTemporaryFile("w") as listing:
            listing.write("\0".join(pages))
            listing.flush()
            rows.append(measure("floor: cat of the generated pages",
                                ["sh", "-c", "xargs -0 cat < %s > /dev/null" % listing.name], args.reps, (0,)))

        print("%d pages, %.1f MB of generated HTML, %d runs each (median), on processors %s"
              % (len(pages), size, args.reps, CORES))
        print("| site | seconds | processor s |")
        print("|---|---|---|")
        for label, wall, cpu in rows:
            print("| %s | %.3f | %.3f |" % (label, wall, cpu))
        print("peak resident MB: not generated %.1f, generated %.1f" % (peaks["not generated"], peaks["generated"]))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
