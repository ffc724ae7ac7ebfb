#!/usr/bin/env python3
"""Whole-command speed of tessarin-cli against the floor of the same work.

Builds a site of N pages (62 lines each, a shared header and footer include, 20 references a
page to other pages and to images by name, 200 images; all pages in one folder object) and
times, each as the median of several runs, the commands a user runs on it next to the plain
tool that does the least the command must do, measured in the same run:

  generate, clean       Generate All with no output on the disk  vs  cp -r of the sources
                        followed by sync (the commands flush what they write)
  generate, all due     Generate All of every page over the old pages on disk  vs  the same
                        from clean
  generate, nothing due a second Generate All                   vs  find over the sources
  one page changed      mark-updated of one page, Generate All   (absolute target)
  install by copy       Install All into an empty target        vs  cp -r of the installed
                        files followed by sync
  list                  read the site file and print the grid   (MB/s of the site file)
  resave                read the site file and write it back    vs  cp of it + sync
                        (the file's header names an older revision, so all of it is written)

The parts run for a size are chosen with --parts: generate (the generation lines), install
(Install All) and file (list and resave). Peak memory is each command's own maximum resident
size, from one more run under GNU time (/usr/bin/time; a child of this script would count the
script's own size). Usage:

  speed.py --cli PATH [--sizes 5000,20000] [--reps 5] [--dir DIR] [--parts generate,install,file]
"""

import argparse
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

IMAGES = 200
LINES = 62
REFS_PER_PAGE = 20
PAGE_REFS = 14  # of the 20, the rest name images
CLEAN = "1996-01-01 00:01:00"
CREATED = "2026-01-10 09:00:00"
# The commands' clock runs an hour ahead of the files the run makes: a page whose source was
# written after its generation is due.
_START = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(hours=1)
NOW_GENERATE = str(_START)
NOW_CHANGE = str(_START + datetime.timedelta(seconds=10))
NOW_REGENERATE = str(_START + datetime.timedelta(seconds=20))
GNU_TIME = "/usr/bin/time"


def page_ref(i):
    return "$P%06d" % i


def image_ref(i):
    return "$IMG%03d" % i


def quoted(text):
    return '"' + text + '"'


def date(text):
    return "#" + text + "#"


def object_lines(obj_type, desc, filename, ref, refval, children, parents, expr, generated=CLEAN):
    attribs = [("class", "page" if obj_type == "Page" else "x")]
    head = ",".join([
        quoted(obj_type), quoted(desc), quoted(filename), quoted(ref), quoted(refval),
        str(len(children)), str(len(parents)), str(len(attribs)), quoted(expr),
        date(CREATED), date(CREATED), date("00:00:00"), date(generated), date(CLEAN), "0", '""'])
    lines = [head]
    lines += [quoted(c) for c in children]
    lines += [quoted(p) for p in parents]
    lines += [quoted(n) + "," + quoted(v) for n, v in attribs]
    return lines


def write_types(path):
    rows = [
        ("Page", "tpl", "htm", "#FALSE#", "#FALSE#", "#TRUE#"),
        ("GIF Image", "gif", "", "#TRUE#", "#FALSE#", "#TRUE#"),
        ("Include", "inc", "", "#FALSE#", "#TRUE#", "#FALSE#"),
        ("Folder", "", "", "#FALSE#", "#FALSE#", "#TRUE#"),
    ]
    with open(path, "w", newline="") as out:
        for name, ext, genext, binary, include, install in rows:
            out.write(",".join([quoted(name), quoted(ext), '"none"', '"none"', quoted(genext), '""',
                                binary, include, install, '"Default.bmp"', "0", '""']) + "\r\n")


def write_options(path, types):
    with open(path, "w", newline="") as out:
        out.write(",".join([quoted(types), '"none"', "#TRUE#", "#TRUE#", "#FALSE#"]) + "\r\n")


def page_text(i, pages, rng):
    refs = []
    for k in range(REFS_PER_PAGE):
        if k < PAGE_REFS:
            refs.append(page_ref(rng() % pages))
        else:
            refs.append(image_ref(rng() % IMAGES))
    lines = ["<html><head><title>%desc%</title></head><body>", "$HEADER"]
    body = LINES - 4
    step = body // REFS_PER_PAGE
    for n in range(body):
        line = "  <p class='body'>Ordinary text of page %d, line %d, without anything to replace." % (i, n)
        if n % step == 0 and n // step < REFS_PER_PAGE:
            line += " See " + refs[n // step] + "."
        lines.append(line + "</p>")
    lines += ["$FOOTER", "</body></html>"]
    return "\r\n".join(lines) + "\r\n"


def lcg(seed):
    state = [seed]

    def next_value():
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return state[0] >> 4

    return next_value


def build_site(root, pages, generated=CLEAN, sources=True):
    """The sources below root/src (without the pages' sources unless `sources`), the site file
    root/clean.site, types and options. With a generated stamp, the site file says every page
    and folder was generated then."""
    src = os.path.join(root, "src")
    os.makedirs(os.path.join(src, "pages"))
    os.makedirs(os.path.join(src, "img"))
    types = os.path.join(root, "types.typ")
    options = os.path.join(root, "tessarin.ini")
    write_types(types)
    write_options(options, types)
    with open(os.path.join(src, "header.inc"), "w", newline="") as out:
        out.write("<div class='header'><a href='/'>Home</a> | $P000000 | $IMG000</div>\r\n")
    with open(os.path.join(src, "footer.inc"), "w", newline="") as out:
        out.write("<div class='footer'>Generated %date% from %file%.</div>\r\n")
    gif = b"GIF89a" + bytes(range(256)) * 8
    for i in range(IMAGES):
        with open(os.path.join(src, "img", "i%03d.gif" % i), "wb") as out:
            out.write(gif)
    rng = lcg(42)
    for i in range(pages if sources else 0):
        with open(os.path.join(src, "pages", "p%06d.tpl" % i), "w", newline="") as out:
            out.write(page_text(i, pages, rng))

    lines = ['"Tessarin",1,1,1',
             ",".join([quoted(os.path.join(root, "target")), quoted(src), '"http://bench.example/"',
                       '""', '""', "14", "14", "#FALSE#", '""', '""', '""'])]
    lines += object_lines("Include", "Header", "header.inc", "$HEADER", "", [], [], "", CLEAN)
    lines += object_lines("Include", "Footer", "footer.inc", "$FOOTER", "", [], [], "", CLEAN)
    lines += object_lines("Folder", "Images", "img", "$IMGDIR", "<a href='%url%/'>Images</a>",
                          [image_ref(i) for i in range(IMAGES)], [], "<a href='%url%/'>%desc%</a>", generated)
    lines += object_lines("Folder", "Pages", "pages", "$PAGES", "<a href='%url%/'>Pages</a>",
                          [page_ref(i) for i in range(pages)], [], "<a href='%url%/'>%desc%</a>", generated)
    for i in range(IMAGES):
        lines += object_lines("GIF Image", "Picture %d" % i, "img\\i%03d.gif" % i, image_ref(i),
                              "<img src='%%url%%' alt='Picture %d'>" % i, [], ["$IMGDIR"],
                              "<img src='%url%' alt='%desc%'>", CLEAN)
    for i in range(pages):
        lines += object_lines("Page", "Page %d" % i, "pages\\p%06d.tpl" % i, page_ref(i),
                              "<a href='%%url%%'>Page %d</a>" % i, [], ["$PAGES"],
                              "<a href='%url%'>%desc%</a>", generated)
    with open(os.path.join(root, "clean.site"), "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")
    return src, options


class Runner:
    def __init__(self, cli, options, reps):
        self.cli = cli
        self.options = options
        self.reps = reps

    def run(self, argv, stdout=subprocess.DEVNULL):
        """Runs argv; returns (seconds, peak resident MB)."""
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdout=stdout, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        errors = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        if proc.returncode != 0:
            sys.exit("failed (%d): %s\n%s" % (proc.returncode, " ".join(argv), errors))
        return seconds, usage.ru_maxrss / 1024.0

    def cli_run(self, now, verb, site, *args):
        return self.run([self.cli, "--options", self.options, "--now", now, "-q", verb, site, *args])

    def cli_peak(self, now, verb, site, *args):
        """Peak resident MB of one untimed run. A child forked from this script counts the
        script's own size in its maximum, so the command runs under GNU time, whose own
        child starts small; without it the maximum can be the script's."""
        argv = [self.cli, "--options", self.options, "--now", now, "-q", verb, site, *args]
        if not os.path.exists(GNU_TIME):
            return self.run(argv)[1]
        with tempfile.NamedTemporaryFile("r") as out:
            self.run([GNU_TIME, "-f", "%M", "-o", out.name, *argv])
            return int(out.read().split()[-1]) / 1024.0


def sync():
    os.sync()


def remove(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)


def drop_generated(src):
    pages = os.path.join(src, "pages")
    for name in os.listdir(pages):
        if name.endswith(".htm"):
            os.remove(os.path.join(pages, name))


def copy_and_sync(runner, src, copy):
    """cp -r and then sync: the copy on the disk, as the commands leave their files."""
    sync()
    start = time.perf_counter()
    runner.run(["cp", "-r", src, copy])
    sync()
    return time.perf_counter() - start


def make_stale(site):
    with open(site, "rb") as f:
        text = f.read()
    header = b'"Tessarin",1,1,1\r\n'
    assert text.startswith(header)
    with open(site, "wb") as f:
        f.write(b'"Tessarin",1,1,0\r\n' + text[len(header):])
    sync()


def median(values):
    return statistics.median(values)


def pretend_generated(src):
    """Each page's source copied as its generated page, for the parts after generation."""
    pages = os.path.join(src, "pages")
    for name in os.listdir(pages):
        if name.endswith(".tpl"):
            shutil.copyfile(os.path.join(pages, name), os.path.join(pages, name[:-3] + "htm"))


def measure_generation(runner, src, clean, site, generated, copy, pages, figures, peaks):
    # Generate All from clean, next to cp -r of the same sources, flushed.
    drop_generated(src)
    shutil.copyfile(clean, site)
    peaks["generate"] = runner.cli_peak(NOW_GENERATE, "generate", site)
    cpsync, gen, again = [], [], []
    for _ in range(runner.reps):
        remove(copy)
        drop_generated(src)
        shutil.copyfile(clean, site)
        cpsync.append(copy_and_sync(runner, src, copy))
        remove(copy)
        sync()
        gen.append(runner.cli_run(NOW_GENERATE, "generate", site)[0])
        # Every page due again, over the pages the run before left on the disk.
        shutil.copyfile(clean, site)
        sync()
        again.append(runner.cli_run(NOW_GENERATE, "generate", site)[0])
    shutil.copyfile(site, generated)
    figures["cp -r+sync"] = median(cpsync)
    figures["generate"] = median(gen)
    figures["all due"] = median(again)

    # Nothing due, next to find over the sources.
    found, idle = [], []
    for _ in range(runner.reps):
        found.append(runner.run(["find", src])[0])
        idle.append(runner.cli_run(NOW_REGENERATE, "generate", site)[0])
    figures["find"] = median(found)
    figures["nothing due"] = median(idle)
    figures["nothing due spread"] = max(idle) / min(idle)

    # One page changed, then Generate All.
    marked, changed = [], []
    for _ in range(runner.reps):
        shutil.copyfile(generated, site)
        marked.append(runner.cli_run(NOW_CHANGE, "mark-updated", site, page_ref(pages // 2))[0])
        changed.append(runner.cli_run(NOW_REGENERATE, "generate", site)[0])
    figures["mark-updated"] = median(marked)
    figures["one changed"] = median(changed)


def measure_install(runner, generated, site, target, copy, figures, peaks):
    """Install All by copy into an empty target, next to a flushed copy of what it installed."""
    shutil.copyfile(generated, site)
    remove(target)
    os.makedirs(target)
    peaks["install"] = runner.cli_peak(NOW_REGENERATE, "install", site)
    inst, cpsync = [], []
    for _ in range(runner.reps):
        shutil.copyfile(generated, site)
        remove(target)
        os.makedirs(target)
        sync()
        inst.append(runner.cli_run(NOW_REGENERATE, "install", site)[0])
        remove(copy)
        cpsync.append(copy_and_sync(runner, target, copy))
    remove(copy)
    remove(target)
    figures["install"] = median(inst)
    figures["installed cp -r+sync"] = median(cpsync)


def measure_file(runner, generated, site, figures, peaks):
    """Reading and writing the site file."""
    shutil.copyfile(generated, site)
    peaks["list"] = runner.cli_peak(NOW_REGENERATE, "list", site)
    listed, cpsync, resaved = [], [], []
    for _ in range(runner.reps):
        listed.append(runner.cli_run(NOW_REGENERATE, "list", site)[0])
        start = time.perf_counter()
        runner.run(["cp", site, site + ".copy"])
        sync()
        cpsync.append(time.perf_counter() - start)
        remove(site + ".copy")
        # A file that already reads as what resave writes is left alone; an older revision
        # number in the header makes resave write the whole file, as it must be measured.
        make_stale(site)
        resaved.append(runner.cli_run(NOW_REGENERATE, "resave", site)[0])
    figures["list"] = median(listed)
    figures["cp+sync"] = median(cpsync)
    figures["resave"] = median(resaved)


def measure_size(runner, base, pages, parts):
    root = os.path.join(base, "site%d" % pages)
    os.makedirs(root)
    started = time.perf_counter()
    generating = "generate" in parts
    src, _ = build_site(root, pages, CLEAN if generating else NOW_GENERATE,
                        sources=generating or "install" in parts)
    runner.options = os.path.join(root, "tessarin.ini")
    print("  built %d pages in %.1f s" % (pages, time.perf_counter() - started), flush=True)
    clean = os.path.join(root, "clean.site")
    site = os.path.join(root, "work.site")
    generated = os.path.join(root, "generated.site")
    copy = os.path.join(root, "copy")
    target = os.path.join(root, "target")
    figures = {}
    peaks = {}

    if generating:
        measure_generation(runner, src, clean, site, generated, copy, pages, figures, peaks)
    else:
        pretend_generated(src)
        shutil.copyfile(clean, generated)
    if "install" in parts:
        measure_install(runner, generated, site, target, copy, figures, peaks)
    site_mb = os.path.getsize(generated) / 1e6
    if "file" in parts:
        measure_file(runner, generated, site, figures, peaks)
    shutil.rmtree(root)
    return {"pages": pages, "objects": pages + IMAGES + 4, "site_mb": site_mb,
            "figures": figures, "peaks": peaks}


def report(results):
    print()
    print("| work | pages | tessarin-cli s | floor | floor s | ratio | target | met |")
    print("|---|---|---|---|---|---|---|---|")

    def row(work, r, key, floor, target_ratio=None, target_seconds=None, extra=""):
        f = r["figures"]
        if key not in f:
            return
        seconds = f[key]
        floor_s = f[floor] if floor else None
        ratio = seconds / floor_s if floor else None
        if target_ratio is not None:
            met = ratio <= target_ratio
            target = "<= %.1fx" % target_ratio
        else:
            met = seconds <= target_seconds
            target = "<= %.3f s" % target_seconds
        print("| %s%s | %d | %.3f | %s | %s | %s | %s | %s |" % (
            work, extra, r["pages"], seconds, floor or "-", "%.3f" % floor_s if floor else "-",
            "%.2fx" % ratio if floor else "-", target, "yes" if met else "NO"))

    for r in results:
        f = r["figures"]
        if r["pages"] <= 1000:
            row("Generate All from clean", r, "generate", None, target_seconds=0.020)
            continue
        row("Generate All from clean", r, "generate", "cp -r+sync", 1.5)
        row("every page due over the old pages", r, "all due", "generate", 2.0)
        row("nothing due", r, "nothing due", "find", 1.5,
            extra=" (slowest/fastest run %.2fx)" % f.get("nothing due spread", 0))
        row("one page changed, then Generate All", r, "one changed", None, target_seconds=0.1,
            extra=" (mark-updated %.3f s)" % f.get("mark-updated", 0))
        row("Install All by copy", r, "install", "installed cp -r+sync", 1.5)
        if "list" in f:
            rate = r["site_mb"] / f["list"]
            print("| `list`, %d objects, %.1f MB | %d | %.3f | - | - | %.0f MB/s | >= 100 MB/s | %s |" % (
                r["objects"], r["site_mb"], r["pages"], f["list"], rate, "yes" if rate >= 100 else "NO"))
        row("`resave`, %d objects" % r["objects"], r, "resave", "cp+sync", 3.0)
    print()
    print("| pages | peak MB generate | peak MB install | peak MB list |")
    print("|---|---|---|---|")
    for r in results:
        p = r["peaks"]
        print("| %d | %s | %s | %s |" % (
            r["pages"], *["%.1f" % p[k] if k in p else "-" for k in ("generate", "install", "list")]))
    for r in results:
        if r["pages"] <= 1000 and "generate" in r["peaks"]:
            peak = r["peaks"]["generate"]
            print("\npeak memory of Generate All at %d pages: %.1f MB (target <= 8 MB): %s"
                  % (r["pages"], peak, "yes" if peak <= 8 else "NO"))
        if r["pages"] == 20000 and r["peaks"]:
            peak = max(r["peaks"].values())
            print("\npeak memory at 20,000 pages: %.1f MB (target <= 60 MB): %s"
                  % (peak, "yes" if peak <= 60 else "NO"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sizes", default="5000,20000")
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--dir", default=tempfile.gettempdir())
    parser.add_argument("--parts", default="generate,install,file",
                        help="generate, install and/or file; without generate the pages' sources "
                             "stand in for their generated pages, stamped as generated")
    args = parser.parse_args()
    base = tempfile.mkdtemp(prefix="tessarin-speed-", dir=args.dir)
    results = []
    try:
        runner = Runner(os.path.abspath(args.cli), None, args.reps)
        for pages in [int(s) for s in args.sizes.split(",")]:
            print("== %d pages ==" % pages, flush=True)
            results.append(measure_size(runner, base, pages, args.parts.split(",")))
            # Each size's figures as soon as they are in, so a long run shows its progress.
            report(results[-1:])
            sys.stdout.flush()
    finally:
        shutil.rmtree(base, ignore_errors=True)
    if len(results) > 1:
        print("\n== all sizes ==")
        report(results)


if __name__ == "__main__":
    main()
