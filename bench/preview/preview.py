#!/usr/bin/env python3
"""Live preview speed and memory: tessarin-cli serve on the speed benchmark's site.

The site is the one bench/speed builds (N pages of 62 lines, a shared header and footer
include, 20 references a page, 200 images). The server runs pinned to the given cores and
is driven over HTTP on the loopback address:

  start until first page   spawn of `serve` until the first page's answer is complete
  first request of a page  each of a sample of pages asked for once, engine built (median, p95)
  a picture                the same for pictures, read from the disk: the server's floor
  page edit -> event       a page's source replaced (rename) until its open event stream
                           says reload (median)
  header edit -> page      the shared header rewritten until the event, then the page asked
                           for again and complete (median)
  memory                   the server's peak resident size (VmHWM) after all of the above

Usage: preview.py --cli PATH [--pages 20000] [--reps 20] [--cores 0,1] [--dir DIR]
"""

import argparse
import http.client
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "speed"))
import speed  # noqa: E402  (the site builder)


class Client:
    def __init__(self, port):
        self.port = port
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)

    def get(self, path):
        self.conn.request("GET", path)
        reply = self.conn.getresponse()
        body = reply.read()
        return reply.status, body


class Stream:
    """An open reload stream of a page."""

    def __init__(self, port, page, since):
        self.conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        self.conn.request("GET", "/.tessarin/events%s?since=%d" % (page, since))
        self.reply = self.conn.getresponse()
        self.reply.fp.readline()  # "retry: ..."
        self.reply.fp.readline()

    def wait_reload(self):
        while True:
            line = self.reply.fp.readline()
            if not line:
                sys.exit("the event stream ended")
            if line.startswith(b"event: reload"):
                return

    def close(self):
        self.conn.close()


def made_at(body):
    return int(re.search(rb"\?since=(\d+)", body).group(1))


def replace_file(path, text):
    with open(path + ".new~", "w", newline="") as out:
        out.write(text)
    os.rename(path + ".new~", path)


def peak_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--pages", type=int, default=20000)
    parser.add_argument("--reps", type=int, default=20)
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--dir", default="/tmp")
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    with tempfile.TemporaryDirectory(dir=args.dir) as root:
        src, options = speed.build_site(root, args.pages)
        site = os.path.join(root, "clean.site")
        port_line = re.compile(rb"Serving http://127\.0\.0\.1:(\d+)/")
        start = time.perf_counter()
        server = subprocess.Popen(["taskset", "-c", args.cores, cli, "--options", options, "serve", site,
                                   "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            match = port_line.match(server.stdout.readline())
            if match is None:
                sys.exit("serve printed no address")
            port = int(match.group(1))
            client = Client(port)
            status, _ = client.get("/pages/p000000.htm")
            started = time.perf_counter() - start
            if status != 200:
                sys.exit("first page: %d" % status)

            def timed(path):
                t = time.perf_counter()
                status, body = client.get(path)
                if status != 200:
                    sys.exit("%s: %d" % (path, status))
                return time.perf_counter() - t, body

            step = max(1, args.pages // 500)
            firsts = sorted(timed("/pages/p%06d.htm" % i)[0] for i in range(1, args.pages, step))
            pictures = sorted(timed("/img/i%03d.gif" % i)[0] for i in range(0, speed.IMAGES))

            page_events = []
            for r in range(args.reps):
                i = 7 + r * step
                page = "/pages/p%06d.htm" % i
                _, body = timed(page)
                stream = Stream(port, page, made_at(body))
                path = os.path.join(src, "pages", "p%06d.tpl" % i)
                text = open(path, newline="").read()
                t = time.perf_counter()
                replace_file(path, text.replace("Ordinary text", "Edited text", 1))
                stream.wait_reload()
                page_events.append(time.perf_counter() - t)
                stream.close()

            header_pages = []
            header = os.path.join(src, "header.inc")
            for r in range(args.reps):
                page = "/pages/p%06d.htm" % (11 + r * step)
                _, body = timed(page)
                stream = Stream(port, page, made_at(body))
                t = time.perf_counter()
                with open(header, "w", newline="") as out:
                    out.write("<div class='header'>Edit %d | $P000000 | $IMG000</div>\r\n" % r)
                stream.wait_reload()
                event = time.perf_counter() - t
                _, body = timed(page)
                header_pages.append((event, time.perf_counter() - t))
                if b"Edit %d |" % r not in body:
                    sys.exit("the page does not show the new header")
                stream.close()
            memory = peak_mb(server.pid)
        finally:
            server.terminate()
            server.wait()

    def ms(seconds):
        return "%.2f ms" % (seconds * 1000)

    def p95(values):
        return values[min(len(values) - 1, int(len(values) * 0.95))]

    print("pages %d, cores %s, %d repetitions" % (args.pages, args.cores, args.reps))
    print("start of serve until the first page is served   %s" % ms(started))
    print("first request of a page, engine built           median %s, p95 %s (%d pages)" %
          (ms(statistics.median(firsts)), ms(p95(firsts)), len(firsts)))
    print("a picture from the disk (floor)                 median %s" % ms(statistics.median(pictures)))
    print("edit of one page source -> reload event         median %s, max %s" %
          (ms(statistics.median(page_events)), ms(max(page_events))))
    print("edit of the shared header -> reload event       median %s" %
          ms(statistics.median(e for e, _ in header_pages)))
    print("  ... then the next page request complete       median %s, max %s" %
          (ms(statistics.median(p for _, p in header_pages)), ms(max(p for _, p in header_pages))))
    print("peak memory of the server                       %.1f MB" % memory)


if __name__ == "__main__":
    main()
